#pragma once
// The engine's list of reflected types, settings and resource loaders. Nothing registers itself
// before main: a program calls this (or the list of a library above, which calls it) first.

namespace engine {

// Registers once; later calls do nothing.
void RegisterEngineTypes();

}  // namespace engine
