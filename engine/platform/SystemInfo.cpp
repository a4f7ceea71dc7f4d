/*
 * Answers device queries from one set of facts per engine, read from the machine on the first
 * query and kept until the filesystem root changes. The device identifier is hashed from those
 * facts and the app identifier, then cached beside them in the same engine module.
 */
#include "engine/platform/SystemInfo.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/HmacSha256.h"

namespace engine {

namespace {

struct SystemInfoState : EngineModule {
    std::string root = "/";
    std::optional<DeviceFacts> facts;
    std::string idApp;  // the app identifier `id` was made for
    std::string id;
};

SystemInfoState& State() { return Engine::Current().Module<SystemInfoState>(); }

const DeviceFacts& Facts() {
    SystemInfoState& s = State();
    if (!s.facts) s.facts = DeviceFacts::Read(s.root);
    return *s.facts;
}

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    SystemInfoState& s = State();
    const std::string app = Application::identifier();
    // The cached id holds for one app identifier only; if that has changed, the hash is made
    // again.
    if (!s.id.empty() && s.idApp == app) return s.id;
    const DeviceFacts& f = Facts();
    std::string key = f.machineId;
    if (key.empty()) {
        Log::Warning("SystemInfo: no machine id; the device identifier follows the host name");
        // The prefix keeps a host name from giving the same key as a machine id with the same
        // text.
        key = "host:" + f.name;
    }
    // Our own HMAC: OpenSSL's would page its library in for one digest.
    const HmacSha256::Digest mac = HmacSha256::Sign(key, app);
    // Half of the 32-byte digest is kept: 16 bytes become 32 hex digits.
    s.id = Hex(mac.data(), 16);
    s.idApp = app;
    return s.id;
}

std::string SystemInfo::deviceModel() { return Facts().model; }
std::string SystemInfo::deviceName() { return Facts().name; }
std::string SystemInfo::operatingSystem() { return Facts().operatingSystem; }
int SystemInfo::systemMemorySize() { return Facts().memoryMB; }
int SystemInfo::processorCount() { return Facts().processorCount; }
int SystemInfo::processorFrequency() { return Facts().processorFrequencyMHz; }
std::string SystemInfo::processorType() { return Facts().processorType; }

void SystemInfo::SetFilesystemRoot(std::string root) {
    SystemInfoState& s = State();
    s.root = std::move(root);
    s.facts.reset();
    // An empty id is enough to force a new hash, whatever idApp still holds.
    s.id.clear();
}

}  // namespace engine
