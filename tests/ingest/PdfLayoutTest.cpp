#include "ingest/PdfLayout.h"

#include <gtest/gtest.h>

namespace corvane::pdf_layout_test {

PdfTextBlock block(const char* text, double size, bool bold = false)
{
    return makeTextBlock(
        QString::fromUtf8(text), bold ? QStringLiteral("Helvetica-Bold") : QStringLiteral("Helvetica"), size);
}

TEST(PdfLayoutTest, HeadingsAreScoredOnBoldSizeLengthAndCapitals)
{
    struct Case
    {
        const char* text;
        double size;
        bool bold;
        HeadingDecision expected;
    };
    // Body text is 10 points.
    const Case cases[] = {
        { "Introduction", 10, true, { true, 3 } },
        { "RESULTS AND DISCUSSION", 10, false, { true, 2 } },
        { "OK", 10, false, { false, 0 } },
        { "3.2.1 Sampling", 10, true, { true, 3 } },
        { "3.2.1 Sampling", 10, false, { false, 0 } },
        { "1. Introduction", 16, false, { true, 1 } },
        { "2024", 14, false, { true, 2 } },
        { "A plain sentence of body text that goes on.", 10, false, { false, 0 } },
        { "Introduction to a chapter heading that is fifty!!!", 16, true, { true, 1 } },
        { "Introduction to a chapter heading that is fifty!!!!", 16, true, { false, 0 } },
        { "研究方法", 14, true, { true, 2 } },
        { "研究方法", 10, true, { false, 0 } },
        { "这是一个非常长的中文标题用于测试是否会被识别为标题的情况吧", 16, true, { false, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HeadingDecision got = classifyHeading(block(c.text, c.size, c.bold), 10);
        EXPECT_EQ(got.isHeading, c.expected.isHeading);
        EXPECT_EQ(got.level, c.expected.level);
    }
}

TEST(PdfLayoutTest, TiedFontSizesResolveToTheSmallestEveryTime)
{
    EXPECT_EQ(mostFrequentFontSize({ 12, 10, 12, 10, 14 }), 10);
    EXPECT_EQ(mostFrequentFontSize({ 11, 11, 9 }), 11);
    EXPECT_EQ(mostFrequentFontSize({}), 0);
}

TEST(PdfLayoutTest, BlocksFollowLinesParagraphsAndFontChanges)
{
    struct Case
    {
        const char* name;
        QList<PdfTextRun> runs;
        QStringList texts;
    };
    const Case cases[] = {
        { "short fragment in another font joins the line",
            { { QStringLiteral("Total "), QStringLiteral("Helvetica"), 10 },
                { QStringLiteral("is "), QStringLiteral("Helvetica-Bold"), 10 },
                { QStringLiteral("due now"), QStringLiteral("Helvetica"), 10 } },
            { QStringLiteral("Total is due now") } },
        { "a paragraph break ends the block",
            { { QStringLiteral("First part\n\nSecond part"), QStringLiteral("Helvetica"), 10 } },
            { QStringLiteral("First part"), QStringLiteral("Second part") } },
        { "sizes within 1.25 points are one font",
            { { QStringLiteral("Body text "), QStringLiteral("Times"), 10 },
                { QStringLiteral("continues here"), QStringLiteral("Times"), 11.25 } },
            { QStringLiteral("Body text continues here") } },
        { "sizes 1.26 points apart are two",
            { { QStringLiteral("Body text "), QStringLiteral("Times"), 10 },
                { QStringLiteral("continues here"), QStringLiteral("Times"), 11.26 } },
            { QStringLiteral("Body text "), QStringLiteral("continues here") } },
        { "each line is a block", { { QStringLiteral("Line one\nLine two\n"), QStringLiteral("Times"), 10 } },
            { QStringLiteral("Line one"), QStringLiteral("Line two") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        for (const PdfTextBlock& b : buildTextBlocks(c.runs)) {
            texts.append(b.text);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(PdfLayoutTest, SectionsOpenCloseJoinAndDropByTheirHeadings)
{
    const QList<PdfPageText> pages {
        { { block("Body line one.", 10), block("Title", 16, true), block("Continued", 16, true),
              block("Text under it.", 10), block("Sub", 13, true), block("Deeper text.", 10),
              block("Back Up", 16, true), block("Huge", 51, true), block("Exact", 50, true), block("End text.", 10),
              block("More body.", 10), block("Body again.", 10) },
            {} },
        { {}, { QStringLiteral("scanned line") } },
        { {}, {} },
    };
    const QString expected = QStringLiteral("Body line one.\n\n"
                                            "# Title Continued\nText under it.\n\n"
                                            "## Sub\nDeeper text.\n\n"
                                            "# Back Up Exact\nEnd text.\nMore body.\nBody again.\n\n\n"
                                            "# \nscanned line\n\n");
    EXPECT_EQ(pdfPagesToMarkdown(pages).toStdString(), expected.toStdString());
    EXPECT_EQ(pdfPagesToMarkdown({}), QString());
}

TEST(PdfLayoutTest, ListItemsAreNormalizedAndCodeLeftAlone)
{
    EXPECT_EQ(normalizeListItems(QStringLiteral("• one\n  * two\n3) three\n4.   four\nplain")),
        QStringLiteral("- one\n- two\n3. three\n4. four\nplain"));
}

} // namespace corvane::pdf_layout_test
