#pragma once
// Facts about the device, read once per engine from the machine (see DeviceFacts).
#include <string>

namespace engine {

struct SystemInfo {
    // Stable for one machine and one application identifier, and different between apps: a keyed
    // hash (HMAC-SHA256) of the machine id with the app identifier, as 32 hex digits. The raw
    // machine id never leaves this class. Without a machine id the host name stands in for it.
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static std::string deviceName();
    static std::string operatingSystem();
    static int systemMemorySize();    // MB
    static int processorCount();      // logical processors
    static int processorFrequency();  // MHz; 0 when the machine does not say
    static std::string processorType();

    // For the current engine: read the machine's files under `root` instead of "/" (tests).
    static void SetFilesystemRoot(std::string root);
};

}  // namespace engine
