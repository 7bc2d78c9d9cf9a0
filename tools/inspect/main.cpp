/*
 * Runs runInspect on the standard streams and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "InspectCommands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runInspect(args, std::cout, std::cerr);
}
