#pragma once
// The program: reads the command line, chooses the backends, starts the engine and runs the
// frame loop.
namespace dropfort {

class App {
public:
    static int Main(int argc, char** argv);
};

}  // namespace dropfort
