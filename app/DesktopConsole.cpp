#include "app/DesktopConsole.h"

#include <string_view>

namespace dropfort {

namespace {

// Lines the service layer writes as it should on the desktop build.
constexpr std::string_view EXPECTED_LINES[] = {
    "[ADJUST] you active adjust but you forget the AppToken",
    "[Ludokit][CONFIG][Facebook] not init",
};

// The house-ads SDK's draws against its fill and display-failure rates.
constexpr std::string_view HOUSE_ADS = "[HouseAds] ";
constexpr std::string_view HOUSE_ADS_DRAWS[] = {": display failed", ": load failed (no fill)"};

}  // namespace

bool DesktopConsole::Expected(const engine::LogEntry& entry) {
    const std::string_view message = entry.message;
    for (std::string_view line : EXPECTED_LINES)
        if (message == line) return true;
    if (!message.starts_with(HOUSE_ADS)) return false;
    for (std::string_view draw : HOUSE_ADS_DRAWS)
        if (message.find(draw) != std::string_view::npos) return true;
    return false;
}

void DesktopConsole::Use() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    engine::Log::SetConsoleFilter(&Expected);
}

}  // namespace dropfort
