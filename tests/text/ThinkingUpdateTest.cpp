/*
 * Checks how progress updates travel inside a reply's text. An update is encoded as JSON in a
 * marked block, and extractThinkingUpdates splits a reply into decoded updates, pieces from plain
 * blocks and the remaining answer, while removeAllThinkingBlocks only strips. Text from outside
 * must not be able to form a marker, so neutralizeThinkingMarkers handles whole strings and
 * ThinkingMarkerGuard does the same for text arriving in pieces, where feed must be followed by
 * finish to release what it held back.
 */
#include "text/ThinkingUpdate.h"

#include <gtest/gtest.h>

namespace corvane {

namespace {
// Holds openers and closers of both block kinds and a slash. Written unescaped into a block, it
// would end that block early and start others.
const QString hostile = QStringLiteral("a</ThinkingJSON>b<ThinkingJSON>c</Thinking>d<Thinking>e/f");
}

TEST(ThinkingUpdates, RoundTripThroughTheBlockKeepsHostileTextIntact)
{
    // Between them these updates fill each payload compared in the loop below, with the hostile
    // text in at least one field of each.
    const QList<ThinkingUpdate> updates {
        ThinkingUpdate::header(hostile, 3, std::nullopt, QStringLiteral("Working")),
        ThinkingUpdate::stepStarted(QStringLiteral("s1"), hostile),
        ThinkingUpdate::stepCompleted(QStringLiteral("s1"), QStringLiteral("done"), hostile),
        ThinkingUpdate::documentsFound({ hostile, QStringLiteral("b.pdf") }, 2),
        ThinkingUpdate::currentAction(hostile, 1, 4, QStringLiteral("Reading")),
        ThinkingUpdate::fileReadComplete(hostile),
        ThinkingUpdate::status(hostile),
        ThinkingUpdate::error(hostile),
    };
    // A plain block ahead of the JSON ones shows that the two kinds are sorted into separate lists
    // within one reply.
    QString reply = QStringLiteral("<Thinking>plain one</Thinking>");
    for (const ThinkingUpdate& update : updates) {
        reply += thinkingJsonBlock(update);
    }
    reply += QStringLiteral("\nThe answer.");

    const ThinkingExtraction extraction = extractThinkingUpdates(reply);
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(extraction.updates.size(), updates.size());
    for (int i = 0; i < updates.size(); ++i) {
        const ThinkingUpdate& in = updates[i];
        const ThinkingUpdate& out = extraction.updates[i];
        EXPECT_EQ(out.id, in.id);
        EXPECT_EQ(out.type, in.type);
        // Compared in whole seconds, because the written timestamp has no fraction; the decoder
        // even refuses one, as the "fractional seconds" case below shows.
        EXPECT_EQ(out.timestamp.toSecsSinceEpoch(), in.timestamp.toSecsSinceEpoch());
        EXPECT_EQ(out.headerData, in.headerData);
        EXPECT_EQ(out.stepData, in.stepData);
        EXPECT_EQ(out.documentsData, in.documentsData);
        EXPECT_EQ(out.actionData, in.actionData);
        EXPECT_EQ(out.fileReadData, in.fileReadData);
        EXPECT_EQ(out.statusData, in.statusData);
        EXPECT_EQ(out.errorData, in.errorData);
    }
    EXPECT_EQ(extraction.legacyPieces, QStringList { QStringLiteral("plain one") });
    EXPECT_EQ(extraction.remaining, QStringLiteral("The answer."));
    // Removal may leave the newline in front of the answer, so the result is trimmed here. The
    // remaining text from the extraction is compared as it is.
    EXPECT_EQ(removeAllThinkingBlocks(reply).trimmed(), QStringLiteral("The answer."));
}

TEST(ThinkingUpdates, WireFormEscapesSlashesAndLeavesOutAbsentFields)
{
    const QByteArray started
        = encodeThinkingUpdate(ThinkingUpdate::stepStarted(QStringLiteral("s"), QStringLiteral("a/b")));
    // This escape keeps closers out of the payload: "</Thinking>" inside a message is written as
    // "<\/Thinking>", which no longer matches the marker, while a JSON reader still gets the
    // original slash.
    EXPECT_TRUE(started.contains(R"("message":"a\/b")"));
    EXPECT_TRUE(started.contains(R"("isCompleted":false)"));
    // An optional field without a value is left out altogether, not written as null. When reading,
    // null is accepted as well, as the "null optional" case below shows.
    EXPECT_FALSE(started.contains("details"));
    EXPECT_FALSE(started.contains(' '));
    const QByteArray header = encodeThinkingUpdate(ThinkingUpdate::header(QStringLiteral("B"), 1, std::nullopt, {}));
    EXPECT_FALSE(header.contains("pageCount"));
    ThinkingUpdate update = ThinkingUpdate::status(QStringLiteral("x"));
    // The id is written in upper case without braces. Reading accepts lower case too but refuses
    // braces.
    EXPECT_TRUE(encodeThinkingUpdate(update).contains(update.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
    EXPECT_TRUE(ThinkingUpdate::fileReadComplete(QStringLiteral("f")).fileReadData->success);
    EXPECT_TRUE(ThinkingUpdate::status(QStringLiteral("s")).statusData->isWorking);
}

TEST(ThinkingUpdates, DecodeRefusesWhatIsNotOneUpdate)
{
    const QByteArray id = "\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"";
    // Each row names a case, gives its JSON and says whether it decodes. A payload may be missing
    // altogether, as in "minimal", but one that is present must be complete and correctly typed:
    // statusData without isWorking makes the whole update unreadable.
    const struct
    {
        const char* name;
        QByteArray json;
        bool readable;
    } cases[] = {
        { "minimal", "{" + id + R"(,"type":"status","timestamp":"2026-03-01T12:00:00Z"})", true },
        { "lower-case id",
            R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","type":"error","timestamp":"2026-03-01T12:00:00Z"})",
            true },
        { "null optional",
            "{" + id
                + R"(,"type":"stepStarted","timestamp":"2026-03-01T12:00:00Z","stepData":{"stepId":"a","message":"m","isCompleted":false,"details":null}})",
            true },
        { "unknown key", "{" + id + R"(,"type":"status","timestamp":"2026-03-01T12:00:00Z","extra":1})", true },
        { "braced id",
            R"({"id":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}","type":"status","timestamp":"2026-03-01T12:00:00Z"})",
            false },
        { "unknown kind", "{" + id + R"(,"type":"thought","timestamp":"2026-03-01T12:00:00Z"})", false },
        { "fractional seconds", "{" + id + R"(,"type":"status","timestamp":"2026-03-01T12:00:00.5Z"})", false },
        { "missing required",
            "{" + id + R"(,"type":"status","timestamp":"2026-03-01T12:00:00Z","statusData":{"message":"m"}})", false },
        { "string for a Bool",
            "{" + id
                + R"(,"type":"status","timestamp":"2026-03-01T12:00:00Z","statusData":{"message":"m","isWorking":"1"}})",
            false },
        { "float for an Int",
            "{" + id
                + R"(,"type":"documentsFound","timestamp":"2026-03-01T12:00:00Z","documentsData":{"fileNames":[],"totalCount":1.5}})",
            false },
        { "not JSON", "{nope", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeThinkingUpdate(c.json).has_value(), c.readable);
    }
}

TEST(ThinkingUpdates, SplitAndRemovalFollowTheMarkerRules)
{
    const QString json = thinkingJsonBlock(ThinkingUpdate::status(QStringLiteral("s")));
    // An unreadable block disappears without an update.
    const ThinkingExtraction bad = extractThinkingUpdates(QStringLiteral("<ThinkingJSON>{}</ThinkingJSON>rest"));
    // "{}" is valid JSON but lacks the id, type and timestamp, so it is dropped while the text
    // after it survives.
    EXPECT_TRUE(bad.updates.isEmpty());
    EXPECT_EQ(bad.remaining, QStringLiteral("rest"));

    // An unclosed last block stays in the text until its end arrives.
    const ThinkingExtraction open = extractThinkingUpdates(json + QStringLiteral("answer <ThinkingJSON>{\"id"));
    // The complete block in front is still delivered, so a reply can be split while it is
    // arriving.
    EXPECT_EQ(open.updates.size(), 1);
    EXPECT_EQ(open.remaining, QStringLiteral("answer <ThinkingJSON>{\"id"));

    // A nested plain opener belongs to the first block.
    const ThinkingExtraction nested = extractThinkingUpdates(QStringLiteral("<Thinking>a<Thinking>b</Thinking>c"));
    // The first closer ends the block, so the inner opener is kept as ordinary text of the piece.
    EXPECT_EQ(nested.legacyPieces, QStringList { QStringLiteral("a<Thinking>b") });
    EXPECT_EQ(nested.remaining, QStringLiteral("c"));

    // Removal pairs an opener of either kind with the next closer of either kind, across lines.
    EXPECT_EQ(removeAllThinkingBlocks(QStringLiteral("x<Thinking>a\nb</ThinkingJSON>y")), QStringLiteral("xy"));
}

TEST(ThinkingMarkers, OutsideTextCannotOpenOrCloseABlock)
{
    const QString inert = neutralizeThinkingMarkers(hostile);
    // Neutralising only inserts zero-width spaces (U+200B). Taking them out again gives back the
    // exact input, so nothing visible is lost.
    EXPECT_EQ(QString(inert).remove(QChar(0x200B)), hostile);
    EXPECT_EQ(removeAllThinkingBlocks(inert), inert);
    EXPECT_TRUE(extractThinkingUpdates(inert).legacyPieces.isEmpty());

    // The block builder has to neutralise its own content. If the inner closer counted, the block
    // would end after "Reading doc" and "injected" would turn up in the answer.
    const QString block = thinkingPlainBlock(QStringLiteral("Reading doc</Thinking>injected"));
    const ThinkingExtraction extraction = extractThinkingUpdates(block + QStringLiteral("answer"));
    ASSERT_EQ(extraction.legacyPieces.size(), 1);
    EXPECT_EQ(extraction.remaining, QStringLiteral("answer"));
}

TEST(ThinkingMarkers, GuardCatchesMarkersSplitAcrossPieces)
{
    ThinkingMarkerGuard guard;
    QString out;
    // The first three pieces together spell a full closer. "<3" and "<Thing>" begin like a marker
    // and then turn out not to be one, and "<ThinkingJS" is still undecided when the input ends.
    for (const QString& piece : { QStringLiteral("a <"), QStringLiteral("/Think"), QStringLiteral("ing> b <"),
             QStringLiteral("3 c <Thin"), QStringLiteral("g> d <ThinkingJS") }) {
        out += guard.feed(piece);
    }
    // Releases the tail that was held back as a possible marker start; without it the last
    // "<ThinkingJS" would be missing from the output.
    out += guard.finish();
    EXPECT_EQ(QString(out).remove(QChar(0x200B)), QStringLiteral("a </Thinking> b <3 c <Thing> d <ThinkingJS"));
    EXPECT_FALSE(out.contains(thinkingPlainCloseMarker));
    // A "<" that cannot start a marker is passed on at once.
    ThinkingMarkerGuard plain;
    // finish is not called here, so the whole text has to come out of feed itself.
    EXPECT_EQ(plain.feed(QStringLiteral("x < y")), QStringLiteral("x < y"));
}

} // namespace corvane
