/*
 * Writes visible nodes as JSON, splits that text back into named fields, and tests the fields
 * against selectors parsed from a script's word. Values stay as JSON text in DumpedNode and are
 * decoded only when number() or string() asks for them. NodeSelector::parse fills in the type, tag
 * and text, and matches() compares the parts that were given through those same accessors.
 */
#include "platform/ui/core/scene_query.h"

#include <cctype>
#include <cstdlib>

#include "platform/base/json_writer.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/scene_dump.h"

namespace {

// Where the JSON value starting at `p` ends, or npos when it is cut off. The dump's objects are
// flat, but nested values are skipped whole all the same.
size_t valueEnd(const std::string& s, size_t p) {
    // Counts the brackets opened since `p`. Commas and closing brackets end the value only at
    // zero, and those inside strings are not looked at.
    int nesting = 0;
    bool inString = false;
    for (; p < s.size(); ++p) {
        const char c = s[p];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not close the string.
                ++p;
            } else if (c == '"') {
                inString = false;
                if (nesting == 0) {
                    return p + 1;
                }
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++nesting;
        } else if (c == '}' || c == ']') {
            if (nesting == 0) {
                return p;  // the end of the enclosing object
            }
            if (--nesting == 0) {
                return p + 1;
            }
        } else if (c == ',' && nesting == 0) {
            return p;
        }
    }
    // A bare value such as a number may run to the end of the text and is then whole; an open
    // string or bracket means the text was cut off.
    return inString || nesting > 0 ? std::string::npos : p;
}

// The members of one flat JSON object as JsonWriter writes it: {"key":value,...}.
std::vector<std::pair<std::string, std::string>> members(const std::string& s) {
    std::vector<std::pair<std::string, std::string>> out;
    // For {"tag":5,"x":1} the first key spans 1 to 5 and keyEnd is 6, the colon; the value is the
    // one character at 7, end is 8, the comma, and the next key starts at 9.
    size_t p = 1;  // past '{'
    while (p < s.size() && s[p] == '"') {
        const size_t keyEnd = valueEnd(s, p);
        if (keyEnd == std::string::npos || keyEnd >= s.size() || s[keyEnd] != ':') {
            break;
        }
        std::optional<std::string> key = unquoteJson(s.substr(p, keyEnd - p));
        const size_t end = valueEnd(s, keyEnd + 1);
        // A malformed member ends the reading, but the members before it are kept.
        if (!key || end == std::string::npos) {
            break;
        }
        out.emplace_back(*key, s.substr(keyEnd + 1, end - keyEnd - 1));
        // Without a comma `p` stays on the closing brace, which is not a quote, so the loop stops.
        p = end < s.size() && s[end] == ',' ? end + 1 : end;
    }
    return out;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    // With this case gone, find_last_not_of below is certain to find a character.
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::optional<std::string> unquoteJson(const std::string& json) {
    if (json.size() < 2 || json.front() != '"' || json.back() != '"') {
        return std::nullopt;
    }
    std::string out;
    // The bounds leave out the outer quotes, already checked above.
    for (size_t i = 1; i + 1 < json.size(); ++i) {
        char c = json[i];
        // A bare quote inside means the text holds more than one string, such as "a""b".
        if (c == '"') {
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // An escape needs a character before the closing quote. In "a\" the last quote belongs to
        // the escape, so the string never closes.
        if (++i + 1 >= json.size()) {
            return std::nullopt;
        }
        switch (json[i]) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // JsonWriter writes \u only for control characters.
                if (i + 4 >= json.size()) {
                    return std::nullopt;
                }
                char* end = nullptr;
                const std::string hex = json.substr(i + 1, 4);
                const long v = std::strtol(hex.c_str(), &end, 16);
                if (end != hex.c_str() + 4 || v < 0 || v > 0x7f) {
                    return std::nullopt;
                }
                out += static_cast<char>(v);
                i += 4;
                break;
            }
            default:
                out += json[i];  // \" and \\ (and any other escaped character as itself)
        }
    }
    return out;
}

// The first field wins if a name occurs twice. The pointer leads into `fields`, so it lasts only
// while that vector is unchanged.
const std::string* DumpedNode::raw(const std::string& name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

std::optional<double> DumpedNode::number(const std::string& name) const {
    const std::string* v = raw(name);
    if (v == nullptr || v->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    // The whole text must be read as a number: a quoted "12" stops at its first quote and true at
    // its first letter, so both give nothing.
    if (end != v->c_str() + v->size()) {
        return std::nullopt;
    }
    return d;
}

std::optional<std::string> DumpedNode::string(const std::string& name) const {
    const std::string* v = raw(name);
    // A number or a nested value has no outer quotes, so unquoteJson turns it down.
    return v == nullptr ? std::nullopt : unquoteJson(*v);
}

std::vector<DumpedNode> dumpedNodes(const Director& director) {
    const float height = director.getWinSizeInPixels().height;
    std::vector<DumpedNode> out;
    forEachDumpedNode(director, [&](const Node* node, int depth) {
        JsonWriter w;
        writeDumpedNode(node, height, depth, w);
        // The fields are cut from the very text kept in `json`, so the two agree.
        out.push_back({w.text(), members(w.text())});
    });
    return out;
}

// Looks at the first character only; parse() may still refuse the word, as it does a lone '#'.
bool looksLikeSelector(const std::string& word) {
    return !word.empty() &&
           (word[0] == '#' || word[0] == '"' || (word[0] >= 'A' && word[0] <= 'Z'));
}

// Reads the word left to right with `p` as the position, each part being optional. `Button#2000`
// gives the type up to 6, then the tag from 7 on. The selector is reset first, but after a failure
// the parts already read stay set, so use it only when true is returned.
bool NodeSelector::parse(const std::string& word, std::string& error) {
    *this = {};
    size_t p = 0;
    while (p < word.size() &&
           (std::isalnum(static_cast<unsigned char>(word[p])) || word[p] == '_')) {
        ++p;
    }
    type = word.substr(0, p);
    if (!type.empty() && !(type[0] >= 'A' && type[0] <= 'Z')) {
        error = "'" + word + "': a type name starts with a capital letter";
        return false;
    }
    if (p < word.size() && word[p] == '#') {
        // `start` is past the '#' but before a minus sign, so the sign is part of `digits`.
        size_t start = ++p;
        if (p < word.size() && word[p] == '-') {
            ++p;
        }
        while (p < word.size() && std::isdigit(static_cast<unsigned char>(word[p]))) {
            ++p;
        }
        const std::string digits = word.substr(start, p - start);
        // The limit of ten characters includes the sign, and a sign alone is not a number.
        if (digits.empty() || digits == "-" || digits.size() > 10) {
            error = "'" + word + "': '#' needs a whole number (a tag)";
            return false;
        }
        tag = std::strtol(digits.c_str(), nullptr, 10);
    }
    if (p < word.size() && word[p] == '"') {
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (word.size() < p + 2 || word.back() != '"') {
            error = "'" + word + "': the text has no closing '\"'";
            return false;
        }
        std::optional<std::string> t = unquoteJson(word.substr(p));
        if (!t) {
            error = "'" + word + "': a '\"' inside the text is written \\\"";
            return false;
        }
        // Trimmed here once; matches() trims the node's side, so outer spaces count on neither.
        text = trimmed(*t);
        p = word.size();
    }
    // Refuses characters left over after the last part, such as the '-' in `Button-2`, and a word
    // that gave no part at all.
    if (p != word.size() || (type.empty() && !tag && !text)) {
        error = "'" + word + "' is not a node: write #TAG, \"TEXT\" or a type name";
        return false;
    }
    return true;
}

// Each part that is set must match, and a node without the field a part needs does not match.
// Parts left unset are ignored.
bool NodeSelector::matches(const DumpedNode& node) const {
    if (!type.empty()) {
        std::optional<std::string> t = node.string("type");
        if (!t || *t != type) {
            return false;
        }
    }
    if (tag) {
        std::optional<double> t = node.number("tag");
        // number() yields a double, which holds integers of ten digits exactly, so equality is
        // reliable here.
        if (!t || *t != static_cast<double>(*tag)) {
            return false;
        }
    }
    if (text) {
        std::optional<std::string> t = node.string("text");
        if (!t || trimmed(*t) != *text) {
            return false;
        }
    }
    return true;
}

std::string NodeSelector::written() const {
    std::string s = type;
    if (tag) {
        s += '#';
        s += std::to_string(*tag);
    }
    if (text) {
        // JsonWriter quotes and escapes the text, giving back the form parse() reads.
        JsonWriter w;
        w.value(*text);
        s += w.text();
    }
    return s;
}
