/*
 * Checks the scrambled, zlib-compressed storage used for history files, from the byte scrambler up
 * to whole files on disk. Scrambling XORs the data with a seed that rotates one bit per byte, and
 * the stream and file forms of Write and Read must undo each other when given the same seed.
 * Missing, empty, damaged or wrongly seeded input gives an empty or partial string.
 */
#include "issue/encrypted_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "issue_test_util.h"

namespace {

TEST(EncryptedStreams, ScrambleRotatesTheSeedRight) {
    // XOR with zeros lays the key bytes bare. 0x5B is 01011011, and one turn right gives 10101101,
    // 0xAD. After eight turns the seed is back, so 17 bytes cover two full rounds and the start of
    // a third.
    std::string zeros(17, '\0');
    EncryptedStreams::scramble(zeros.data(), zeros.size(), 0x5B);
    const uint8_t expected[8] = {0x5B, 0xAD, 0xD6, 0x6B, 0xB5, 0xDA, 0x6D, 0xB6};
    for (size_t i = 0; i < zeros.size(); ++i) {
        EXPECT_EQ(static_cast<uint8_t>(zeros[i]), expected[i % 8]) << i;
    }
    // These two seeds look the same after any rotation, so every byte is XORed with one value.
    for (uint8_t seed : {0x00, 0xFF}) {
        std::string data(9, 'a');
        EncryptedStreams::scramble(data.data(), data.size(), seed);
        EXPECT_EQ(data, std::string(9, static_cast<char>('a' ^ seed)));
    }
    std::string text = "scramble twice";
    EncryptedStreams::scramble(text.data(), text.size(), 0x37);
    // The second call starts from the seed again. The text is 14 bytes, not a multiple of 8, so a
    // rotation carried over from the first call would not restore it.
    EncryptedStreams::scramble(text.data(), text.size(), 0x37);
    EXPECT_EQ(text, "scramble twice");
}

TEST(EncryptedStreams, RoundTripThroughStreams) {
    for (const std::string& payload :
         {std::string("<pages>\n</pages>\n"), std::string(), std::string(100000, 'x') + "end"}) {
        std::stringstream file;
        EncryptedStreams::Write(file, 0x5B, payload.data(), payload.size());
        EXPECT_FALSE(file.str().empty());  // even the empty payload is a zlib stream
        EXPECT_EQ(EncryptedStreams::Read(file, 0x5B), payload);
        // Another seed gives an empty or damaged result, never an exception.
        std::stringstream again(file.str());
        const std::string wrong = EncryptedStreams::Read(again, 0x5C);
        // The empty payload is left out because a failed read also gives an empty string.
        if (!payload.empty()) {
            EXPECT_NE(wrong, payload);
        }
    }
    std::stringstream empty;
    EXPECT_EQ(EncryptedStreams::Read(empty, 0x5B), "");
    std::stringstream bad("x");
    bad.setstate(std::ios::failbit);
    EXPECT_EQ(EncryptedStreams::Read(bad, 0x5B), "");
}

TEST(EncryptedStreams, FilesAreReplacedWhole) {
    issue_test::DataDir dir("encrypted");
    const std::string path = dir.path("12-5.zjs.rt");
    EXPECT_EQ(EncryptedStreams::Read(path, 0x5B), "");  // missing
    const std::string first = "first history";
    ASSERT_TRUE(EncryptedStreams::Write(path, 0x5B, first.data(), first.size()));
    // Shorter than the first text, 6 bytes against 13, and it must come back alone.
    const std::string second = "second";
    ASSERT_TRUE(EncryptedStreams::Write(path, 0x5B, second.data(), second.size()));
    EXPECT_EQ(EncryptedStreams::Read(path, 0x5B), second);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Damage after the start yields what inflated before it.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A zlib stream ends with a four-byte checksum, so this cut loses no data and the whole text
    // still comes back.
    dir.writeRaw("12-5.zjs.rt", bytes.substr(0, bytes.size() - 4));  // no checksum
    EXPECT_EQ(EncryptedStreams::Read(path, 0x5B), second);
    EXPECT_FALSE(EncryptedStreams::Write(dir.path("no/such/dir/file"), 1, "a", 1));
}

}  // namespace
