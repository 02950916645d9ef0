// The program's PDF layout read back with Poppler: pages, labels clear of the text, the text in
// order, page size and document information.
#include "platform/desktop/LetterPdfWriter.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct Word
{
    QString text;
    QRectF box;
};

std::vector<std::vector<Word>> wordsByPage(const QByteArray& pdf)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    EXPECT_TRUE(document);
    std::vector<std::vector<Word>> pages;
    for (int i = 0; document && i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        std::vector<Word> words;
        for (const std::unique_ptr<Poppler::TextBox>& box : page->textList()) {
            words.push_back({ box->text(), box->boundingBox() });
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

/// Numbered lines, one paragraph each, so every line can be found on the pages.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("Line%1 of the report").arg(i, 3, 10, QLatin1Char('0'));
    }
    return lines.join(QStringLiteral("\n\n"));
}

TEST(PdfDocumentWriterTest, AnEmptyTextGivesOneLetterPageWithOnlyItsLabel)
{
    const Result<QByteArray> pdf = LetterPdfWriter().markdownPdf(QString());
    ASSERT_TRUE(pdf.ok());
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 1);
    EXPECT_EQ(document->page(0)->pageSizeF(), QSizeF(612, 792));
    EXPECT_EQ(document->page(0)->text(QRectF()).trimmed(), u"Page 1");
    EXPECT_EQ(document->info(QStringLiteral("Creator")), u"PDF Creator");
    EXPECT_EQ(document->info(QStringLiteral("Title")), u"My PDF");
    EXPECT_TRUE(document->metadata().contains(QStringLiteral("Your Name")));
}

TEST(PdfDocumentWriterTest, ThreePagesCarryTheirLabelsAboveTheTextAndEveryLineOnceInOrder)
{
    // As many lines as make three pages.
    int count = 40;
    QByteArray pdf;
    for (; count < 400; count += 10) {
        Result<QByteArray> made = LetterPdfWriter().markdownPdf(numberedLines(count));
        ASSERT_TRUE(made.ok());
        pdf = *made;
        if (Poppler::Document::loadFromData(pdf)->numPages() == 3) {
            break;
        }
    }
    const std::vector<std::vector<Word>> pages = wordsByPage(pdf);
    ASSERT_EQ(pages.size(), 3u);
    QStringList seen;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const std::vector<Word>& words = pages[p];
        ASSERT_GE(words.size(), 2u);
        // The label comes first: "Page" and the page's number, centred near the top.
        EXPECT_EQ(words[0].text, u"Page");
        EXPECT_EQ(words[1].text, QString::number(p + 1));
        const double labelBottom = std::max(words[0].box.bottom(), words[1].box.bottom());
        const double labelCentre = (words[0].box.left() + words[1].box.right()) / 2;
        EXPECT_NEAR(labelCentre, 306, 2);
        EXPECT_NEAR(words[0].box.top(), 15, 3);
        for (size_t w = 2; w < words.size(); ++w) {
            EXPECT_GT(words[w].box.top(), labelBottom) << "text under the label: " << words[w].text.toStdString();
            EXPECT_GE(words[w].box.left(), 10 - 0.5);
            EXPECT_LE(words[w].box.right(), 602 + 0.5);
            EXPECT_LE(words[w].box.bottom(), 782 + 0.5);
            if (words[w].text.startsWith(QStringLiteral("Line"))) {
                seen << words[w].text;
            }
        }
    }
    QStringList expected;
    for (int i = 1; i <= count; ++i) {
        expected << QStringLiteral("Line%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(seen, expected);
}

TEST(PdfDocumentWriterTest, MarkdownIsRenderedAndRawHtmlStaysText)
{
    const Result<QByteArray> pdf = LetterPdfWriter().markdownPdf(QStringLiteral("# Title\n\nBody <b>text</b> here"));
    ASSERT_TRUE(pdf.ok());
    const std::vector<std::vector<Word>> pages = wordsByPage(*pdf);
    ASSERT_EQ(pages.size(), 1u);
    QStringList words;
    double titleHeight = 0;
    double bodyHeight = 0;
    for (const Word& word : pages[0]) {
        words << word.text;
        titleHeight = word.text == u"Title" ? word.box.height() : titleHeight;
        bodyHeight = word.text == u"Body" ? word.box.height() : bodyHeight;
    }
    EXPECT_FALSE(words.contains(QStringLiteral("#")));
    EXPECT_TRUE(words.join(u' ').contains(QStringLiteral("<b>text</b>"))) << words.join(u' ').toStdString();
    EXPECT_GT(titleHeight, bodyHeight) << "a heading keeps its larger font";
}

TEST(PdfDocumentWriterTest, WorkersLayOutTheSameDocumentAsTheGuiThread)
{
    const QString markdown = QStringLiteral("# Title\n\n") + numberedLines(60);
    const LetterPdfWriter writer;
    const Result<QByteArray> here = writer.markdownPdf(markdown);
    ASSERT_TRUE(here.ok());
    const std::vector<std::vector<Word>> expected = wordsByPage(*here);
    ASSERT_GE(expected.size(), 2u);
    // Several at once, as exports started back to back run.
    std::vector<QFuture<Result<QByteArray>>> running;
    for (int i = 0; i < 3; ++i) {
        running.push_back(QtConcurrent::run([&writer, markdown] { return writer.markdownPdf(markdown); }));
    }
    for (QFuture<Result<QByteArray>>& future : running) {
        const Result<QByteArray> there = future.result();
        ASSERT_TRUE(there.ok());
        const std::vector<std::vector<Word>> pages = wordsByPage(*there);
        ASSERT_EQ(pages.size(), expected.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            ASSERT_EQ(pages[p].size(), expected[p].size()) << "page " << p + 1;
            for (size_t w = 0; w < pages[p].size(); ++w) {
                EXPECT_EQ(pages[p][w].text, expected[p][w].text);
                EXPECT_NEAR(pages[p][w].box.top(), expected[p][w].box.top(), 0.5);
            }
        }
    }
}

TEST(PdfDocumentWriterTest, WriteTextAsPdfReplacesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.pdf"));
    EXPECT_TRUE(writeTextAsPdf(QStringLiteral("# Notes"), path));
    const QByteArray first = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(first.startsWith("%PDF"));
    EXPECT_FALSE(writeTextAsPdf(QStringLiteral("# Other"), path));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first);
}

} // namespace
} // namespace corvane
