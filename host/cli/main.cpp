#include <iostream>
#include <string>
#include <vector>

#include "host/cli/command.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vegadrv::host::RunCommand(args, std::cin, std::cout, std::cerr);
}
