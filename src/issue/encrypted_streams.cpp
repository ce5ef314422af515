/*
 * Packs data with zlib and scrambles the result; reading unscrambles first and inflates second.
 * The seed is not stored in the output, so a reader must bring the one used for writing. Read()
 * returns only the payload, so a missing, empty or broken file can look alike; ReadFile() tells
 * them apart through its file result and complete flag.
 */
#include "issue/encrypted_streams.h"

#include <zlib.h>

#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "issue/gz_inflate.h"
#include "platform/base/atomic_file.h"

void EncryptedStreams::scramble(char* data, size_t length, uint8_t seed) {
    uint8_t s = seed;
    for (size_t i = 0; i < length; ++i) {
        data[i] = static_cast<char>(static_cast<uint8_t>(data[i]) ^ s);
        // The low bit moves to the top: seed 0x03 goes on as 0x81, then 0xC0, and repeats after
        // eight bytes.
        s = static_cast<uint8_t>((s >> 1) | ((s & 1) << 7));
    }
}

void EncryptedStreams::Write(std::ostream& out, uint8_t seed, const char* data, size_t length,
                             int level) {
    // uLong can be 32 bits wide, where the casts below would cut a larger length short.
    if (length > UINT32_MAX) {
        return;
    }
    uLongf size = compressBound(static_cast<uLong>(length));
    // Not zero-filled: for a long history the bound is megabytes, of which a tenth is used.
    std::unique_ptr<char[]> packed(new (std::nothrow) char[size]);
    if (!packed) {
        return;
    }
    // size goes in as the room in the buffer and comes back as the packed length, which the next
    // steps use.
    if (compress2(reinterpret_cast<Bytef*>(packed.get()), &size,
                  reinterpret_cast<const Bytef*>(data), static_cast<uLong>(length),
                  level) != Z_OK) {
        return;
    }
    scramble(packed.get(), size, seed);
    out.write(packed.get(), static_cast<std::streamsize>(size));
}

bool EncryptedStreams::Write(const std::string& path, uint8_t seed, const char* data,
                             size_t length) {
    std::ostringstream out;
    Write(out, seed, data, length);
    return AtomicFile::write(path, out.str());
}

std::string EncryptedStreams::Read(std::istream& in, uint8_t seed) {
    if (!in.good()) {
        return {};
    }
    in.seekg(0, std::ios::beg);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) {
        return {};
    }
    scramble(data.data(), data.size(), seed);
    std::string out;
    if (!inflateBounded(out, data.data(), data.size(), 15)) {
        return {};
    }
    return out;
}

std::string EncryptedStreams::Read(const std::string& path, uint8_t seed) {
    return ReadFile(path, seed, kInflateCap).payload;
}

EncryptedStreams::FileContent EncryptedStreams::ReadFile(const std::string& path, uint8_t seed,
                                                         size_t cap) {
    FileContent content;
    content.file = WholeFile::read(path, kInflateCap, content.raw);
    if (content.file != WholeFile::Result::Ok) {
        return content;
    }
    if (content.raw.empty()) {
        content.complete = true;
        return content;
    }
    // Unscrambling works in place, so it runs on a copy and raw keeps the bytes from disk.
    std::string data = content.raw;
    scramble(data.data(), data.size(), seed);
    InflatedBytes inflated;
    // When this fails, payload stays empty and complete false, while file still says Ok.
    if (inflateBounded(inflated, data.data(), data.size(), 15, cap)) {
        content.payload.assign(inflated.data.get(), inflated.size);
        content.complete = inflated.complete;
    }
    return content;
}
