#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/base/whole_file.h"

// Files compressed in zlib format and then scrambled byte by byte with a rotating seed byte.
class EncryptedStreams {
  public:
    EncryptedStreams() = delete;

    // XORs every byte with the seed, rotating the seed right by one bit after each byte.
    // Scrambling twice with the same seed gives the data back.
    static void scramble(char* data, size_t length, uint8_t seed);

    // Compresses and scrambles the data into the stream; nothing is written when compression
    // fails. `level` is zlib's compression level (-1 its default); any level gives the same
    // format.
    static void Write(std::ostream& out, uint8_t seed, const char* data, size_t length,
                      int level = -1);
    // The same into a file, replaced atomically (AtomicFile). Returns false when the file could
    // not be written.
    static bool Write(const std::string& path, uint8_t seed, const char* data, size_t length);

    // The payload of a whole scrambled stream, or empty when the stream is bad or empty or
    // cannot be inflated; a damaged stream gives what inflated before the damage.
    static std::string Read(std::istream& in, uint8_t seed);
    static std::string Read(const std::string& path, uint8_t seed);

    // A scrambled file read whole, with what a caller needs to keep it safe.
    struct FileContent {
        WholeFile::Result file = WholeFile::Result::Missing;
        std::string raw;        // the file's bytes as they are on disk
        std::string payload;    // what inflated
        bool complete = false;  // the stream inflated to its end (an empty file counts as whole)
    };
    // Reads `path` (at most kInflateCap bytes, not a FIFO or directory) and inflates at most
    // `cap` bytes of payload; a larger payload reads as incomplete and empty.
    static FileContent ReadFile(const std::string& path, uint8_t seed, size_t cap);
};
