/*
 * Checks the rules that turn a reply's raw text into what the chat shows. Reply text is cut into
 * thinking, diagram and text segments, and progress blocks inside it are decoded by
 * ThinkingDigest, whose updates then drive ThinkingViewState. Further tests cover the text shown
 * in bubbles, link handling, context cards, tiles and file badges. The helpers update() and step()
 * build the progress blocks that the digest tests feed in, either whole or in growing pieces.
 */
#include "chat/render/ReplyFooterRules.h"
#include "chat/render/ReplySegments.h"
#include "chat/render/ThinkingModel.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::chat;

namespace {

using Kind = MessageSegmentType::Kind;

// Joins the kinds in order with commas, giving an empty string for no segments. Kinds other than
// the three named come out as "code", so an unexpected kind shows up in the comparison.
QString kindsOf(const QList<MessageSegmentMD>& segments)
{
    QStringList out;
    for (const MessageSegmentMD& segment : segments) {
        out.append(segment.type.kind == Kind::Text    ? QStringLiteral("text")
                : segment.type.kind == Kind::Thinking ? QStringLiteral("thinking")
                : segment.type.kind == Kind::Mermaid  ? QStringLiteral("mermaid")
                                                      : QStringLiteral("code"));
    }
    return out.join(u',');
}

// Builds one progress block. The payload is pasted in as raw JSON, so callers pass a complete
// object. Each call gets a new id, which makes two blocks with equal payloads count as separate
// updates.
QString update(const char* type, const QString& payloadKey, const QString& payload)
{
    return QStringLiteral(
        "<ThinkingJSON>{\"id\":\"%1\",\"type\":\"%2\",\"timestamp\":\"2026-01-02T03:04:05Z\",\"%3\":%4}</ThinkingJSON>")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QString::fromLatin1(type), payloadKey, payload);
}

// The id and message go into the JSON unescaped, so they must not contain quotes or backslashes.
// The completed flag sets both the update type and isCompleted, which keeps the two in agreement.
QString step(const char* id, const char* message, bool completed)
{
    return update(completed ? "stepCompleted" : "stepStarted", QStringLiteral("stepData"),
        QStringLiteral("{\"stepId\":\"%1\",\"message\":\"%2\",\"isCompleted\":%3}")
            .arg(QString::fromLatin1(id), QString::fromLatin1(message),
                completed ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace

// Closed thinking blocks are merged into a single segment placed first, wherever they stood: "a"
// and "b" around "middle" give "a\n\nb", then "middle". Free thinking goes ahead of progress
// blocks, and the latter keep their tags. A diagram ends at a blank line, and an unclosed tag is
// ordinary text.
TEST(ReplySegmentsTest, CutsThinkingDiagramsAndText)
{
    struct Case
    {
        const char* name;
        QString text;
        QString kinds;
        QStringList contents;
        // No value means that the reply had no closed thinking block.
        std::optional<QString> thinking;
    };
    const Case cases[] = {
        { "two thinking blocks around text", QStringLiteral("<Thinking>a</Thinking>\nmiddle\n<Thinking>b</Thinking>"),
            QStringLiteral("thinking,text"), { QStringLiteral("a\n\nb"), QStringLiteral("middle") },
            QStringLiteral("a\n\nb") },
        { "progress blocks stay whole for the panel",
            QStringLiteral("<ThinkingJSON>{}</ThinkingJSON>answer<Thinking>free</Thinking>"),
            QStringLiteral("thinking,text"),
            { QStringLiteral("free\n\n<ThinkingJSON>{}</ThinkingJSON>"), QStringLiteral("answer") },
            QStringLiteral("free\n\n<ThinkingJSON>{}</ThinkingJSON>") },
        { "only thinking", QStringLiteral("<Thinking>just</Thinking>"), QStringLiteral("thinking"),
            { QStringLiteral("just") }, QStringLiteral("just") },
        { "only a diagram", QStringLiteral("{{mermaid}}graph TD; A-->B"), QStringLiteral("mermaid"),
            { QStringLiteral("{{mermaid}}graph TD; A-->B") }, std::nullopt },
        { "text, diagram, text in order", QStringLiteral("Intro\n{{mermaid}}graph TD\nA-->B\n\nOutro"),
            QStringLiteral("text,mermaid,text"),
            { QStringLiteral("Intro"), QStringLiteral("{{mermaid}}graph TD\nA-->B"), QStringLiteral("Outro") },
            std::nullopt },
        { "fenced code stays in the text", QStringLiteral("```cpp\nint x;\n```"), QStringLiteral("text"),
            { QStringLiteral("```cpp\nint x;\n```") }, std::nullopt },
        { "empty", QString(), QString(), {}, std::nullopt },
        { "unclosed thinking stays text", QStringLiteral("<Thinking>open"), QStringLiteral("text"),
            { QStringLiteral("<Thinking>open") }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessedReply reply = processReplyText(c.text);
        EXPECT_EQ(kindsOf(reply.segments), c.kinds);
        QStringList contents;
        for (const MessageSegmentMD& segment : reply.segments) {
            contents.append(segment.content);
        }
        EXPECT_EQ(contents, c.contents);
        EXPECT_EQ(reply.combinedThinking, c.thinking);
    }
    // Equal texts still get different segment ids, so an id cannot be used to recognise equal
    // content.
    const ProcessedReply first = processReplyText(QStringLiteral("same"));
    const ProcessedReply second = processReplyText(QStringLiteral("same"));
    EXPECT_NE(first.segments[0].id, second.segments[0].id);
}

// Decides whether a streamed text has grown enough to matter. Short texts and rewrites always
// count; for a longer text that was only extended, the number of added characters decides, and
// trailing blanks need more than 50.
TEST(ReplySegmentsTest, SignificantChangeCountsUserPerceivedCharacters)
{
    const QString base120(120, u'a');
    // A flag is two code points (four UTF-16 units) but one character.
    struct Case
    {
        const char* name;
        QString last;
        QString next;
        bool significant;
    };
    // Fifteen flags are 60 UTF-16 units but 15 characters, so they stay below the limit that a
    // count in units would pass. Ninety flags are 360 units yet only 90 characters, which still
    // makes a short text. Thirty accents all attach to the last letter and add no character.
    const Case cases[] = {
        { "unchanged", base120, base120, false },
        { "120 to 135 appended", base120, base120 + QString(15, u'b'), false },
        { "120 to 150 appended", base120, base120 + QString(30, u'b'), true },
        { "short texts always", QStringLiteral("abc"), QStringLiteral("abcd"), true },
        { "rewritten", base120, QString(121, u'z'), true },
        { "50 trailing blanks", base120, base120 + QString(50, u' '), false },
        { "more than 50 added", base120, base120 + QString(51, u' '), true },
        { "15 emoji are 15 characters", base120, base120 + QString::fromUtf8("🇫🇷").repeated(15), false },
        { "25 emoji are 25 characters", base120, base120 + QString::fromUtf8("🇫🇷").repeated(25), true },
        { "360 code units of 90 flags are a short text", QString::fromUtf8("🇫🇷").repeated(90),
            QString::fromUtf8("🇫🇷").repeated(90) + QStringLiteral("ab"), true },
        { "an accent joins the last letter", base120, base120 + QString(30, QChar(0x301)), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasSignificantContentChange(c.last, c.next), c.significant);
    }
}

// A nested list item is deep when its line has a marker followed by a blank and at least six
// whitespace characters around it. Trailing ones count too: four before and two after make six,
// while five before are not enough. A tab counts as one.
TEST(ReplySegmentsTest, DeepNesting)
{
    struct Case
    {
        const char* text;
        bool deep;
    };
    const Case cases[] = {
        { "- top\n     - five spaces", false },
        { "- top\n      - six spaces", true },
        { "intro\n    - four and two trailing  \nend", true },
        { "text\n      1) numbered", true },
        { "text\n      12. numbered", true },
        { "text\n      \xE2\x80\xA2 bullet", true },
        { "text\n      -nospace", false },
        { "text\n\t\t\t\t\t\t* tabs", true },
        { "   ", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Decoded as UTF-8 because one row spells its bullet out in bytes.
        EXPECT_EQ(hasDeepNesting(QString::fromUtf8(c.text)), c.deep);
    }
}

// Covers three separate rules: what a user's bubble shows, what is left of a reply once thinking
// is removed, and when the no-context pill appears.
TEST(ReplySegmentsTest, BubbleTextCopyTextAndPill)
{
    EXPECT_EQ(userBubbleText(QStringLiteral("<Context>x</Context>\nNow, what?")), QStringLiteral("what?"));
    // Text is dropped up to the last closing tag, not the first.
    EXPECT_EQ(userBubbleText(QStringLiteral("a</Context>b</Context>\nlast")), QStringLiteral("last"));
    EXPECT_EQ(userBubbleText(QStringLiteral("a&nbsp;&nbsp;b")), QStringLiteral("a  b"));
    // The removed block spans a line break, so the match has to run across lines.
    EXPECT_EQ(
        cleanedReplyText(QStringLiteral("Answer<Thinking>one\ntwo</Thinking> done")), QStringLiteral("Answer done"));
    // Either closing tag ends either opening tag, so both mixed pairs are removed and only "a" and
    // "c" remain.
    EXPECT_EQ(cleanedReplyText(QStringLiteral("<ThinkingJSON>{}</Thinking>a<Thinking>b</ThinkingJSON>c")),
        QStringLiteral("ac"));
    EXPECT_EQ(cleanedReplyText(QStringLiteral("keep <Thinking> open")), QStringLiteral("keep <Thinking> open"));

    MessageRow base;
    base.responseText = QStringLiteral("answer");
    // The baseline shows the pill; without this check the hidden cases below could pass for the
    // wrong reason.
    EXPECT_TRUE(showsNoContextPill(base, true, false));
    struct Case
    {
        const char* name;
        std::function<void(MessageRow&)> change;
        bool last;
        bool instructionOnly;
    };
    // Each row departs from the baseline in one respect, so a failure points to a single
    // condition. In the thinking row an opening tag without its end is already enough to hide the
    // pill.
    const Case hidden[] = {
        { "not last", [](MessageRow&) {}, false, false },
        { "contexts", [](MessageRow& m) { m.contexts = { QStringLiteral("c") }; }, true, false },
        { "workflow", [](MessageRow& m) { m.isWorkFlow = true; }, true, false },
        { "agentic", [](MessageRow& m) { m.isAgenticMode = true; }, true, false },
        { "assistant", [](MessageRow& m) { m.isAssistantReply = true; }, true, false },
        { "thinking", [](MessageRow& m) { m.responseText = QStringLiteral("<Thinking>x"); }, true, false },
        { "instruction-only brain", [](MessageRow&) {}, true, true },
    };
    for (const Case& c : hidden) {
        SCOPED_TRACE(c.name);
        // Works on a copy, so one row's change does not carry over into the next.
        MessageRow turn = base;
        c.change(turn);
        EXPECT_FALSE(showsNoContextPill(turn, c.last, c.instructionOnly));
    }
}

// Being openable depends on the scheme, while the label depends on the host. The smb address
// therefore gets the label "server" and still may not be opened, and addresses without a usable
// host are labelled "Link".
TEST(ReplySegmentsTest, OnlyWebLinksMayBeOpened)
{
    struct Case
    {
        const char* url;
        bool openable;
        const char* label;
    };
    const Case cases[] = {
        { "https://www.example.com/a", true, "example.com" },
        { "http://awww.x.org", true, "ax.org" },
        { "file:///etc/passwd", false, "Link" },
        { "javascript:alert(1)", false, "Link" },
        { "smb://server/share", false, "server" },
        { "relative/page.html", false, "Link" },
        { "not a url at all %%", false, "Link" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isOpenableWebLink(QUrl(QString::fromLatin1(c.url), QUrl::StrictMode)), c.openable);
        EXPECT_EQ(sourceLinkLabel(QString::fromLatin1(c.url)), QString::fromLatin1(c.label));
    }
}

// Feeds one text holding repeated, failed and broken blocks, and checks how the digest folds them
// together.
TEST(ThinkingDigestTest, DerivesStepsDocumentsFilesAndAction)
{
    const QString text = step("A", "brain search", false) + step("B", "reading files", false)
        + step("A", "brain search", true)
        + update("documentsFound", QStringLiteral("documentsData"),
            QStringLiteral("{\"fileNames\":[\"a\",\"b\"],\"totalCount\":2}"))
        + update("documentsFound", QStringLiteral("documentsData"),
            QStringLiteral("{\"fileNames\":[\"b\",\"c\"],\"totalCount\":2}"))
        + update("fileReadComplete", QStringLiteral("fileReadData"),
            QStringLiteral("{\"fileName\":\"x\",\"success\":false}"))
        + update(
            "fileReadComplete", QStringLiteral("fileReadData"), QStringLiteral("{\"fileName\":\"x\",\"success\":true}"))
        + update(
            "fileReadComplete", QStringLiteral("fileReadData"), QStringLiteral("{\"fileName\":\"x\",\"success\":true}"))
        + update("currentAction", QStringLiteral("actionData"),
            QStringLiteral("{\"currentIndex\":1,\"totalFiles\":3,\"actionDescription\":\"first\"}"))
        + update("currentAction", QStringLiteral("actionData"),
            QStringLiteral("{\"currentIndex\":2,\"totalFiles\":3,\"actionDescription\":\"second\"}"))
        + QStringLiteral("<ThinkingJSON>{not json}</ThinkingJSON><Thinking>free text</Thinking>");
    ThinkingDigest digest;
    digest.update(text);
    // Step A arrives twice but stays one entry: the second block marks it completed and it keeps
    // its place ahead of B.
    ASSERT_EQ(digest.steps().size(), 2);
    EXPECT_EQ(digest.steps()[0].id, QStringLiteral("A"));
    EXPECT_TRUE(digest.steps()[0].isCompleted);
    EXPECT_EQ(digest.steps()[1].id, QStringLiteral("B"));
    // Names from both blocks are merged in order of first appearance, with the repeated "b" kept
    // once.
    EXPECT_EQ(digest.documents(), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    // Of three reports on the same file, the failed one does not count and the two successes give
    // one entry.
    EXPECT_EQ(digest.readFiles(), QStringList { QStringLiteral("x") });
    ASSERT_TRUE(digest.currentAction());
    EXPECT_EQ(digest.currentAction()->actionDescription, QStringLiteral("second"));
    // Three step blocks, two for documents, three for file reads and two for actions make ten;
    // updates are kept singly even where the derived lists merge them.
    EXPECT_EQ(digest.updates().size(), 10) << "the undecodable block is dropped";
    EXPECT_EQ(digest.legacyContents(), QStringList { QStringLiteral("free text") });
}

// Compares a digest fed in growing prefixes with one fed the finished text, and bounds the work
// done per call.
TEST(ThinkingDigestTest, StreamedPiecesParseOnlyWhatArrivedAndMatchAWholeParse)
{
    QString whole;
    for (int i = 0; i < 200; ++i) {
        // Uses 50 ids: the first 50 blocks start the steps, and the other 150 complete each of
        // them three times.
        whole += step(QByteArray::number(i % 50).constData(), "search the brain", i >= 50);
    }
    whole += QStringLiteral("<Thinking>closing thoughts</Thinking>");
    ThinkingDigest streamed;
    QString sent;
    qsizetype maxParsed = 0;
    for (qsizetype at = 0; at < whole.size(); at += 37) {
        // Each call passes the whole text so far, not just the new piece. The step of 37 is
        // shorter than a block, so tags and JSON are cut at many different places; left() stops at
        // the end of the text.
        sent = whole.left(at + 37);
        streamed.update(sent);
        maxParsed = std::max(maxParsed, streamed.lastParsedLength());
    }
    ThinkingDigest full;
    full.update(whole);
    // Both digests read the same string, so the random ids inside the blocks agree.
    EXPECT_EQ(streamed.steps(), full.steps());
    EXPECT_EQ(streamed.updates().size(), full.updates().size());
    EXPECT_EQ(streamed.legacyContents(), full.legacyContents());
    // Each piece rescans at most the unfinished block it completes, never the whole text.
    EXPECT_LT(maxParsed, 400);
    // Makes sure the text is far longer than the bound above; with a short text, a full rescan
    // could pass unnoticed.
    EXPECT_GT(whole.size(), 20000);

    // A text that is not an extension (a new reply) starts afresh.
    streamed.update(step("Z", "other", true));
    // The 50 earlier steps are gone, so nothing from the previous reply leaks into the new one.
    ASSERT_EQ(streamed.steps().size(), 1);
    EXPECT_EQ(streamed.steps()[0].id, QStringLiteral("Z"));

    // An unfinished block contributes nothing until it closes.
    ThinkingDigest open;
    const QString block = step("Q", "pending", false);
    // Cutting five characters leaves the JSON complete but the closing tag as "</Thinking", so
    // only the tag is unfinished.
    open.update(block.left(block.size() - 5));
    EXPECT_TRUE(open.updates().isEmpty());
    open.update(block);
    EXPECT_EQ(open.updates().size(), 1);
}

// Updates are applied in order, so the later error replaces the "Working" status set by the
// header.
TEST(ThinkingDigestTest, ViewStateFollowsUpdatesAndErrors)
{
    ThinkingViewState state;
    ThinkingDigest digest;
    digest.update(update("header", QStringLiteral("headerData"),
                      QStringLiteral("{\"brainName\":\"Work\",\"documentCount\":4,\"status\":\"Working\"}"))
        + step("A", "search", false)
        + update("error", QStringLiteral("errorData"), QStringLiteral("{\"message\":\"boom\"}")));
    state.processUpdates(digest.updates());
    // An error does not end the activity; the state remains active.
    EXPECT_TRUE(state.isActive.get());
    EXPECT_EQ(state.brainName.get(), QStringLiteral("Work"));
    EXPECT_EQ(state.documentCount.get(), 4);
    EXPECT_EQ(state.status.get(), QStringLiteral("Error"));
    // The error is appended as a step of its own after "search", with its message as the text and
    // left uncompleted.
    ASSERT_EQ(state.steps.get().size(), 2);
    EXPECT_EQ(state.steps.get()[1].message, QStringLiteral("boom"));
    EXPECT_FALSE(state.steps.get()[1].isCompleted);
}

// Covers the reply's footer: cards from passages, the number of tiles that fit, icons and
// shortened titles.
TEST(ReplyFooterRulesTest, ContextCardsTilesAndIcons)
{
    // The first passage has no source, so list positions and card numbers both begin at 1 here.
    // The web passage shows that the source line may also come first.
    const QStringList contexts { QStringLiteral("no source here"),
        QStringLiteral("Body text\n  Source: /docs/report.pdf"),
        QStringLiteral("Source: https://www.example.com/page\nWeb body"),
        QStringLiteral("Source: x-coredata://abc/Note/p1") };
    const QList<ContextCardData> cards = extractFileNames(contexts);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].index, 1);
    EXPECT_EQ(cards[0].originalIndex, 1);
    EXPECT_EQ(cards[0].fileType, QStringLiteral("PDF"));
    EXPECT_EQ(cards[0].title, QStringLiteral("report"));
    EXPECT_EQ(cards[0].preview, QStringLiteral("Body text"));
    EXPECT_EQ(cards[1].fileType, QStringLiteral("Web"));
    EXPECT_EQ(cards[2].fileType, QStringLiteral("Note"));
    EXPECT_EQ(buildContextDisplayIndices(contexts), (QHash<int, int> { { 1, 1 }, { 2, 2 }, { 3, 3 } }));

    struct Tiles
    {
        int count, limit, shown, hidden;
    };
    // When the cards exceed the limit, one place is given up for the tile that stands for the
    // rest: 11 cards with a limit of 10 show 9 and hide 2. Exactly 10 fit without it, and a limit
    // of 1 leaves room for no card.
    for (const Tiles& t :
        { Tiles { 0, 10, 0, 0 }, Tiles { 10, 10, 10, 0 }, Tiles { 11, 10, 9, 2 }, Tiles { 3, 1, 0, 3 } }) {
        SCOPED_TRACE(t.count);
        const VisibleTiles tiles = visibleTiles(t.count, t.limit);
        EXPECT_EQ(tiles.shownCards, t.shown);
        EXPECT_EQ(tiles.hiddenCount, t.hidden);
    }
    // A video host gets its own icon, so for the Web type the address matters as well as the type.
    EXPECT_EQ(
        iconForFileType(QStringLiteral("Web"), QStringLiteral("https://youtu.be/x")), QStringLiteral("play.rectangle"));
    EXPECT_EQ(iconForFileType(QStringLiteral("Web"), QStringLiteral("https://example.com")), QStringLiteral("globe"));
    // The type is matched without regard to case, since cards carry it as "PDF".
    EXPECT_EQ(iconForFileType(QStringLiteral("Pdf"), {}), QStringLiteral("doc.fill"));
    EXPECT_EQ(iconForFileType(QStringLiteral("zip"), {}), QStringLiteral("doc"));
    EXPECT_EQ(contextCardTitle(QString(25, u'a')), QString(25, u'a'));
    // The emoji makes 26 characters, one too many, so 22 are kept and the three dots bring the
    // title back to 25.
    EXPECT_EQ(contextCardTitle(QString(25, u'a') + QString::fromUtf8("😀")), QString(22, u'a') + QStringLiteral("..."));
}

// The extension is removed before a name is shortened. A long name keeps its first 10 and last 12
// characters around three dots, 25 in total, so both the beginning and a trailing year or version
// stay readable.
TEST(ReplyFooterRulesTest, FileCardNamesBadgesAndSizes)
{
    struct Case
    {
        const char* file;
        const char* name;
        FileBadgeColor color;
    };
    // The colour follows the last extension in either case: "photo.JPG" is coloured as an image
    // and "archive.tar.gz" is judged by "gz".
    const Case cases[] = {
        { "Quarterly sales report 2024 final.xlsx", "Quarterly ...t 2024 final", FileBadgeColor::Success },
        { "meeting_notes_2024_march_q1.pdf", "meeting_no...024_march_q1", FileBadgeColor::Error },
        { "archive.tar.gz", "archive.tar", FileBadgeColor::Warning },
        { "README", "", FileBadgeColor::Warning },
        { "photo.JPG", "photo", FileBadgeColor::Primary400 },
        { "scan.heic", "scan", FileBadgeColor::Warning },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(shortenFilename(QString::fromUtf8(c.file)), QString::fromUtf8(c.name));
        EXPECT_EQ(fileBadgeColor(QString::fromUtf8(c.file)), c.color);
    }
    // Counts as an image although its badge has the fallback colour above; the two rules are
    // decided separately.
    EXPECT_TRUE(isImageFile(QStringLiteral("scan.heic")));
    EXPECT_FALSE(isImageFile(QStringLiteral("doc.pdf")));
    // Units are powers of 1000: 1,500,000 bytes are 1.5 MB, where powers of 1024 would give about
    // 1.4. Whole values are shown without a decimal.
    EXPECT_EQ(byteCountLabel(1'500'000), QStringLiteral("1.5 MB"));
    EXPECT_EQ(byteCountLabel(2'000), QStringLiteral("2 KB"));
    EXPECT_EQ(byteCountLabel(3'210'000'000), QStringLiteral("3.2 GB"));
    // A file that cannot be found yields a fixed text instead of a size of zero.
    EXPECT_EQ(fileSizeLabel(QStringLiteral("/nonexistent/file.txt")), QStringLiteral("Unknown size"));
}
