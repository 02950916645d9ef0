// The release notes: version reading, the automatic road once per version over the synced store,
// and the on-request road comparing versions, not texts.
#include "engagement/WhatsNewManager.h"

#include "foundation/SyncedKeyValueStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::engagement {
namespace {

// A part that is no number is skipped, not read as zero, so later parts move up: "1..x.5" loses
// its empty part and "x" and gives 1, 5, 0. In " 2.1" the leading space spoils the first part, and
// the 1 becomes the major number. Parts after the third are dropped.
TEST(WhatsNew, VersionTextsAreReadPartByPart)
{
    struct Case
    {
        const char* text;
        ReleaseVersion version;
    };
    const Case cases[] {
        { "12.0001", { 12, 1, 0 } },
        { "11.8106", { 11, 8106, 0 } },
        { "", { 0, 0, 0 } },
        { "+3.-1", { 3, -1, 0 } },
        { "1.2.3.4", { 1, 2, 3 } },
        { "1..x.5", { 1, 5, 0 } },
        { " 2.1", { 1, 0, 0 } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(ReleaseVersion::parse(QString::fromUtf8(test.text)), test.version);
    }
    // The canonical form has three parts and no leading zeros, so texts of equal versions come out
    // the same; the store's keys rest on this.
    EXPECT_EQ(ReleaseVersion::parse(u"12.0001"_s).canonical(), u"12.1.0");
}

TEST(WhatsNew, TheTableHoldsTheNineReleases)
{
    const QList<ReleaseNotes>& notes = WhatsNewManager::collection();
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(notes.size(), 9);
    EXPECT_EQ(notes[0].title, u"What's New in Corvane 12.0");
    EXPECT_EQ(notes[0].features.size(), 3);
    EXPECT_EQ(notes[1].version, (ReleaseVersion { 11, 8106, 0 }));
    EXPECT_EQ(notes[1].features.first().title, u"Better Chat");
    // This title has a typographic apostrophe where the first has a straight one, so the titles
    // must be compared exactly as written.
    EXPECT_EQ(notes[6].title, u"What\u2019s New in Corvane 11.5");
    EXPECT_EQ(notes[6].features.size(), 7);
}

TEST(WhatsNew, TheAutomaticRoadShowsAVersionOnceAcrossComputers)
{
    struct Case
    {
        const char* running;
        const char* alreadyShown;
        const char* expectedTitle;
    };
    // A null alreadyShown means nothing was marked, a null expectedTitle that nothing may be
    // shown. Running 11.8106.3 falls back to the notes of 11.8106.0, and is silent once those were
    // marked. "12.0" reads as 12.0.0 and does not match the notes for 12.1.0.
    const Case cases[] {
        { "11.8106", nullptr, "What's New in Corvane 11.8" },
        { "12.0001", nullptr, "What's New in Corvane 12.0" },
        { "11.8106.3", nullptr, "What's New in Corvane 11.8" },
        { "11.8106.3", "11.8106.0", nullptr },
        { "11.8106", "11.8106.0", nullptr },
        { "12.0", nullptr, nullptr },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.running);
        // A new folder for each case, so a version marked in one is not already shown in the next.
        QTemporaryDir home;
        auto synced = std::make_shared<SyncedKeyValueStore>(home.filePath(u"synced.json"_s));
        WhatsNewManager manager(synced);
        if (test.alreadyShown) {
            manager.markPresented(ReleaseVersion::parse(QString::fromUtf8(test.alreadyShown)));
        }
        const std::optional<ReleaseNotes> notes = manager.recordToShow(QString::fromUtf8(test.running));
        ASSERT_EQ(notes.has_value(), test.expectedTitle != nullptr);
        if (notes) {
            EXPECT_EQ(notes->title, QString::fromUtf8(test.expectedTitle));
        }
    }
    // Another computer of the same user reads the same store.
    QTemporaryDir home;
    const QString path = home.filePath(u"synced.json"_s);
    {
        // The first manager holds the only reference to its store, so both are gone at the end of
        // the block and the second store has to find the mark in the file.
        WhatsNewManager first(std::make_shared<SyncedKeyValueStore>(path));
        first.markPresented(ReleaseVersion::parse(u"11.8106"_s));
    }
    auto other = std::make_shared<SyncedKeyValueStore>(path);
    // Marked from "11.8106", yet both key and value carry the canonical 11.8106.0; a computer
    // running either spelling finds the same entry.
    EXPECT_EQ(other->stringValue(u"WhatsNewKit.11.8106.0"_s), u"11.8106.0");
    EXPECT_FALSE(WhatsNewManager(other).recordToShow(u"11.8106"_s));
}

// This road is static and takes no store, so it answers whether or not the version was shown
// before. It also returns a record in each case, where the automatic road may return nothing.
TEST(WhatsNew, OnRequestTheRunningVersionIsComparedAsAVersion)
{
    EXPECT_EQ(WhatsNewManager::recordOnRequest(u"11.8106"_s).version, (ReleaseVersion { 11, 8106, 0 }));
    EXPECT_EQ(WhatsNewManager::recordOnRequest(u"11.8106.0"_s).version, (ReleaseVersion { 11, 8106, 0 }));
    EXPECT_EQ(WhatsNewManager::recordOnRequest(u"2.0"_s).title, u"What's New in Corvane 12.0")
        << "no match: the newest";
}

} // namespace
} // namespace corvane::engagement
