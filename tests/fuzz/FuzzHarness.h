#pragma once
// What every fuzz target shares: a quiet start, the dictionary of reflected names, and the
// check that a refused input was reported.
#include <string_view>

#include "engine/core/Log.h"

// Call from LLVMFuzzerInitialize. Registers the game's types and turns the console log off
// (entries are still captured) unless the environment variable DROPFORT_FUZZ_LOG is set.
// When the environment variable DROPFORT_FUZZ_DICT names a file, writes there a libFuzzer
// dictionary of the template format's keys and of every reflected type and field name, and
// ends the process.
void StartFuzzing();

// A bad input must never fail silently: aborts (a finding) unless `log` holds an error whose
// message names `file`.
void RequireLoggedError(const engine::LogCapture& log, std::string_view file);
