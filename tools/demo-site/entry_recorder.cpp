/*
 * Turns one received contest entry into files in a folder, in a form that can be read back line by
 * line. The constructor finds the first free number, and record() then takes numbers from there
 * under a mutex, so parallel requests get different ones. Uploads are written before the text that
 * names them.
 */
#include "entry_recorder.h"

#include <cstdio>
#include <filesystem>

#include "platform/base/atomic_file.h"

namespace {

std::string escapeValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // The backslash itself is doubled, so a typed "\n" (two characters) stays distinct from a
        // real line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

// A field name as a part of a file name: letters, digits, "_" and "-" only.
std::string safePart(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        out += plain ? c : '_';
    }
    // The length is capped too: "my photo" gives "my_photo", while an empty name or one over 40
    // characters becomes "file".
    return out.empty() || out.size() > 40 ? "file" : out;
}

std::string entryName(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "entry-%04d", number);
    return text;
}

}  // namespace

EntryRecorder::EntryRecorder(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // With entry-0001.txt and entry-0002.txt present, next_ ends at 3.
    while (std::filesystem::exists(folder_ + "/" + entryName(next_) + ".txt", ec)) {
        ++next_;
    }
}

int EntryRecorder::record(const std::vector<std::pair<std::string, std::string>>& fields,
                          const std::vector<Upload>& uploads, const std::string& verdict) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int number = next_++;
    const std::string name = entryName(number);
    // substr(6) drops "entry-", leaving "0007" of "entry-0007".
    std::string text = "# entry " + name.substr(6) + " " + verdict + "\n";
    for (const auto& [field, value] : fields) {
        text += field + "=" + escapeValue(value) + "\n";
    }
    for (const Upload& upload : uploads) {
        const std::string binName = name + "." + safePart(upload.field) + ".bin";
        if (!AtomicFile::write(folder_ + "/" + binName, upload.bytes)) {
            return 0;
        }
        text += upload.field + "=@" + binName + " " + std::to_string(upload.bytes.size()) +
                " bytes " + escapeValue(upload.fileName) + "\n";
    }
    return AtomicFile::write(folder_ + "/" + name + ".txt", text) ? number : 0;
}
