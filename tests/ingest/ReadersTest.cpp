/*
 * Pins down how the readers for book archives, Word and Pages documents, CSV, source code and
 * plain text turn raw input into text. The tests feed literal input straight to functions and
 * mostly compare the complete result, so separators, trimming and order count as much as the
 * words. Damaged input is covered next to good input: depending on the reader it is refused,
 * skipped, or ends what is read. The tests share no state, and in the table-driven ones
 * SCOPED_TRACE names the row that failed.
 */
#include "ingest/OfficeDocuments.h"
#include "ingest/PagesDocument.h"
#include "ingest/SourceLanguage.h"
#include "ingest/TextFiles.h"
#include "ingest/ZipArchive.h"

#include <gtest/gtest.h>

namespace corvane::readers_test {

TEST(ReadersTest, BookLocationsResolveOnlyInsideTheArchive)
{
    struct Case
    {
        const char* from;
        const char* href;
        const char* expected;
    };
    // An href is taken relative to the folder of the file that names it, and an empty result means
    // refusal. From OEBPS/content.opf, "../images/a.png" climbs one level and lands on
    // images/a.png; a second ".." would climb above the archive root. Percent escapes must be
    // decoded before that check, or the "%2e%2e" row would pass as an ordinary folder name.
    const Case cases[] = {
        { "OEBPS/content.opf", "text/one.xhtml", "OEBPS/text/one.xhtml" },
        { "OEBPS/content.opf", "../images/a.png", "images/a.png" },
        { "OEBPS/content.opf", "../../etc/passwd", "" },
        { "OEBPS/content.opf", "/etc/passwd", "" },
        { "OEBPS/content.opf", "file:///etc/passwd", "" },
        { "OEBPS/content.opf", "text/one%20two.xhtml#frag", "OEBPS/text/one two.xhtml" },
        { "OEBPS/content.opf", "%2e%2e/%2e%2e/x", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(
            ZipArchive::resolve(QString::fromUtf8(c.from), QString::fromUtf8(c.href)), QString::fromUtf8(c.expected));
    }
    EXPECT_FALSE(ZipArchive::isSafeName(QStringLiteral("a/../../b")));
    EXPECT_FALSE(ZipArchive::isSafeName(QStringLiteral("C:/x")));
    // A backslash has to count here as well, since on Windows it separates folders just as a slash
    // does.
    EXPECT_FALSE(ZipArchive::isSafeName(QStringLiteral("a\\..\\b")));
    EXPECT_TRUE(ZipArchive::isSafeName(QStringLiteral("word/document.xml")));
}

TEST(ReadersTest, DocumentRunsOfOneParagraphStayOneLine)
{
    const QByteArray xml
        = R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:r><w:t xml:space="preserve">Hal</w:t></w:r><w:r><w:t>f &amp; half</w:t></w:r></w:p>
<w:p><w:r><w:t>Second</w:t></w:r></w:p></w:body></w:document>)";
    // Runs join with nothing between them, "Hal" and "f & half" giving "Half & half", because a
    // word may be split over two runs. Only a paragraph change gives a line break; the line breaks
    // between the XML elements themselves must not show up.
    Result<QString> text = docxBodyText(xml);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, QStringLiteral("Half & half\nSecond"));
    EXPECT_FALSE(docxBodyText(QByteArray("<w:document><w:p><w:t>cut")).ok()) << "a cut part is damage, not text";
}

TEST(ReadersTest, PagesRunsAreFilteredOfStyleNamesAndIdentifiers)
{
    struct Case
    {
        const char* run;
        bool kept;
    };
    // Length alone does not save a run: the 22 letters without a space are dropped, and so are
    // several short phrases that do contain spaces. The price row shows that digits and
    // punctuation do not rule out a real sentence.
    const Case cases[] = {
        { "Hello world, this is text", true },
        { "Hello", false },
        { "ArialMT:Bold", false },
        { "HelveticaNeue-Light", false },
        { "paragraphStyle-12", false },
        { "if a => b then c", false },
        { "abcdefghijklmnopqrstuv", false },
        { "Price: $100 in total now", true },
        { "Meeting Room 12", false },
        { "2024-03-01T10:00:00Z", false },
        { "see file.png for it", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        // Cleaning comes first, and the filter judges the cleaned text. A run counts as dropped
        // when either step rejects it, so the table does not tell which of the two did.
        const QString cleaned = cleanTextRun(QString::fromUtf8(c.run));
        EXPECT_EQ(!cleaned.isEmpty() && isDocumentTextRun(cleaned), c.kept);
    }
}

TEST(ReadersTest, PagesRunsKeepTheLettersOfEveryScriptAndEndAtMalformedBytes)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // The samples mix one-byte and two-byte letters, so a reader that took bytes above 0x7f for
    // the end of a run would break these sentences apart. The control bytes put around them below
    // must not reach the text.
    const QByteArray french = QStringLiteral("Le café des Ançiens ouvre à Genève le lundi matin.").toUtf8();
    const QByteArray german = QStringLiteral("Die Bürger grüßen den Bäcker früh am Morgen.").toUtf8();
    const QByteArray russian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.").toUtf8();
    const Case cases[] = {
        { "French", "\x1a" + french + '\0', QString::fromUtf8(french) },
        { "German", "\x12\x08" + german + "\x02", QString::fromUtf8(german) },
        { "Russian", "\x1a" + russian + '\0', QString::fromUtf8(russian) },
        { "quotes and a no-break space",
            QStringLiteral("\u00ab\u00a0Bonjour, dit-elle\u00a0\u00bb \u201cjust so\u201d").toUtf8(),
            QStringLiteral("\u00ab\u00a0Bonjour, dit-elle\u00a0\u00bb \u201cjust so\u201d") },
        // A byte no UTF-8 sequence starts with, a lone continuation, an overlong slash and a
        // surrogate each end the run: the two sides are runs of their own.
        { "invalid byte", "Der erste Satz steht hier\xffund der zweite Satz dort",
            QStringLiteral("Der erste Satz steht hier und der zweite Satz dort") },
        { "lone continuation", "Der erste Satz steht hier\x80und der zweite Satz dort",
            QStringLiteral("Der erste Satz steht hier und der zweite Satz dort") },
        { "overlong", "Der erste Satz steht hier\xc0\xafund der zweite Satz dort",
            QStringLiteral("Der erste Satz steht hier und der zweite Satz dort") },
        { "surrogate", "Der erste Satz steht hier\xed\xa0\x80und der zweite Satz dort",
            QStringLiteral("Der erste Satz steht hier und der zweite Satz dort") },
        { "cut at the end", "Der erste Satz steht hier\xc3", QStringLiteral("Der erste Satz steht hier") },
        // Five Cyrillic letters are a run of five, as five ASCII ones are, though they take ten bytes.
        { "short Cyrillic", "\x01" + QStringLiteral("\u0434\u043e\u043c\u0430 \u0434\u0430").toUtf8() + "\x01",
            QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two runs come back joined by one space, which is why the split sentences read "hier
        // und". Both sides are turned into std::string because GoogleTest prints that as text on a
        // mismatch.
        EXPECT_EQ(textRunsOf(c.bytes, 5).toStdString(), c.text.toStdString());
    }
}

TEST(ReadersTest, ObjectArchiveChunksResyncSkipDamageAndStopAtBadLengths)
{
    // "hello world" as a literal-only Snappy block.
    const QByteArray block = QByteArray("\x0b\x28", 2) + "hello world";
    // A chunk is a zero byte, a three-byte length with the lowest byte first, then the block. The
    // block here is 2 + 11 = 13 bytes, so the length fits the single char; a block of 256 bytes or
    // more would need the second byte too. The explicit sizes are required because a plain C
    // string would end at the first zero.
    const QByteArray chunk = QByteArray("\x00", 1) + char(block.size()) + QByteArray("\x00\x00", 2) + block;
    // The header is sound and announces 3 bytes, but those bytes are no Snappy block. The reader
    // can therefore step over them by the length and go on with the next chunk.
    const QByteArray damaged = QByteArray("\x00\x03\x00\x00\xff\xff\xff", 7);
    // Two stray bytes precede the chunk, so the reader has to search forward for a header. With
    // value_or a failed read shows up as an empty array in the comparison.
    EXPECT_EQ(inflateObjectArchive(QByteArray("\x07\x07", 2) + chunk, 1024).value_or(QByteArray()),
        QByteArray("hello world"));
    EXPECT_EQ(inflateObjectArchive(damaged + chunk, 1024).value_or(QByteArray()), QByteArray("hello world"));
    EXPECT_FALSE(inflateObjectArchive(chunk, 5).has_value()) << "the cap is checked before inflating";
    // Were the scan to go on past the empty header, the second chunk would add another "hello
    // world". What was read before it is kept.
    EXPECT_EQ(inflateObjectArchive(chunk + QByteArray("\x00\x00\x00\x00", 4) + chunk, 1024).value_or(QByteArray()),
        QByteArray("hello world"))
        << "a zero length ends the scan";
}

TEST(ReadersTest, CsvDelimitersQuotesAndColumnOrder)
{
    struct Case
    {
        const char* text;
        QChar delimiter;
    };
    // Delimiters inside quotes do not count: in "a,b";c only the semicolon is left. With no
    // candidate at all, as in "a b", the answer falls back to a comma.
    const Case cases[] = { { "name;age\nAda;3", u';' }, { "\"a,b\";c\n", u';' }, { "a\tb\n", u'\t' }, { "a b\n", u',' },
        { "\"x;y\",z", u',' } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(guessCsvDelimiter(QString::fromUtf8(c.text)), c.delimiter);
    }
    // The columns keep the order of the header, zeta before alpha, and are not sorted. A header
    // without a data row gives no text.
    EXPECT_EQ(csvToText(QStringLiteral("zeta,alpha\n1,2\n")), QStringLiteral("zeta: 1\nalpha: 2"));
    EXPECT_EQ(csvToText(QStringLiteral("only,header\n")), QString());
    EXPECT_EQ(readCsvRecords(QStringLiteral("a,\"b \"\"q\"\"\nc\"\n"), u',').front(),
        (QStringList { QStringLiteral("a"), QStringLiteral("b \"q\"\nc") }));
}

// A file's CSV is read as its bytes, in place: quotes, doubled quotes, line ends of either kind and
// letters of any length come out as the text would give them, and a field longer than the cap is cut
// where a letter starts, never inside one.
TEST(ReadersTest, CsvBytesGiveTheRowsTheirTextGivesAndACutFieldEndsOnAWholeLetter)
{
    struct Case
    {
        const char* csv;
        const char* rows;
    };
    // Empty fields are left out, a blank line separates rows, and a value beyond the header is
    // labelled by its position, hence "Column 3". The literal is split after \xBF because the "c"
    // of "city" is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        { "name,note\r\nAda,\"says \"\"hi\"\"\"\r\n", "name: Ada\nnote: says \"hi\"" },
        { "\xEF\xBB\xBF"
          "city;r\xC3\xA9gion\nL\xC3\xA9on; Castilla \n",
            "city: L\u00e9on\nr\u00e9gion: Castilla" },
        { "a,b\n\"x\ny\",\n,2\n", "a: x\ny\n\nb: 2" },
        { "a,b\n1,2,3", "a: 1\nb: 2\nColumn 3: 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        EXPECT_EQ(csvToText(QByteArray(c.csv)), QString::fromUtf8(c.rows));
    }

    TextCap limit { 20 };
    // The field holds 1000 euro signs of 3 bytes each, far beyond the cap of 20. A cut inside one
    // of them would decode to the replacement character, which the last check looks for.
    const QByteArray longField = "notes\n\"" + QByteArray("\xE2\x82\xAC").repeated(1000) + "\"\n";
    const QString cut = csvToText(longField, &limit);
    EXPECT_TRUE(limit.reached);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("notes: \u20ac\u20ac"))) << cut.toStdString();
    EXPECT_LE(cut.size(), 21);
    EXPECT_FALSE(cut.contains(QChar::ReplacementCharacter)) << "no letter is cut in half";
}

TEST(ReadersTest, SourceLanguagesByExactExtension)
{
    struct Case
    {
        const char* path;
        const char* language;
    };
    // Only the part after the last dot decides, in any letter case, so main.py.txt is not Python.
    // Extensions match as a whole: "markdown" is known here while "md" is not.
    const Case cases[] = { { "/src/Main.PY", "python" }, { "/src/main.py.txt", "" },
        { "/docs/guide.markdown", "markdown" }, { "/docs/guide.md", "" }, { "/a/App.SWIFT", "swift" },
        { "/a/main.kt", "" }, { "/a/x.perl", "perl" }, { "/a/README", "" }, { "/a/trailing.", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<SourceLanguage> language = detectSourceLanguage(QString::fromUtf8(c.path));
        EXPECT_EQ(language ? language->name : QString(), QString::fromUtf8(c.language));
    }
    // A language can be recognised and still have no separators, so callers must check the
    // optional before using it.
    EXPECT_FALSE(detectSourceLanguage(QStringLiteral("x.perl"))->separators.has_value());
    EXPECT_EQ(detectSourceLanguage(QStringLiteral("x.c"))->separators,
        detectSourceLanguage(QStringLiteral("x.cpp"))->separators);
    EXPECT_EQ(detectSourceLanguage(QStringLiteral("x.py"))->separators->back(), QString());
}

TEST(ReadersTest, TextFilesMustBeUtf8)
{
    // 0xe9 is é in Latin-1 but opens a three-byte sequence in UTF-8, and nothing follows it. Such
    // bytes are refused instead of being guessed at.
    EXPECT_FALSE(decodeUtf8(QByteArray("caf\xe9")).ok());
    // The byte order mark is dropped. The literal is split because c, a and f are all hex digits
    // and would extend the \xbf escape.
    EXPECT_EQ(decodeUtf8(QByteArray("\xef\xbb\xbf"
                                    "caf\xc3\xa9"))
                  .valueOr({}),
        QStringLiteral("café"));
}

} // namespace corvane::readers_test
