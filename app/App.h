#pragma once
// The program: reads the command line, then either checks the resources (--check-resources) or
// opens the platform (data folder, log, its lock, the service secrets), runs the frame loop
// (GameRun) and finishes (the run's status, the trace closed).
namespace dropfort {

class App {
public:
    static int Main(int argc, char** argv);
};

}  // namespace dropfort
