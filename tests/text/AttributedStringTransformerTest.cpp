/*
 * Checks the byte format in which rich text is stored, first through the encoder and decoder alone
 * and then through a real store. Text encoded to bytes must decode to an equal value, while bytes
 * the decoder refuses must still come back untouched from the wrapper that holds them. That
 * wrapper keeps the bytes it was given next to the decoded text, and gives them up only when the
 * text is replaced. The sample text built at the top feeds the round trip, the damaged inputs and
 * the store test.
 */
#include "text/AttributedStringTransformer.h"

#include "store/Entities.h"
#include "store/StoreContext.h"
#include "store/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The run lengths matter to the edits made further down. In UTF-16 units the runs start at 0, 7,
// 16 and 23, and the emoji counts as two, so the bold run is 9 units long. Changing the wording
// here moves the numbers those edits search for.
AttributedText mixedText()
{
    AttributedText text;
    text.append(QStringLiteral("Plain, "));
    TextAttributes bold;
    bold.font = TextFont { QStringLiteral("Inter"), 14.5, true, false };
    text.append(QStringLiteral("bold 😀 é"), bold);
    TextAttributes link;
    link.link = QStringLiteral("https://example.org/a?b=c");
    link.foreground = TextColor { 10, 20, 30, 128 };
    text.append(QStringLiteral(" linked"), link);
    TextAttributes struck;
    struck.strikethrough = true;
    struck.font = TextFont { QString(), 12, false, true };
    text.append(QStringLiteral("\ngone\t"), struck);
    return text;
}

TEST(AttributedStringTransformerTest, StoredTextReadsBackAsTheSameRichText)
{
    const struct
    {
        const char* name;
        AttributedText text;
    } cases[] = {
        { "empty", AttributedText() },
        { "plain", AttributedText(QStringLiteral("Just words")) },
        { "every attribute, characters outside the basic plane", mixedText() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stored = AttributedStringTransformer::encode(c.text);
        const std::optional<AttributedText> read = AttributedStringTransformer::decode(stored);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.text);
        // Encoding the decoded text must give identical bytes, so an unchanged text never looks
        // modified when it is written again.
        EXPECT_EQ(AttributedStringTransformer::encode(*read), stored);
        EXPECT_EQ(StoredAttributedText::fromData(stored).data(), stored);
    }
}

TEST(AttributedStringTransformerTest, BytesItCannotReadAreKeptByteForByte)
{
    QByteArray valid = AttributedStringTransformer::encode(mixedText());
    // The search string must be present, or the replacement would do nothing and the case would
    // test valid bytes. With "start":7 changed to 8, for example, unit 7 belongs to no run, and
    // that gap alone must make the decoder refuse the whole text.
    auto edited = [&valid](const char* from, const char* to) {
        QByteArray copy = valid;
        EXPECT_TRUE(copy.contains(from)) << from;
        return copy.replace(from, to);
    };
    // The explicit lengths, such as 17 for the foreign archive, keep its embedded zero byte, where
    // a plain C string would end.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "nothing", QByteArray() },
        { "an archive of another program", QByteArray("bplist00\xd4\x01\x02\x03\x04\x05\x06\x00\xff", 17) },
        { "cut short", valid.left(valid.size() / 2) },
        { "invalid UTF-8", QByteArray("{\"format\":\"corvane.attributed-text\",\"text\":\"\xff\"}") },
        { "other JSON", QByteArray("{\"text\":\"hello\"}") },
        { "a newer version", edited("\"version\":1", "\"version\":2") },
        { "an unknown member", edited("\"version\":1", "\"version\":1,\"shadow\":true") },
        { "a gap between runs", edited("\"start\":7", "\"start\":8") },
        { "a run past the end", edited("\"length\":7", "\"length\":700") },
        { "a colour out of range", edited("[10,20,30,128]", "[10,20,300,128]") },
        { "a flag of the wrong kind", edited(",\"strike\":true", ",\"strike\":1") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AttributedStringTransformer::decode(c.bytes));
        // Refused input is still held: the value reports itself unreadable but returns the
        // original bytes, so saving it again loses nothing.
        const StoredAttributedText value = StoredAttributedText::fromData(c.bytes);
        EXPECT_FALSE(value.isReadable());
        EXPECT_EQ(value.data(), c.bytes);
    }
}

TEST(AttributedStringTransformerTest, ReadableBytesStayAsTheyCameUntilTheTextIsReplaced)
{
    // Readable, but not as this program writes it (spacing, member order).
    const QByteArray foreign(" { \"runs\" : [ { \"length\" : 2, \"start\" : 0, \"strike\" : true } ], "
                             "\"text\" : \"hi\", \"version\" : 1, \"format\" : \"corvane.attributed-text\" } ");
    StoredAttributedText value = StoredAttributedText::fromData(foreign);
    ASSERT_TRUE(value.isReadable());
    EXPECT_EQ(value.text()->text(), QStringLiteral("hi"));
    EXPECT_TRUE(value.text()->attributesAt(1).strikethrough);
    // Reading the text must not trigger a rewrite, so the odd spacing and member order survive.
    EXPECT_EQ(value.data(), foreign);

    // Replacing the text is the point where the original bytes are dropped and the data becomes
    // this program's own encoding.
    value.setText(AttributedText(QStringLiteral("new")));
    EXPECT_EQ(AttributedStringTransformer::decode(value.data()), AttributedText(QStringLiteral("new")));
}

using FormattedColumnTest = storetest::MainStoreFixture;

TEST_F(FormattedColumnTest, NoteDescriptionsGoThroughTheStoreUnchanged)
{
    StoreContext& context = openMain().viewContext();
    NotesList readable;
    readable.noteDescriptionAS = StoredAttributedText(mixedText()).data();
    NotesList foreign;
    foreign.noteDescriptionAS = QByteArray("bplist00\x00\x01\x02", 11);
    context.insert(readable);
    context.insert(foreign);
    ASSERT_TRUE(store->save());

    auto notes = context.fetch<NotesList>();
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 2);
    // The checks by index expect the notes in the order they were inserted, the readable one
    // first.
    const StoredAttributedText first = StoredAttributedText::fromData(notes->at(0).noteDescriptionAS.value());
    ASSERT_TRUE(first.isReadable());
    EXPECT_EQ(*first.text(), mixedText());
    const StoredAttributedText second = StoredAttributedText::fromData(notes->at(1).noteDescriptionAS.value());
    EXPECT_FALSE(second.isReadable());
    EXPECT_EQ(second.data(), *foreign.noteDescriptionAS);
}

} // namespace
} // namespace corvane
