/*
 * Passes the arguments after the program name to korcfg::run and exits with its code.
 */
#include <iostream>

#include "korcfg/commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return korcfg::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
