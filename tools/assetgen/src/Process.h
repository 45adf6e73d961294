#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Runs argv[0] (looked up on PATH) with the given argument vector - no shell
// is involved, so table text can never be interpreted as a command - and
// captures its standard output.
bool runCapture(const std::vector<std::string>& argv, std::vector<unsigned char>& out, std::string& error);

}  // namespace assetgen
