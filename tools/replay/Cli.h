#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace toy {

// toybelt-replay's whole command line, past the program name: runs a scenario
// or the random player and returns the exit status (0 ok, 1 a failed expect or
// invariant, 2 a bad command line, scenario line or file).
int replayMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace toy
