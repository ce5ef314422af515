#pragma once
#include <functional>
#include <string>

class Director;
class JsonWriter;
class Node;

// JSON description of what is on screen: every visible node of the running scene and the
// message box, in drawing order, with its type, tag, window rectangle (pixels from the
// top-left) and the fields its describe() adds.
std::string dumpScene(const Director& director);

// The nodes dumpScene lists, in its order, with their depth in the tree.
void forEachDumpedNode(const Director& director,
                       const std::function<void(const Node*, int depth)>& visit);
// One node's object as dumpScene writes it.
void writeDumpedNode(const Node* node, float windowHeight, int depth, JsonWriter& out);
