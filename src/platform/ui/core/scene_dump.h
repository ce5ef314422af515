#pragma once
#include <string>

class Director;

// JSON description of what is on screen: every visible node of the running scene and the
// message box, in drawing order, with its type, tag, window rectangle (pixels from the
// top-left) and the fields its describe() adds.
std::string dumpScene(const Director& director);
