/*
 * Checks how video addresses are recognised and how their ids are read. One table is run through
 * four functions, so their answers for the same address can be compared, and a second test covers
 * the looser check that only asks whether an address names the site.
 */
#include "text/VideoAddresses.h"

#include <gtest/gtest.h>

namespace corvane::video_addresses_test {

// One address with the expected answer of each function. An empty optional means no id was found,
// while an optional holding "" means a short address with nothing after its slash.
struct AddressCase
{
    const char* address;
    bool watch;
    std::optional<QString> parameterId;
    std::optional<QString> shortId;
    // In each row this equals parameterId when that is set and shortId otherwise.
    std::optional<QString> videoId;
};

// One row per address, read by every rule, so a rule that disagrees with another about the same
// address shows on the same line.
TEST(VideoAddressesTest, EachAddressReadByEveryRule)
{
    const std::optional<QString> none;
    const auto id = [](const char* text) {
        return std::optional<QString>(QString::fromUtf8(text));
    };
    // Being a watch address and having an id are separate answers. "watch?x=1&v=xyz" yields xyz
    // but is no watch address, "watch?v=" is the reverse, and the v parameter is read on other
    // hosts too.
    const AddressCase cases[] = {
        { "https://www.youtube.com/watch?v=abc123&t=10", true, id("abc123"), none, id("abc123") },
        { "https://WWW.YouTube.com/watch?v=AbC123", true, id("AbC123"), none, id("AbC123") },
        { "https://www.youtube.com/watch?x=1&v=xyz", false, id("xyz"), none, id("xyz") },
        { "https://youtu.be/abc123", true, none, id("abc123"), id("abc123") },
        { "https://youtu.be/abc?t=3", true, none, id("abc"), id("abc") },
        // Hosts are case-insensitive in addresses.
        { "https://YOUTU.BE/xyz", true, none, id("xyz"), id("xyz") },
        { "https://youtu.be/", false, none, id(""), id("") },
        { "https://www.youtube.com/watch?v=", true, none, none, none },
        { "https://www.youtube.com/watch", false, none, none, none },
        { "https://vimeo.com/watch?v=abc", false, id("abc"), none, id("abc") },
        { "https://example.com/watch?v=1", false, id("1"), none, id("1") },
        { "https://video.example/play?x=1&v=Q9", false, id("Q9"), none, id("Q9") },
        { "https://video.example/play", false, none, none, none },
        { "not a url", false, none, none, none },
    };
    for (const AddressCase& row : cases) {
        const QString address = QString::fromUtf8(row.address);
        SCOPED_TRACE(row.address);
        EXPECT_EQ(isYouTubeWatchURL(address), row.watch);
        EXPECT_EQ(extractVideoId(address), row.parameterId);
        EXPECT_EQ(extractYouTubeIDFromShortenedURL(address), row.shortId);
        EXPECT_EQ(videoIdOf(address), row.videoId);
    }
}

TEST(VideoAddressesTest, AnyAddressNamingTheSiteIsAVideoSiteAddress)
{
    EXPECT_TRUE(isYoutubeUrl(QStringLiteral("https://m.youtube.com/")));
    EXPECT_TRUE(isYoutubeUrl(QStringLiteral("https://YOUTU.BE/x")));
    EXPECT_FALSE(isYoutubeUrl(QStringLiteral("https://vimeo.com/1")));
}

} // namespace corvane::video_addresses_test
