/*
 * Registers the system types, then returns App::Main's result as exit code.
 */
#include "app/App.h"
#include "game/SystemTypes.h"

int main(int argc, char** argv) {
    RegisterSystemTypes();
    return dropfort::App::Main(argc, argv);
}
