#include "app/App.h"

int main(int argc, char** argv) { return dropfort::App::Main(argc, argv); }
