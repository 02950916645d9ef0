/*
 * Checks the path from a raw model reply to a finished .pptx: decoding the reply into slides,
 * tidying or rejecting each slide, and writing the deck. The decoding and tidying tests call
 * decodeSlides and validateSlide on short literals, while the file tests write into a temporary
 * folder and read the result back. The prompt that asks for slides is tested too, and its own
 * worked example goes through decodeSlides, so a change to the taught format that the decoder
 * can't read shows up here.
 */
#include "ai/engine/Presentation.h"

#include "ingest/OfficeDocuments.h"
#include "ingest/ZipArchive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::presentation;

TEST(PresentationSlides, BothKeySpellingsAndBodiesAsListsDecode)
{
    // The array sits between a line of prose and a code fence, so decoding has to locate the JSON
    // instead of parsing the whole reply. A body given as a list becomes one string joined by
    // newlines: A and B end up on two lines.
    const Result<QList<Slide>> slides = decodeSlides(
        QStringLiteral("Here are your slides:\n```json\n[{\"title\":\"Intro\",\"type\":\"Text\",\"body\":\"Hello\"},"
                       "{\"Title\":\"Plan\",\"Type\":\"Bullets\",\"Body\":[\"A\",\"B\"]}]\n```"));
    ASSERT_TRUE(slides) << slides.error().describe().toStdString();
    ASSERT_EQ(slides.value().size(), 2);
    EXPECT_EQ(slides.value()[0], (Slide { QStringLiteral("Intro"), QStringLiteral("Text"), QStringLiteral("Hello") }));
    EXPECT_EQ(slides.value()[1], (Slide { QStringLiteral("Plan"), QStringLiteral("Bullets"), QStringLiteral("A\nB") }));
}

TEST(PresentationSlides, MalformedSlidesFailWithAReadableError)
{
    const Result<QList<Slide>> numberBody = decodeSlides(QStringLiteral(R"([{"title":"T","type":"Text","body":42}])"));
    ASSERT_FALSE(numberBody);
    EXPECT_EQ(numberBody.error().message(), QStringLiteral("Expected to decode String or [String]"));
    // A missing title key fails the whole decode, whereas a title of blanks decodes and is
    // rejected later by validateSlide.
    EXPECT_FALSE(decodeSlides(QStringLiteral(R"([{"type":"Text","body":"x"}])")));
    EXPECT_FALSE(decodeSlides(QStringLiteral("no json at all")));
}

TEST(PresentationSlides, CheckingRemovesListNumberingButKeepsNumbersOfTheText)
{
    struct Case
    {
        QString body;
        QString expected;
    };
    // Only a number with a dot and a space at the start of a line counts as list numbering. "3
    // reasons" has no dot, and "12.5" stands inside the line, so both keep their digits. The last
    // case covers doubled quotes, which collapse to single ones.
    const Case cases[] = {
        { QStringLiteral("1. First\n2. Second"), QStringLiteral("First\nSecond") },
        { QStringLiteral("The company was founded in 1998"), QStringLiteral("The company was founded in 1998") },
        { QStringLiteral("3 reasons to switch"), QStringLiteral("3 reasons to switch") },
        { QStringLiteral("Growth of 12.5"), QStringLiteral("Growth of 12.5") },
        { QStringLiteral("He said \"\"yes\"\""), QStringLiteral("He said \"yes\"") },
    };
    for (const Case& c : cases) {
        const std::optional<Slide> checked = validateSlide({ QStringLiteral("T"), QStringLiteral("Bullets"), c.body });
        ASSERT_TRUE(checked);
        EXPECT_EQ(checked->body, c.expected) << c.body.toStdString();
    }
    EXPECT_FALSE(validateSlide({ QStringLiteral("   "), QStringLiteral("Text"), QStringLiteral("body") }));
    // A long title is cut, not rejected: 150 characters become 100. The empty body does not
    // disqualify the slide.
    EXPECT_EQ(validateSlide({ QString(150, u'x'), QStringLiteral("Text"), {} })->title.size(), 100);
}

TEST(PresentationFile, TheWrittenPresentationReadsBackSlideBySlide)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deck.pptx"));
    // The middle slide has a blank title and is dropped without failing the call. The deck title
    // gets a slide of its own, so the text read back shows three: the title, "Why <now>" and
    // "Thanks".
    const Result<int> count = createPresentation(
        QStringLiteral(R"([{"title":"Why <now>","type":"Bullets","body":["1. Costs & time","2. Founded in 1998"]},)"
                       R"({"title":"   ","type":"Text","body":"dropped"},)"
                       R"({"Title":"Thanks","Type":"Text","Body":"Questions?"}])"),
        QStringLiteral("Quarterly plan"), path);
    ASSERT_TRUE(count) << count.error().describe().toStdString();
    EXPECT_EQ(count.value(), 3);
    // No file with the .part suffix may remain beside the deck after a successful write.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    Result<ZipArchive> archive = ZipArchive::open(path);
    ASSERT_TRUE(archive);
    const Result<QString> text = pptxText(archive.value());
    ASSERT_TRUE(text) << text.error().describe().toStdString();
    // The angle brackets and the ampersand have to be escaped in the slide XML and come back
    // unchanged here. A blank line separates slides.
    EXPECT_EQ(text.value().trimmed(),
        QStringLiteral("Quarterly plan\n\nWhy <now>\nCosts & time\nFounded in 1998\n\nThanks\nQuestions?"));
    for (const char* part : { "[Content_Types].xml", "ppt/presentation.xml", "ppt/slideMasters/slideMaster1.xml",
             "ppt/slideLayouts/slideLayout1.xml", "ppt/theme/theme1.xml" }) {
        EXPECT_TRUE(archive.value().read(QString::fromLatin1(part))) << part;
    }
}

TEST(PresentationFile, NoValidSlideWritesNoFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deck.pptx"));
    // A deck title alone is not enough: with its one slide rejected, the call reports NoSlides and
    // leaves nothing at the path.
    const Result<void> written
        = writePptx(path, QStringLiteral("T"), { { QStringLiteral(" "), QStringLiteral("Text"), {} } });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), NoSlides);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PresentationSlides, TheGeneratorsPromptEndsWithTheAskForTheTitle)
{
    struct Case
    {
        QString title;
        QString language;
        QString ending;
    };
    const Case cases[] = {
        { QStringLiteral("Orion launch"), QStringLiteral("French"),
            QStringLiteral("for the topic \"Orion launch\"\nOutput (Write it in French.):") },
        // Nothing is added for an empty language, and the title goes in as typed.
        { QStringLiteral("A \"quoted\"\ntitle"), QString(),
            QStringLiteral("for the topic \"A \"quoted\"\ntitle\"\nOutput ():") },
        { QString(), QString(), QStringLiteral("for the topic \"\"\nOutput ():") },
    };
    for (const Case& c : cases) {
        const QString prompt = generatorPrompt(c.title, c.language);
        EXPECT_TRUE(prompt.endsWith(c.ending)) << prompt.right(80).toStdString();
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("Ask: Create a presentation content for the topic \"Particulate "
                                                     "Matter Air Pollution and  Health Risks\".")));
    }
    // The worked example is the same text whatever is asked.
    const QString example = generatorPrompt(QString(), QString()).chopped(QStringLiteral("\"\nOutput ():").size());
    // The chop removes the closing quote and the output line, leaving all the text before the
    // title. The size is in UTF-8 bytes, so a non-ASCII character counts more than once, and an
    // edit to the example must update both numbers.
    EXPECT_EQ(example.toUtf8().size(), 3100);
    EXPECT_EQ(example.count(u'\n'), 22);
}

// The slides come back written as the prompt's example teaches: "$$" for quotes, one point per
// line inside a body.
TEST(PresentationSlides, TheGeneratorsOwnExampleDecodesToItsSlides)
{
    const QString prompt = generatorPrompt(QStringLiteral("T"), QString());
    // The example's answer is headed "Output:", while the closing request has "Output ():", so
    // this search can't land on the latter. The slice ends before the next "Ask:" line, where the
    // real request begins.
    const qsizetype start = prompt.indexOf(QStringLiteral("Output:"));
    const qsizetype end = prompt.indexOf(QStringLiteral("\nAsk:"), start);
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    const Result<QList<Slide>> slides = decodeSlides(prompt.mid(start, end - start));
    ASSERT_TRUE(slides) << slides.error().describe().toStdString();
    ASSERT_EQ(slides.value().size(), 10);
    EXPECT_EQ(slides.value()[0].title, QStringLiteral("What is Particulate Matter?"));
    EXPECT_EQ(slides.value()[2].type, QStringLiteral("Points"));
    EXPECT_EQ(slides.value()[2].body,
        QStringLiteral("Weather patterns\nWind\nStability (vertical movement of air)\nTurbulence\nPrecipitation\n"
                       "Topography\nSmokestack height and temperature of gases"));
    EXPECT_TRUE(slides.value()[1].body.contains(QStringLiteral("\u201Ccriteria pollutants\u201D")));
    EXPECT_EQ(slides.value()[9].title, QStringLiteral("Any questions?"));

    // Quotes and backslashes inside a "$$" text stay text.
    const Result<QList<Slide>> quoted
        = decodeSlides(QStringLiteral("[{$$Title$$: $$Say \"hi\"$$,$$Body$$: $$C:\\temp\ttab$$,$$Type$$: $$Text$$}]"));
    ASSERT_TRUE(quoted) << quoted.error().describe().toStdString();
    EXPECT_EQ(quoted.value()[0].title, QStringLiteral("Say \"hi\""));
    EXPECT_EQ(quoted.value()[0].body, QStringLiteral("C:\\temp\ttab"));
}
