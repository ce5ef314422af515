#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

// Inflated bytes in a block of their own, so that a reader can parse them in place without a
// copy. A block kept from an earlier inflation is reused when it is large enough.
struct InflatedBytes {
    struct FreeDeleter {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, FreeDeleter> data;
    size_t size = 0;         // bytes inflated
    size_t capacity = 0;     // bytes the block holds
    bool complete = false;   // the stream's end was reached: nothing was cut or damaged
    bool dataError = false;  // the stream holds bytes that are not deflate data
};

// Inflates a raw deflate stream (no zlib or gzip wrapper) held in memory. The output buffer
// starts at twice the input and grows to 4, 8, ... 32768 times it; at that limit, after a data
// error or when the input ends, `out` gets everything inflated so far and the result is true.
// The result is false, with `out` unchanged, only when memory cannot be had: a failed
// allocation or output beyond kInflateCap.
bool gzinflate(std::string& out, const std::string& in);

// The same rules for any zlib stream form: windowBits as for zlib's inflateInit2 (-15 raw
// deflate, 15 zlib format).
bool inflateBounded(std::string& out, const char* data, size_t size, int windowBits);
// No inflation produces more than this; a stream that would is refused.
inline constexpr size_t kInflateCap = size_t{64} << 20;

// The same into `out`, reusing its block; on false `out.size` is 0. `cap` (at most kInflateCap)
// takes the place of kInflateCap.
bool inflateBounded(InflatedBytes& out, const char* data, size_t size, int windowBits,
                    size_t cap = kInflateCap);
