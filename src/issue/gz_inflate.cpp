#include "issue/gz_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// Makes the block behind `out` hold at least `size` bytes, keeping its contents.
bool reserve(InflatedBytes& out, size_t size) {
    if (out.data && out.capacity >= size) {
        return true;
    }
    char* bigger = static_cast<char*>(std::realloc(out.data.get(), size));
    if (bigger == nullptr) {
        return false;
    }
    out.data.release();
    out.data.reset(bigger);
    out.capacity = size;
    return true;
}

}  // namespace

bool inflateBounded(InflatedBytes& out, const char* data, size_t size, int windowBits, size_t cap) {
    out.size = 0;
    out.complete = false;
    out.dataError = false;
    cap = std::min(cap, kInflateCap);
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        return false;
    }
    const size_t n = size;
    // zlib counts in 32-bit units; input that large is refused like any other excess.
    if (n > UINT_MAX || n > cap) {
        inflateEnd(&zs);
        return false;
    }
    // `capacity` follows the growth schedule and decides when inflating stops; the block may be
    // larger when `out` brings one from an earlier call, which saves the copies of growing.
    size_t capacity = std::min(std::max<size_t>(2 * n, 1), std::max<size_t>(cap, 1));
    if (!reserve(out, capacity)) {
        inflateEnd(&zs);
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(n);
    size_t produced = 0;
    int k = 1;  // capacity is n * 2^k
    bool ok = true;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(out.data.get() + produced);
        zs.avail_out = static_cast<uInt>(capacity - produced);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced = capacity - zs.avail_out;
        out.complete = rc == Z_STREAM_END;
        out.dataError = rc != Z_OK && rc != Z_BUF_ERROR && rc != Z_STREAM_END;
        // A full buffer is grown, also when the input is used up: zlib may still hold output
        // of it. An end of stream, a data error, input used up with room left, or the last
        // growth stop here.
        const bool wantsRoom = rc == Z_BUF_ERROR || rc == Z_OK;
        if (!wantsRoom || zs.avail_out > 0 || k >= 15) {
            break;
        }
        ++k;
        // The last step stops at the cap itself, so that everything up to it inflates.
        const size_t grown = std::min(std::max<size_t>(n << k, capacity + 1), cap);
        if (grown <= capacity || !reserve(out, grown)) {
            ok = false;
            break;
        }
        capacity = grown;
    }
    inflateEnd(&zs);
    if (!ok) {
        return false;
    }
    out.size = produced;
    return true;
}

bool inflateBounded(std::string& out, const char* data, size_t size, int windowBits) {
    InflatedBytes bytes;
    if (!inflateBounded(bytes, data, size, windowBits)) {
        return false;
    }
    out.assign(bytes.data.get(), bytes.size);
    return true;
}

bool gzinflate(std::string& out, const std::string& in) {
    return inflateBounded(out, in.data(), in.size(), -15);
}
