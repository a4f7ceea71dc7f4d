/*
 * Checks the machine facts that SystemInfo reports, mostly against small fixture trees that stand
 * in for the root of a Linux file system. A test builds an Engine, points SystemInfo at a tree,
 * then queries it, so the expected values do not depend on the host. The identifier tests compare
 * ids across several such runs to show what an id depends on: the machine, the app, or the host
 * name when there is no machine id. The last test leaves the root alone and asks for plausible
 * answers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"

using namespace engine;

namespace {

const std::string FIXTURES = std::string(DROPFORT_FIXTURES_DIR) + "/platform/";

// The cast matters because std::isxdigit is undefined for negative values, which a plain char can
// hold for bytes above 0x7F.
bool IsHex32(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(),
                                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Gives an empty string if the file cannot be opened. In the machine-id check that would make
// find("") return 0 instead of npos, so an unreadable fixture fails the test.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(PlatformDeviceTest, FactsComeFromTheMachinesFiles) {
    struct Case {
        const char* root;
        const char* model;
        const char* name;
        const char* os;
        int memoryMB;
        int processors;
        int frequencyMHz;
        const char* processorType;
    };
    const Case cases[] = {
        {"desktop", "LENOVO 20KH006DGE", "workstation",
         "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)", 7860, 2, 3400,
         "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"},
        // No os-release, no cpufreq, no "cpu MHz", no model name: the fallbacks.
        {"board", "Raspberry Pi 4 Model B Rev 1.4", "pi", "Linux 6.1.21-v8+", 3793, 4, 0, "BCM2835"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Engine engine;
        // The root is switched after the engine exists and before the first query, and each case
        // gets its own engine.
        SystemInfo::SetFilesystemRoot(FIXTURES + c.root);
        EXPECT_EQ(SystemInfo::deviceModel(), c.model);
        EXPECT_EQ(SystemInfo::deviceName(), c.name);
        EXPECT_EQ(SystemInfo::operatingSystem(), c.os);
        EXPECT_EQ(SystemInfo::systemMemorySize(), c.memoryMB);
        EXPECT_EQ(SystemInfo::processorCount(), c.processors);
        EXPECT_EQ(SystemInfo::processorFrequency(), c.frequencyMHz);
        EXPECT_EQ(SystemInfo::processorType(), c.processorType);
    }
}

TEST(PlatformDeviceTest, UniqueIdentifierIsStablePerMachineAndAppAndHidesTheMachineId) {
    auto idFor = [](const std::string& root, const char* app) {
        Engine engine;
        SystemInfo::SetFilesystemRoot(FIXTURES + root);
        // A null app leaves the application identifier as the engine set it up.
        if (app) Application::SetIdentifier(app);
        const std::string first = SystemInfo::deviceUniqueIdentifier();
        // A repeated query within one engine must give the same id; later calls of the lambda
        // compare separate engines.
        EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
        return first;
    };
    const std::string desktop = idFor("desktop", nullptr);
    EXPECT_TRUE(IsHex32(desktop)) << desktop;
    EXPECT_EQ(idFor("desktop", nullptr), desktop);  // another run of the app on the same machine

    const std::string machineId = FirstLine(FIXTURES + "desktop/etc/machine-id");
    EXPECT_EQ(desktop.find(machineId), std::string::npos);
    // Searches the other way round as well: eight leading digits of the id found in the machine id
    // would mean that part of it was copied through.
    EXPECT_EQ(machineId.find(desktop.substr(0, 8)), std::string::npos);

    EXPECT_NE(idFor("desktop", "com.example.othergame"), desktop);
    const std::string board = idFor("board", nullptr);  // its id sits in var/lib/dbus
    EXPECT_TRUE(IsHex32(board));
    EXPECT_NE(board, desktop);
}

TEST(PlatformDeviceTest, WithoutMachineIdTheHostNameStandsIn) {
    const auto root =
        std::filesystem::path(::testing::TempDir()) / ("dropfort_no_machine_id_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "proc/sys/kernel");
    auto idWithHost = [&](const char* host) {
        // The temporary stream is destroyed at the end of this statement, so the host name is
        // flushed and closed before it is read.
        std::ofstream(root / "proc/sys/kernel/hostname") << host << "\n";
        Engine engine;
        SystemInfo::SetFilesystemRoot(root.string());
        LogCapture log;
        const std::string id = SystemInfo::deviceUniqueIdentifier();
        EXPECT_TRUE(log.Contains("no machine id"));
        return id;
    };
    const std::string a = idWithHost("alpha");
    EXPECT_TRUE(IsHex32(a));
    EXPECT_EQ(idWithHost("alpha"), a);
    EXPECT_NE(idWithHost("beta"), a);
    std::filesystem::remove_all(root);
}

TEST(PlatformDeviceTest, ThisMachineAnswersEveryFact) {
    // Real values differ between hosts, so these checks ask just for non-empty texts and positive
    // numbers.
    Engine engine;
    EXPECT_TRUE(IsHex32(SystemInfo::deviceUniqueIdentifier()));
    EXPECT_GE(SystemInfo::processorCount(), 1);
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_FALSE(SystemInfo::operatingSystem().empty());
    EXPECT_FALSE(SystemInfo::processorType().empty());
}

}  // namespace
