#include "ingest/PdfSectionTree.h"

#include "platform/desktop/TextRecognition.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/") + name;
}

TEST(PdfSectionsTest, RecognisedParagraphsBuildTheSectionTree)
{
    PdfSectionTree tree;
    QList<PdfSectionPtr> stack;
    tree.processOCRParagraph(QStringLiteral("This is a sentence."), 0, stack);
    tree.processOCRParagraph(QStringLiteral("And another one."), 0, stack);
    ASSERT_EQ(stack.size(), 1);
    EXPECT_EQ(stack[0]->title, QStringLiteral("Introduction"));
    EXPECT_EQ(stack[0]->content, QStringLiteral("This is a sentence.\n\nAnd another one.\n\n"));
    EXPECT_EQ(stack[0]->pageNumber, 1);

    const struct
    {
        const char* paragraph;
        bool heading;
        int level;
    } cases[] = {
        { "RESULTS:", true, 1 },
        { "2.1 Design", true, 2 },
        { "3.2.1 Field work", true, 3 },
        { "Summary:", true, 1 },
        { "THIS LINE HAS TEN WORDS IN CAPITALS AND NO STOP", false, 0 },
        { "This is a sentence.", false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paragraph);
        PdfSectionTree fresh;
        QList<PdfSectionPtr> open { std::make_shared<PdfDocumentSection>() };
        open[0]->title = QStringLiteral("Document");
        fresh.processOCRParagraph(QString::fromUtf8(c.paragraph), 2, open);
        EXPECT_EQ(open.size(), c.heading ? 2 : 1);
        if (c.heading) {
            EXPECT_EQ(open.last()->level, c.level);
            EXPECT_EQ(open.last()->pageNumber, 3);
            EXPECT_EQ(open[0]->subsections.size(), 1);
        }
    }

    // A heading closes open sections of its level and deeper, and text goes to the newest section.
    tree.processOCRParagraph(QStringLiteral("1.1 Scope"), 1, stack);
    tree.processOCRParagraph(QStringLiteral("1.2 Limits"), 1, stack);
    tree.processOCRParagraph(QStringLiteral("Some limits apply."), 1, stack);
    ASSERT_EQ(stack.size(), 2);
    EXPECT_EQ(stack[0]->subsections.size(), 2);
    EXPECT_EQ(stack[1]->title, QStringLiteral("1.2 Limits"));
    EXPECT_EQ(stack[1]->content, QStringLiteral("Some limits apply.\n\n"));
    EXPECT_EQ(stack[1]->sequenceNumber, 2);
    EXPECT_EQ(tree.sequenceCounter(), 3);
}

TEST(PdfSectionsTest, SectionsArePlacedUnderTheFirstLowerLevelOnTheWayDown)
{
    auto section = [](int level, const char* title) {
        auto s = std::make_shared<PdfDocumentSection>();
        s->level = level;
        s->title = QString::fromUtf8(title);
        return s;
    };
    QList<PdfSectionPtr> top;
    PdfSectionTree::addSectionToHierarchy(section(2, "first"), top);
    PdfSectionTree::addSectionToHierarchy(section(2, "second"), top);
    EXPECT_EQ(top.size(), 2);

    QList<PdfSectionPtr> tree { section(1, "chapter") };
    PdfSectionTree::addSectionToHierarchy(section(2, "part"), tree);
    PdfSectionTree::addSectionToHierarchy(section(3, "detail"), tree);
    PdfSectionTree::addSectionToHierarchy(section(1, "next chapter"), tree);
    // The walk stops at the first last section of a lower level: "detail" joins the chapter.
    ASSERT_EQ(tree.size(), 2);
    ASSERT_EQ(tree[0]->subsections.size(), 2);
    EXPECT_EQ(tree[0]->subsections[1]->title, QStringLiteral("detail"));

    QList<PdfSectionPtr> deeper { section(3, "high") };
    deeper[0]->subsections.append(section(1, "low"));
    PdfSectionTree::addSectionToHierarchy(section(2, "middle"), deeper);
    EXPECT_EQ(deeper[0]->subsections[0]->subsections.size(), 1);
}

TEST(PdfSectionsTest, WholeDocumentTextReadsScannedPagesAndGivesUpOnARecognitionFailure)
{
    const QString text = processPDFDocOLD(fixture(QStringLiteral("report.pdf")), nullptr);
    EXPECT_TRUE(text.contains(QStringLiteral("Annual Report"))) << text.toStdString();

    ScriptedRecognizer reads([](const QImage&) {
        return RecognizedText { { QStringLiteral("Scanned Invoice"), QStringLiteral("Total due") }, {} };
    });
    EXPECT_EQ(processPDFDocOLD(fixture(QStringLiteral("scanned.pdf")), &reads, 72),
        QStringLiteral("Scanned Invoice\nTotal due\n"));
    ScriptedRecognizer fails([](const QImage&) { return RecognizedText { {}, QStringLiteral("engine gone") }; });
    EXPECT_EQ(processPDFDocOLD(fixture(QStringLiteral("scanned.pdf")), &fails, 72), QString());
    EXPECT_EQ(processPDFDocOLD(fixture(QStringLiteral("missing.pdf")), &reads), QString());
}

} // namespace
} // namespace corvane
