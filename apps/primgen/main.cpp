// primgen: writes any procedural primitive as an OBJ, PLY, glTF or STL mesh file from command-line settings.

#include <iostream>

#include "apps/primgen/PrimgenCommand.h"

int main(int argc, char** argv) {
    return RunPrimgen(argc, argv, std::cout, std::cerr);
}
