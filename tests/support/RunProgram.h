#pragma once
// Runs the dropfort program (or another) as a child process and collects its output.
#include <string>
#include <vector>

namespace dropfort::test {

struct ProgramResult {
    int exitCode = -1;  // -1: killed by a signal or did not start
    std::string out;
    std::string err;
};

// The dropfort binary built beside the tests.
std::string DropfortBinary();
// Runs `program` with `args`; kills it after `timeoutSeconds`.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         double timeoutSeconds = 60);

}  // namespace dropfort::test
