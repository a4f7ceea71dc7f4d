#pragma once
// The list of reflected types, settings and start-up hooks of the game's own folders
// (foundation, game, tower, combat, services), after the SDKs' and the engine's. The game,
// its tools and the test and benchmark programs call it first.

// Registers once; later calls do nothing.
void RegisterSystemTypes();
