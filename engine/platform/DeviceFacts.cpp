/*
 * Gathers machine facts from the text files Linux exposes under /etc, /proc and /sys, all looked
 * up below a root folder that can be replaced. Each fact has a chain of sources, and a later one
 * is asked only while the earlier ones gave nothing. Files that cannot be read count as empty, so
 * a missing source leads to the next one or to a default, not to an error.
 */
#include "engine/platform/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Strings.h"

namespace engine {

namespace {

// The whole file, trimmed; empty when it cannot be read. Device-tree strings end in NUL.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return Trim(text);
}

// "key : value" lines (cpuinfo, meminfo).
std::string Value(const std::string& line, size_t colon) { return Trim(line.substr(colon + 1)); }

// The length test keeps a lone quote character from being taken for both ends of a pair.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// The structure starts zeroed, so its fields are empty strings if the call fails.
utsname Uname() {
    utsname u{};
    uname(&u);
    return u;
}

#ifdef __EMSCRIPTEN__
// A browser has no machine id: the page keeps a random one for its origin
// (app/web/library_dropfort.js), so that each browser, not every player at once, is one device.
extern "C" char* dropfort_machine_id();

std::string BrowserMachineId() {
    char* id = dropfort_machine_id();
    std::string out = id ? id : "";
    // The page's function hands over an allocated string, so it is copied first and then freed
    // here; free accepts null.
    std::free(id);
    return out;
}
#endif

}  // namespace

DeviceFacts DeviceFacts::Read(const std::string& rootText) {
    // The paths joined to the root below must stay relative: joining an absolute path would
    // discard the root and read the real system.
    const std::filesystem::path root = rootText.empty() ? "/" : rootText;
    // Compared after normalising, so "/." also counts as the real root. Some fallbacks that ask
    // the running system are limited to it, so that a substitute root doesn't receive this
    // machine's id or host name.
    const bool realRoot = std::filesystem::path(root).lexically_normal() == "/";
    const utsname u = Uname();
    DeviceFacts f;

    f.machineId = ReadText(root / "etc/machine-id");
    if (f.machineId.empty()) f.machineId = ReadText(root / "var/lib/dbus/machine-id");
#ifdef __EMSCRIPTEN__
    if (f.machineId.empty() && realRoot) f.machineId = BrowserMachineId();
#endif

    f.name = ReadText(root / "proc/sys/kernel/hostname");
    if (f.name.empty() && realRoot) f.name = u.nodename;

    // Model.
    const std::string vendor = ReadText(root / "sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = ReadText(root / "sys/devices/virtual/dmi/id/product_name");
    // The vendor alone is not used as a model; without a product name the device-tree files are
    // tried next, as on many ARM boards.
    if (!product.empty()) f.model = vendor.empty() ? product : vendor + " " + product;
    if (f.model.empty()) f.model = ReadText(root / "proc/device-tree/model");
    if (f.model.empty()) f.model = ReadText(root / "sys/firmware/devicetree/base/model");
    // This last step always gives text, for example "PC (x86_64)".
    if (f.model.empty()) f.model = std::string("PC (") + u.machine + ")";

    // Operating system.
    std::string pretty;
    // The second file is read only if the first gave no name. A file that fails to open makes
    // getline fail at once, so its loop is simply skipped.
    for (const char* file : {"etc/os-release", "usr/lib/os-release"}) {
        std::ifstream in(root / file);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("PRETTY_NAME=")) pretty = Unquote(Trim(line.substr(12)));
        if (!pretty.empty()) break;
    }
    std::string kernel = ReadText(root / "proc/sys/kernel/ostype");
    std::string release = ReadText(root / "proc/sys/kernel/osrelease");
    if (kernel.empty()) kernel = u.sysname;
    if (release.empty()) release = u.release;
    const std::string kernelText = Trim(kernel + " " + release);
    // A name "Example 1" with kernel "Linux" and release "6.1" gives "Example 1 (Linux 6.1)";
    // without a name only the kernel text remains.
    f.operatingSystem = pretty.empty() ? kernelText : pretty + " (" + kernelText + ")";

    // Memory.
    {
        std::ifstream in(root / "proc/meminfo");
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("MemTotal:")) continue;
            // The label is 9 characters long and the number after it is in kB: "MemTotal: 16384000
            // kB" gives 16384000 / 1024 = 16000 MB. The unit text is never read.
            std::istringstream v(line.substr(9));
            long long kb = 0;
            v >> kb;
            f.memoryMB = static_cast<int>(kb / 1024);
            break;
        }
    }

    // Processors.
    std::string modelName, processorLine, hardware;
    // The first value found for each of these is kept, since cpuinfo repeats its block for each
    // processor.
    double cpuMHz = 0;
    {
        std::ifstream in(root / "proc/cpuinfo");
        for (std::string line; std::getline(in, line);) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string key = Trim(line.substr(0, colon));
            if (key == "processor") {
                // x86 and arm64 number each processor; old arm kernels also use the key for the name.
                const std::string v = Value(line, colon);
                // Lines numbered 0 to 7 add up to a count of 8. A value that doesn't start with a
                // digit is taken as a name and not counted.
                if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
                    ++f.processorCount;
                else if (processorLine.empty())
                    processorLine = v;
            } else if (key == "model name" && modelName.empty()) {
                modelName = Value(line, colon);
            } else if (key == "Processor" && processorLine.empty()) {
                processorLine = Value(line, colon);
            } else if (key == "Hardware" && hardware.empty()) {
                hardware = Value(line, colon);
            } else if (key == "cpu MHz" && cpuMHz == 0) {
                cpuMHz = std::atof(Value(line, colon).c_str());
            }
        }
    }
    // Reached when cpuinfo is missing or has no numbered processors.
    if (f.processorCount == 0)
        f.processorCount = realRoot ? static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))
                                    : static_cast<int>(std::thread::hardware_concurrency());
    // sysconf can return -1 and hardware_concurrency can return 0 when the number is unknown, so
    // the count is raised to at least 1.
    if (f.processorCount <= 0) f.processorCount = 1;
    // Ordered from the most specific name to the least; the machine type from uname, such as
    // "aarch64", stands in when cpuinfo names nothing.
    f.processorType = !modelName.empty()       ? modelName
                      : !processorLine.empty() ? processorLine
                      : !hardware.empty()      ? hardware
                                               : std::string(u.machine);

    const std::string maxFreq = ReadText(root / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // This file holds kHz, so 3600000 becomes 3600 MHz.
    if (!maxFreq.empty()) f.processorFrequencyMHz = static_cast<int>(std::atoll(maxFreq.c_str()) / 1000);
    // cpuinfo shows the current clock, which can vary with load, so it serves only when the
    // maximum is unknown. Rounding turns 2399.998 into 2400 where a plain cast would give 2399.
    // With neither source the result is 0.
    if (f.processorFrequencyMHz == 0) f.processorFrequencyMHz = static_cast<int>(std::lround(cpuMHz));
    return f;
}

}  // namespace engine
