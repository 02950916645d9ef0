/*
 * Checks how a byte stream is cut into lines and how such lines are gathered into server-sent
 * events. The line tests push bytes into a LineReader with feed, take lines with nextLine until it
 * gives nothing, and call finish last for a line that no newline ended. The cap tests add a limit
 * on the length of a line and pin down what the reader still gives once it is exceeded. The event
 * tests start from ready-made lines, so they do not depend on the reader.
 */
#include "foundation/LineReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QList>

#include <string>
#include <vector>

using namespace corvane;
using ::testing::ElementsAre;

namespace {

struct SplitCase
{
    const char* name;
    QByteArray input;
    std::vector<QByteArray> lines;
};

// Every line the reader gives for `input` fed in pieces split at `cuts`, the end of stream included.
std::vector<QByteArray> readAllLines(const QByteArray& input, const std::vector<qsizetype>& cuts)
{
    LineReader reader;
    std::vector<QByteArray> lines;
    qsizetype from = 0;
    auto drain = [&] {
        while (auto line = reader.nextLine()) {
            lines.push_back(*line);
        }
    };
    // Cuts are absolute offsets and must ascend, since each piece runs from the previous cut.
    // "one\ntwo" cut at 5 is fed as "one\nt" and "wo": the first drain gives "one", and finish
    // gives "two".
    for (qsizetype cut : cuts) {
        EXPECT_TRUE(reader.feed(QByteArrayView(input).sliced(from, cut - from)));
        drain();
        from = cut;
    }
    EXPECT_TRUE(reader.feed(QByteArrayView(input).sliced(from)));
    drain();
    // This loop ends only when finish gives nothing, so finish must hand out the unfinished line
    // once and then run dry.
    while (auto line = reader.finish()) {
        lines.push_back(*line);
    }
    return lines;
}

// A newline ends a line rather than separating two, so "\n\n" is two empty lines, not three, and
// an empty stream has none. A CR is dropped only at the end of a line, whether a newline or the
// end of the stream follows it.
const SplitCase splitCases[] = {
    { "lf", "a\nbb\n\nccc\n", { "a", "bb", "", "ccc" } },
    { "crlf", "data: 1\r\n\r\ndata: 2\r\n\r\n", { "data: 1", "", "data: 2", "" } },
    { "final line without newline", "one\ntwo", { "one", "two" } },
    { "final line with lone cr", "one\r\ntwo\r", { "one", "two" } },
    { "cr inside a line is kept", "a\rb\n", { "a\rb" } },
    { "utf8 kept whole", "caf\xc3\xa9\n\xe2\x82\xac\n", { "caf\xc3\xa9", "\xe2\x82\xac" } },
    { "only newlines", "\n\n", { "", "" } },
    { "empty stream", "", {} },
};

} // namespace

class LineReaderSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

// A line must come out the same wherever the network cut the bytes, a CR/LF pair split in two
// included.
TEST_P(LineReaderSplitTest, sameLinesWhereverTheStreamIsCut)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(readAllLines(c.input, {}), c.lines) << "in one piece";
    // Running from 1 to size - 1 leaves bytes on both sides of the cut: "a\rb\n" is cut at 1, 2
    // and 3. The empty input skips both loops and is fed as one empty piece.
    for (qsizetype cut = 1; cut < c.input.size(); ++cut) {
        EXPECT_EQ(readAllLines(c.input, { cut }), c.lines) << "cut at " << cut;
    }
    std::vector<qsizetype> everyByte;
    for (qsizetype cut = 1; cut < c.input.size(); ++cut) {
        everyByte.push_back(cut);
    }
    EXPECT_EQ(readAllLines(c.input, everyByte), c.lines) << "one byte at a time";
}

INSTANTIATE_TEST_SUITE_P(Inputs, LineReaderSplitTest, ::testing::ValuesIn(splitCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest takes only letters, digits and underscores in a parameter name, so "utf8 kept
    // whole" becomes "utf8_kept_whole". Case names must still differ after this replacement.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST(LineReaderTest, lineLongerThanTheCapStopsTheReader)
{
    LineReader reader(8);
    // With a cap of 8 the first line just fits. The 4 bytes left over grow to 8 with the next
    // feed, which is still allowed, and the ninth byte makes feed fail.
    EXPECT_TRUE(reader.feed("12345678\n1234"));
    EXPECT_EQ(reader.nextLine(), QByteArray("12345678"));
    // The unfinished line grows past the cap across feeds, not within one.
    EXPECT_TRUE(reader.feed("5678"));
    EXPECT_FALSE(reader.feed("9"));
    EXPECT_TRUE(reader.overflowed());
    EXPECT_EQ(reader.nextLine(), std::nullopt);
    // Overflow is final: a newline that would have ended the long line does not bring the reader
    // back, and the bytes held for it are gone.
    EXPECT_FALSE(reader.feed("\n"));
    EXPECT_EQ(reader.pendingBytes(), 0);
}

// Whether the lines before an overlong one are read must not depend on how the bytes were split.
TEST(LineReaderTest, linesBeforeAnOverlongOneAreReadHoweverTheBytesArrive)
{
    const QByteArray stream = "ok\nfine\n" + QByteArray(20, 'z');
    // The splits fall after "ok\n", after "ok\nfine\n" and at the very end, where the second feed
    // is empty. The overlong run thus arrives in the second feed twice and in the first feed once.
    for (const qsizetype split : { qsizetype(3), qsizetype(8), stream.size() }) {
        SCOPED_TRACE(split);
        LineReader reader(8);
        reader.feed(QByteArrayView(stream).first(split));
        reader.feed(QByteArrayView(stream).sliced(split));
        QList<QByteArray> lines;
        while (std::optional<QByteArray> line = reader.nextLine()) {
            lines << *line;
        }
        EXPECT_EQ(lines, (QList<QByteArray> { "ok", "fine" }));
        EXPECT_TRUE(reader.overflowed());
        EXPECT_EQ(reader.finish(), std::nullopt);
        EXPECT_EQ(reader.pendingBytes(), 0);
    }
}

TEST(LineReaderTest, lineLongerThanTheCapIsRefusedEvenWhenItArrivesWhole)
{
    LineReader reader(8);
    reader.feed("ok\n123456789\nlater\n");
    EXPECT_EQ(reader.nextLine(), QByteArray("ok"));
    // The reader stops at the overlong line instead of skipping it, so the complete line "later"
    // is not given either.
    EXPECT_EQ(reader.nextLine(), std::nullopt);
    EXPECT_TRUE(reader.overflowed());
    EXPECT_EQ(reader.finish(), std::nullopt);
    // "\r\n" is not part of the line: exactly at the cap passes.
    LineReader exact(8);
    exact.feed("12345678\r\n");
    EXPECT_EQ(exact.nextLine(), QByteArray("12345678"));
}

TEST(LineReaderTest, capAppliesPerLineNotToTheWholeStream)
{
    LineReader reader(8);
    int lines = 0;
    for (int i = 0; i < 1000; ++i) {
        // Each line is 7 bytes plus its newline, 8000 bytes in all, so a cap counted over the
        // stream would fail at the second feed.
        ASSERT_TRUE(reader.feed("1234567\n"));
        while (reader.nextLine()) {
            ++lines;
        }
    }
    EXPECT_EQ(lines, 1000);
    EXPECT_EQ(reader.pendingBytes(), 0);
}

TEST(LineReaderTest, linesTakenLateStillComeOutInOrder)
{
    // Many feeds before any line is taken: the buffer compaction must not lose or reorder lines.
    LineReader reader;
    QByteArray expected;
    for (int i = 0; i < 200; ++i) {
        reader.feed(QByteArray(QByteArray::number(i) + "\n"));
        // One line is taken for every seven fed, so a backlog builds up. The line taken is the
        // oldest: at i = 7 it is "1", not "7".
        if (i % 7 == 0) {
            ASSERT_TRUE(reader.nextLine().has_value());
        }
    }
    std::vector<int> rest;
    while (auto line = reader.nextLine()) {
        rest.push_back(line->toInt());
    }
    ASSERT_FALSE(rest.empty());
    for (size_t i = 1; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i], rest[i - 1] + 1);
    }
    // Steps of one, a last value of 199 and a count of 171 together fix the rest as 29 to 199, so
    // a line lost at either end is noticed too.
    EXPECT_EQ(rest.back(), 199);
    EXPECT_EQ(rest.size() + 29, 200u); // 29 lines were taken along the way (i = 0, 7, …, 196)
}

namespace {

// addLine gives an event only when a line completes one, as a blank line does after data. finish
// gives the event still open when the lines run out.
std::vector<SseEvent> assemble(const std::vector<QByteArray>& lines)
{
    SseEventAssembler assembler;
    std::vector<SseEvent> events;
    for (const QByteArray& line : lines) {
        if (auto event = assembler.addLine(line)) {
            events.push_back(*event);
        }
    }
    if (auto event = assembler.finish()) {
        events.push_back(*event);
    }
    return events;
}

} // namespace

TEST(SseEventAssemblerTest, assemblesEventsFromFields)
{
    struct Case
    {
        const char* name;
        std::vector<QByteArray> lines;
        // data and names run in parallel, one entry for each expected event, with an empty name
        // where no event field was given.
        std::vector<QByteArray> data;
        std::vector<QByteArray> names;
    };
    // Only one space after the colon is dropped, so "data:  three" keeps the other. An event
    // dropped for lack of data takes its name with it: "ping" does not pass to the event that
    // follows.
    const Case cases[] = {
        { "one data line", { "data: {\"a\":1}", "" }, { "{\"a\":1}" }, { "" } },
        { "data lines joined by newline", { "data: one", "data:two", "data:  three", "" }, { "one\ntwo\n three" },
            { "" } },
        { "comments and id ignored", { ": keep-alive", "id: 7", "retry: 10", "data: x", "" }, { "x" }, { "" } },
        { "event name kept", { "event: message_start", "data: {}", "" }, { "{}" }, { "message_start" } },
        { "event without data dropped", { "event: ping", "", "data: y", "" }, { "y" }, { "" } },
        { "empty data field is an event", { "data:", "" }, { "" }, { "" } },
        { "last event without blank line", { "data: a", "", "data: b" }, { "a", "b" }, { "", "" } },
        { "field without colon", { "data", "" }, { "" }, { "" } },
        { "blank lines alone dispatch nothing", { "", "", "" }, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SseEvent> events = assemble(c.lines);
        std::vector<QByteArray> data;
        std::vector<QByteArray> names;
        for (const SseEvent& event : events) {
            data.push_back(event.data);
            names.push_back(event.event);
        }
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(names, c.names);
    }
}

TEST(SseEventAssemblerTest, recognisesTheDoneMarker)
{
    // The marker comes out as an ordinary event, so the caller has to ask isDone before reading
    // its data as JSON.
    const std::vector<SseEvent> events = assemble({ "data: {\"x\":1}", "", "data: [DONE]", "" });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].isDone());
    EXPECT_TRUE(events[1].isDone());
    // Only the whole data is the marker, not data that mentions it.
    EXPECT_FALSE(assemble({ "data: \"[DONE]\"", "" }).front().isDone());
}
