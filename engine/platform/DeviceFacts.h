#pragma once
// What the machine says about itself, read from its files under a root folder ("/" normally;
// tests give a folder laid out the same way): etc/machine-id, etc/os-release, proc/cpuinfo,
// proc/meminfo, proc/sys/kernel/{ostype,osrelease,hostname}, the CPU's cpufreq and the DMI or
// device-tree model. Missing files leave their facts at the fallbacks noted below.
#include <string>

namespace engine {

struct DeviceFacts {
    std::string machineId;          // etc/machine-id (else var/lib/dbus/machine-id); empty when none
    std::string model;              // "<vendor> <product>", the device-tree model, else "PC (<arch>)"
    std::string name;               // host name
    std::string operatingSystem;    // "<PRETTY_NAME> (<kernel> <release>)"
    std::string processorType;      // model name / Processor / Hardware line, else the architecture
    int memoryMB = 0;               // MemTotal
    int processorCount = 0;         // processors listed in cpuinfo, else the online count
    int processorFrequencyMHz = 0;  // cpufreq's maximum, else cpuinfo's "cpu MHz", else 0

    static DeviceFacts Read(const std::string& root);
};

}  // namespace engine
