#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Director;

// One node as a scene dump lists it: its fields with their values as the dump writes them
// (JSON text), so a script's check reads what a dump would show.
struct DumpedNode {
    std::string json;  // the node's object as the dump writes it
    std::vector<std::pair<std::string, std::string>> fields;

    // The field's JSON text, or null when the node has no such field.
    const std::string* raw(const std::string& name) const;
    // A number field, or nothing when it is absent or not a number.
    std::optional<double> number(const std::string& name) const;
    // A string field, unescaped, or nothing when it is absent or not a string.
    std::optional<std::string> string(const std::string& name) const;
};

// The visible nodes in the order scene dumps list them.
std::vector<DumpedNode> dumpedNodes(const Director& director);

// Which nodes a script means, written as one word of up to three parts in this order: a type
// name (starting with a capital letter), `#TAG`, `"TEXT"` (the node's text, leading and trailing
// spaces aside; `\"` and `\\` inside). Examples: `#7001`, `"Номера"`, `Button"Отмена"`,
// `ZUBPages#2000`, `ZUBCanvasJC`.
struct NodeSelector {
    std::string type;
    std::optional<long> tag;
    std::optional<std::string> text;

    // False with a message when the word is not a selector.
    bool parse(const std::string& word, std::string& error);
    bool matches(const DumpedNode& node) const;
    // The selector as a script writes it, for messages.
    std::string written() const;
};

// Whether a word can only be meant as a selector (it starts with '#', '"' or a capital letter).
bool looksLikeSelector(const std::string& word);

// A JSON string's contents ("a\"b" -> a"b); nothing when `json` is not one whole string.
std::optional<std::string> unquoteJson(const std::string& json);
