/*
 * Keeps string settings in a map and stores them as text, one escaped key, a tab and an escaped
 * value per line. The constructor loads the file through parse; getters and setters then work on
 * the map alone, and setters mark it dirty when something really changes. Nothing reaches the disk
 * until flush is called, which serializes the whole map and writes it in one go. Escaping and
 * unescaping must stay exact inverses, since the line and tab structure relies on no raw separator
 * appearing inside a key or value.
 */
#include "platform/base/key_value_store.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/base/atomic_file.h"
#include "platform/base/message_box.h"

namespace {

// Starts with '#', so parse skips it like a comment; the number in it is not checked on reading.
constexpr const char* kHeader = "# kletka settings 1";

const char kHexDigits[] = "0123456789ABCDEF";

// Writes the high four bits, then the low four: byte 0x1F gives 1 and 15, so \x1F.
void appendHexEscape(std::string& out, unsigned char c) {
    out += "\\x";
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 15]);
}

// Backslash, tab, line feed and carriage return get short escapes, other control bytes \xHH;
// a key's leading '#' is escaped so that the line cannot read as a comment.
void appendEscaped(std::string& out, const std::string& text, bool isKey) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not turn negative: they fail the control test
        // below and UTF-8 text is stored unchanged.
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7F || (isKey && i == 0 && c == '#')) {
                    appendHexEscape(out, c);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
}

// Takes both letter cases, though appendHexEscape writes capitals only; -1 marks a character that
// is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes appendEscaped on text[begin, end); false on a malformed escape.
bool unescape(const std::string& text, size_t begin, size_t end, std::string& out) {
    out.clear();
    for (size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= end)
            return false;
        switch (text[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'x': {
                // i stands on the 'x', so the two digits need i + 2 < end. Exactly two are read:
                // the key "#a" is stored as \x23a, and the 'a' stays a plain character.
                if (end - i < 3)
                    return false;
                int high = hexValue(text[i + 1]);
                int low = hexValue(text[i + 2]);
                if (high < 0 || low < 0)
                    return false;
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path(std::move(path)) {
    load();
}

// Drops unsaved changes too. Unless the read succeeds, the map stays empty and getters return
// their defaults.
void KeyValueStore::load() {
    values.clear();
    dirty = false;
    std::string text;
    loadResult = WholeFile::read(path, kMaxFileSize, text);
    if (loadResult == WholeFile::Result::Ok) {
        values = parse(text);
    } else if (WholeFile::unreadable(loadResult)) {
        // The login and the sealed password may be in there: the file is kept as it is, and
        // nothing is written over it in this run.
        MessageBox::show(kUnreadableText, kUnreadableTitle);
    }
}

int32_t KeyValueStore::getInteger(const std::string& key, int32_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    const std::string& text = it->second;
    int32_t value = 0;
    // The whole text must be one number in int32_t range: "12x", " 12", "+12" and an empty string
    // all give the default.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return defaultValue;
    }
    return value;
}

std::string KeyValueStore::getString(const std::string& key,
                                     const std::string& defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void KeyValueStore::setInteger(const std::string& key, int32_t value) {
    setString(key, std::to_string(value));
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    // try_emplace leaves an existing value alone, so the old one can be compared and an equal
    // value does not cause a write.
    auto [it, inserted] = values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value)
            return;
        it->second = value;
    }
    dirty = true;
}

void KeyValueStore::remove(const std::string& key) {
    if (values.erase(key) != 0)
        dirty = true;
}

bool KeyValueStore::flush() {
    if (!dirty)
        return true;
    if (!writable())
        return false;
    const std::string text = serialize(values);
    // What is written must read back: the reader stops at kMaxFileSize.
    if (text.size() > kMaxFileSize || !AtomicFile::write(path, text))
        return false;
    // Cleared only after a successful write, so a failed flush can be tried again with the same
    // changes.
    dirty = false;
    return true;
}

// The map's order sorts lines by key, so equal contents give identical text. Comment lines skipped
// by parse are not carried over.
std::string KeyValueStore::serialize(const std::map<std::string, std::string>& values) {
    std::string out = kHeader;
    out.push_back('\n');
    for (const auto& [key, value] : values) {
        appendEscaped(out, key, true);
        out.push_back('\t');
        appendEscaped(out, value, false);
        out.push_back('\n');
    }
    return out;
}

std::map<std::string, std::string> KeyValueStore::parse(const std::string& text) {
    std::map<std::string, std::string> result;
    std::string key;
    std::string value;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            break;  // cut short: the last value may be incomplete
        // A carriage return before the line feed belongs to the line end; one inside a value is
        // stored as \r and is not touched here.
        size_t contentEnd = lineEnd;
        if (contentEnd > lineStart && text[contentEnd - 1] == '\r')
            --contentEnd;
        auto begin = text.begin() + static_cast<std::ptrdiff_t>(lineStart);
        auto end = text.begin() + static_cast<std::ptrdiff_t>(contentEnd);
        auto tabAt = std::find(begin, end, '\t');
        size_t tab = static_cast<size_t>(tabAt - text.begin());
        bool isComment = text[lineStart] == '#';
        // A line counts only with exactly one raw tab and two well-formed halves; others, blank
        // ones included, are skipped without ending the parse.
        if (!isComment && tabAt != end && std::find(tabAt + 1, end, '\t') == end &&
            unescape(text, lineStart, tab, key) && unescape(text, tab + 1, contentEnd, value)) {
            // When a key occurs twice, the later line wins.
            result[key] = value;
        }
        lineStart = lineEnd + 1;
    }
    return result;
}
