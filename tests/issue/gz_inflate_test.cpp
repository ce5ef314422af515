#include "issue/gz_inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "issue_writer.h"

namespace {

TEST(GzInflate, RoundTripAndDamage) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "page " + std::to_string(i * 7919 % 1000) + ";";
    }
    const std::string packed = kimport::deflateRaw(text);
    std::string out = "old";
    ASSERT_TRUE(gzinflate(out, packed));
    EXPECT_EQ(out, text);

    // Cut short: what inflated before the cut, a prefix of the text.
    ASSERT_TRUE(gzinflate(out, packed.substr(0, packed.size() / 2)));
    EXPECT_LT(out.size(), text.size());
    EXPECT_EQ(text.compare(0, out.size(), out), 0);

    // Not deflate data at all: true with a short or empty result.
    ASSERT_TRUE(gzinflate(out, std::string(100, '\xFF')));
    EXPECT_LT(out.size(), 100u);
    ASSERT_TRUE(gzinflate(out, ""));
    EXPECT_TRUE(out.empty());

    // A zlib-wrapped stream is not raw deflate.
    uLongf size = compressBound(text.size());
    std::string wrapped(size, '\0');
    compress(reinterpret_cast<Bytef*>(wrapped.data()), &size,
             reinterpret_cast<const Bytef*>(text.data()), text.size());
    wrapped.resize(size);
    ASSERT_TRUE(gzinflate(out, wrapped));
    EXPECT_NE(out, text);
}

TEST(GzInflate, HighRatioNeedsGrowth) {
    const std::string zeros(3 << 20, '\0');
    const std::string packed = kimport::deflateRaw(zeros);
    ASSERT_LT(packed.size() * 1000, zeros.size());  // far beyond the first buffers
    std::string out;
    ASSERT_TRUE(gzinflate(out, packed));
    EXPECT_EQ(out, zeros);
}

TEST(GzInflate, RefusesOutputBeyondTheCap) {
    // About 65 MiB of zeros, deflated in pieces so the test never holds them.
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string chunk(1 << 20, '\0');
    std::string packed;
    char buffer[1 << 14];
    for (int i = 0; i < 65; ++i) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        zs.avail_in = chunk.size();
        const int flush = i == 64 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            packed.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    std::string out = "unchanged";
    EXPECT_FALSE(gzinflate(out, packed));
    EXPECT_EQ(out, "unchanged");
}

}  // namespace
