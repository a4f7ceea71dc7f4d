#pragma once
// The SDK stand-ins' list of reflected types and settings (the engine's first).

namespace sdk {

// Registers once; later calls do nothing.
void RegisterSdkTypes();

}  // namespace sdk
