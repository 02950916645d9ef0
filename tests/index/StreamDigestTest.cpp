#include "index/vector/StreamDigest.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::stream_digest_test {

struct Known
{
    std::size_t length;
    const char* hex;
};

// Digests the stamps of saved brains hold: a changed digest would send every brain to be indexed
// again. The lengths straddle the 32-byte stripes and the 8- and 4-byte tails.
const Known known[] = {
    { 0, "ef46db3751d8e999" },
    { 1, "f592c0c7639c4cb6" },
    { 4, "fb1e5cf2f1ae4d95" },
    { 7, "5613ac510496c04e" },
    { 8, "57cb2b7521f3e21a" },
    { 31, "e4a0e629e519a4ae" },
    { 32, "cc6b8aaada790b2d" },
    { 33, "35ec49850475a832" },
    { 63, "bf9f0ba3cf95b28a" },
    { 64, "155ccce4bf32befc" },
    { 100, "4826e367566ea023" },
    { 300, "8923b28a8498a506" },
};

std::vector<unsigned char> pattern()
{
    std::vector<unsigned char> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    return bytes;
}

TEST(StreamDigest, TheDigestOfTheBytesWhateverPiecesTheyCameIn)
{
    const std::vector<unsigned char> bytes = pattern();
    for (const Known& expected : known) {
        SCOPED_TRACE(expected.length);
        StreamDigest whole;
        whole.add(bytes.data(), expected.length);
        EXPECT_EQ(whole.hex(), QLatin1String(expected.hex));
        // Pieces that end inside a stripe, fill one exactly, and span several.
        for (const std::size_t piece : { std::size_t(1), std::size_t(5), std::size_t(32), std::size_t(45) }) {
            StreamDigest pieces;
            for (std::size_t at = 0; at < expected.length; at += piece) {
                pieces.add(bytes.data() + at, std::min(piece, expected.length - at));
            }
            EXPECT_EQ(pieces.hex(), QLatin1String(expected.hex)) << "pieces of " << piece;
        }
    }
}

TEST(StreamDigest, AskingForTheDigestLeavesTheStreamGoingOn)
{
    const std::vector<unsigned char> bytes = pattern();
    StreamDigest digest;
    digest.add(bytes.data(), 40);
    EXPECT_EQ(digest.hex(), digest.hex());
    digest.add(bytes.data() + 40, 60);
    EXPECT_EQ(digest.hex(), QStringLiteral("4826e367566ea023"));
}

} // namespace corvane::stream_digest_test
