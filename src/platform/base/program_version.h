#pragma once
#include <string>

// The programs' version: the project's version (MAJOR.MINOR.PATCH, set in CMake) and the git
// revision of the checkout it was built from, "-dirty" after it when the tree had changes.
namespace program_version {

// "0.1.0".
const char* version();
// The abbreviated commit, e.g. "29ade84f12" or "29ade84f12-dirty"; "" when not built from a
// checkout.
const char* revision();
// What --version prints: "kletka 0.1.0 (git 29ade84f12)", or "kletka 0.1.0".
std::string line(const std::string& program);

}  // namespace program_version
