// Bytes as the games API's answer to a cross-promotion request, read as the promoted game's
// description. Any answer gives a description or none; nothing may throw or crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/AdJson.h"
#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)AdJson::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
