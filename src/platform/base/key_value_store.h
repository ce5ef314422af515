#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/base/whole_file.h"

// The engine's persistent key-value store: integers and texts by key, kept as one text file in
// the private files directory (docs/formats/settings-file.md). Writes stay in memory until
// flush(), which replaces the file atomically: a temporary file in the same directory is written,
// synced and renamed over the old one, so a crash leaves either the old or the new file whole.
//
// The app's store is its environment's (Environment::keyValueStore).
//
// There is one value per key; a key is an integer or a text only by how it is read. An integer
// read of a value that is not a whole decimal number in the 32-bit range gives the default.
class KeyValueStore {
  public:
    // Name of the store's file in the private files directory.
    static constexpr const char* kFileName = "settings.kv";

    // Reads the file at `path`; a missing or damaged file gives what can be read. A file that
    // is there but cannot be read (no permission, an I/O error, not a regular file, above
    // kMaxFileSize) is reported once (MessageBox) and never written over by this store.
    explicit KeyValueStore(std::string path);

    int32_t getInteger(const std::string& key, int32_t defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    bool has(const std::string& key) const { return values.count(key) != 0; }
    void setInteger(const std::string& key, int32_t value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    // Writes the values to disk when something changed since the last flush. False when the
    // file could not be replaced, when it could not be read at load (it is kept as it is), or
    // when the values would not fit kMaxFileSize; the old file is then left whole and the writes
    // stay pending.
    bool flush();

    // False when the file is there but could not be read at load.
    bool writable() const { return !WholeFile::unreadable(loadResult); }

    // The file's text form of `values`, and the values read back from a text; lines that do not
    // parse are skipped, and a last line without its line feed is dropped as cut short.
    static std::string serialize(const std::map<std::string, std::string>& values);
    static std::map<std::string, std::string> parse(const std::string& text);

    // Files larger than this are not read (and taken as unreadable); nothing larger is written.
    static constexpr size_t kMaxFileSize = 1 << 20;

    // What the user is told about a settings file that cannot be read.
    static constexpr const char* kUnreadableText =
        "Файл настроек не читается. Он оставлен как есть, а изменения настроек до перезапуска "
        "программы не сохранятся.";
    static constexpr const char* kUnreadableTitle = "Ошибка чтения";

  private:
    void load();

    std::string path;
    std::map<std::string, std::string> values;
    bool dirty = false;
    WholeFile::Result loadResult = WholeFile::Result::Missing;
};
