// toybelt-replay: runs a scenario against the headless toy and prints its trace.
#include <iostream>
#include <string>
#include <vector>

#include "replay/Cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return toy::replayMain(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
