#include "testing/ViewChecks.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/render/ReplyDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::ui;

namespace {

std::shared_ptr<QTextDocument> firstText(const QString& markdown)
{
    ReplyTheme theme;
    for (const ReplyBlock& block : buildReplyBlocks(markdown, theme)) {
        if (block.document) {
            return block.document;
        }
    }
    return nullptr;
}

/// The height a document of this text has at this width, laid out from scratch.
int freshHeight(const QString& markdown, int width)
{
    const std::shared_ptr<QTextDocument> document = firstText(markdown);
    document->setTextWidth(width);
    return static_cast<int>(std::ceil(document->size().height())) + 2;
}

/// Marks a block of the shown text, to tell a kept block from a replaced one.
struct Mark : QTextBlockUserData
{
    explicit Mark(int n)
        : number(n)
    { }
    int number;
};

struct Growth
{
    const char* name;
    const char* before;
    const char* after;
    /// Blocks of the old text that must survive the update untouched.
    int keptBlocks;
};

const Growth growths[] = {
    { "a paragraph grows", "One two", "One two three four", 0 },
    { "a new paragraph follows", "First paragraph.\n\nSecond", "First paragraph.\n\nSecond paragraph goes on", 1 },
    { "an ordered list gains items", "Intro.\n\n1. one\n2. two", "Intro.\n\n1. one\n2. two\n3. three\n4. four", 1 },
    { "a bullet list gains a nested list", "Intro.\n\n- one\n- two",
        "Intro.\n\n- one\n- two\n  - inner\n  - more\n- three", 1 },
    { "a list is followed by a paragraph", "Intro.\n\n- one\n- two", "Intro.\n\n- one\n- two\n\nAfter the list.", 1 },
    { "a table gains rows", "Intro.\n\n| a | b |\n|---|---|\n| 1 | 2 |",
        "Intro.\n\n| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n\nAfter.", 1 },
    { "a paragraph turns into a heading", "Intro.\n\nTitle", "Intro.\n\nTitle\n---\n\nBody **bold** text", 1 },
    { "emphasis closes", "Intro.\n\nSome **bold", "Intro.\n\nSome **bold** words", 1 },
    { "a quote grows", "Intro.\n\n> quoted", "Intro.\n\n> quoted words\n> and more", 1 },
    { "the first line becomes a heading", "Title", "# Title\n\nBody", 0 },
    { "an early word changes", "Alpha.\n\nBeta.\n\nGamma.", "Alpha.\n\nDelta.\n\nGamma.", 1 },
    { "the text shrinks", "Alpha.\n\nBeta.\n\nGamma.", "Alpha.\n\nBeta.", 2 },
    // The rule is an empty block, which the text after it takes the place of: it must read as a rule still.
    { "a rule is followed by a quote", "Intro.\n\n---\n\nOne", "Intro.\n\n---\n\n> One two", 1 },
};

} // namespace

class ReplyDocumentUpdateTest : public ::testing::TestWithParam<Growth>
{
};

TEST_P(ReplyDocumentUpdateTest, TheShownTextReadsAsAFreshOneAndKeepsItsUnchangedBlocks)
{
    const Growth& growth = GetParam();
    const std::shared_ptr<QTextDocument> shown = firstText(QString::fromUtf8(growth.before));
    const std::shared_ptr<QTextDocument> fresh = firstText(QString::fromUtf8(growth.after));
    ASSERT_TRUE(shown && fresh);
    int number = 0;
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        block.setUserData(new Mark(number++));
    }

    const ReplyDocumentUpdate outcome = updateReplyDocument(*shown, *fresh);

    if (growth.keptBlocks == 0) {
        // Nothing is kept: the caller shows the new text instead.
        EXPECT_EQ(outcome, ReplyDocumentUpdate::unrelated);
        return;
    }
    EXPECT_EQ(outcome, ReplyDocumentUpdate::updatedInPlace);
    // The same as the text built from scratch, formats, lists and tables included.
    EXPECT_EQ(shown->toHtml().toStdString(), firstText(QString::fromUtf8(growth.after))->toHtml().toStdString());
    EXPECT_EQ(shown->blockCount(), fresh->blockCount());
    for (int i = 0; i < growth.keptBlocks; ++i) {
        const auto* mark = static_cast<const Mark*>(shown->findBlockByNumber(i).userData());
        ASSERT_NE(mark, nullptr) << "block " << i << " was replaced";
        EXPECT_EQ(mark->number, i);
    }
    EXPECT_EQ(updateReplyDocument(*shown, *fresh), ReplyDocumentUpdate::unchanged);
}

INSTANTIATE_TEST_SUITE_P(
    Growths, ReplyDocumentUpdateTest, ::testing::ValuesIn(growths), [](const ::testing::TestParamInfo<Growth>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(AutoHeightTextViewTest, HeightsAtEveryWidthMatchAFreshLayoutAfterWidthChangesAndEdits)
{
    const QString before = QStringLiteral(
        "A first paragraph with enough words to wrap over a few lines when the view is narrow enough.\n\n"
        "- an item\n- another item with more words than fit\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nThe end");
    const QString after = before
        + QStringLiteral(" grows by a good many more words, and then another paragraph.\n\n"
                         "1. one\n2. two\n3. three");
    AutoHeightTextView view;
    view.setSharedDocument(firstText(before));
    view.resize(500, 100);
    view.show();
    QApplication::processEvents();
    const int shownWidth = view.viewport()->width();

    for (const int width : { shownWidth, 180, 320, 900 }) {
        SCOPED_TRACE(width);
        EXPECT_EQ(view.heightForWidth(width), freshHeight(before, width));
    }
    // Measuring other widths leaves the text laid out at the view's own width.
    EXPECT_EQ(qRound(view.document()->textWidth()), shownWidth);
    EXPECT_EQ(view.height(), freshHeight(before, shownWidth));

    // The text grows in place: every width is measured again.
    ASSERT_EQ(updateReplyDocument(*view.document(), *firstText(after)), ReplyDocumentUpdate::updatedInPlace);
    view.fitHeight();
    for (const int width : { 320, shownWidth, 180, 900 }) {
        SCOPED_TRACE(width);
        EXPECT_EQ(view.heightForWidth(width), freshHeight(after, width));
    }
    EXPECT_EQ(view.height(), freshHeight(after, shownWidth));

    // A new width for the view itself.
    view.resize(260, view.height());
    QApplication::processEvents();
    const int narrow = view.viewport()->width();
    EXPECT_EQ(view.height(), freshHeight(after, narrow));
    EXPECT_EQ(view.heightForWidth(narrow), freshHeight(after, narrow));
    EXPECT_EQ(view.heightForWidth(shownWidth), freshHeight(after, shownWidth));

    // Another document of the same revision is measured, not taken from the old one's answers.
    const std::shared_ptr<QTextDocument> other = firstText(QStringLiteral("Short"));
    view.setSharedDocument(other);
    EXPECT_EQ(view.heightForWidth(narrow), freshHeight(QStringLiteral("Short"), narrow));
}

namespace growing_reply_test {

/// Replies that exercise every place a reply may be cut and parsed again from, and the places it
/// must not be: lists whose items are apart, fences with blank lines and margin lines inside,
/// tables, quotes, headings under a line of dashes.
const char* const replies[] = {
    "# Title\n\nA first paragraph with **bold\nover two lines** and a [link](https://example.com).\n\n"
    "Second paragraph.\n\n- tight one\n- tight two\n\nAfter the list.\n\n1. loose one\n\n2. loose two\n\n"
    "3. loose three\n\nSetext heading\n--------------\n\nBody text.\n\n---\n\n> quoted\n> more\n\nAfter the quote.",
    "Intro.\n\n```python\ndef f():\n\n    return 1\n\nprint(f())\n```\n\nAfter the code.\n\n~~~\nplain\n\nat the "
    "margin\n~~~\n\n````md\n```\ninner fence\n```\n\nstill code\n````\n\nThe end.",
    "Steps:\n\n1. first step\n\n   ```sh\n   make\n\n   make install\n   ```\n\n2. second step\n\n- a\n  - nested\n\n"
    "  continued item\n\n- b\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nAfter the table.\n\n7) seven\n8) eight\n\n"
    "*not a list*\n\n**bold start** of a paragraph\n\n+plus word\n\n2024 was a year.\n\nDone.",
};

/// The list items a reader sees in a document, each with the marker drawn before it.
std::vector<std::string> shownItems(const QTextDocument& document)
{
    std::vector<std::string> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList(); list && block.isVisible()) {
            items.push_back(QString(list->itemText(block) + u' ' + block.text()).trimmed().toStdString());
        }
    }
    return items;
}

/// Two builds read alike: the same blocks, the same code, documents that give the same HTML.
void expectSame(const QList<ReplyBlock>& growing, const QList<ReplyBlock>& fresh, const QString& text)
{
    ASSERT_EQ(growing.size(), fresh.size()) << text.toStdString();
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        ASSERT_EQ(growing[i].isCode, fresh[i].isCode) << "block " << i << " of\n" << text.toStdString();
        if (fresh[i].isCode) {
            EXPECT_EQ(growing[i].code, fresh[i].code) << "block " << i << " of\n" << text.toStdString();
            EXPECT_EQ(growing[i].language, fresh[i].language);
        } else {
            ASSERT_EQ(growing[i].document->toHtml().toStdString(), fresh[i].document->toHtml().toStdString())
                << "block " << i << " of\n"
                << text.toStdString();
            ASSERT_EQ(shownItems(*growing[i].document), shownItems(*fresh[i].document)) << "block " << i << " of\n"
                                                                                        << text.toStdString();
        }
    }
}

class GrowingReplyTest : public ::testing::TestWithParam<int>
{
};

TEST_P(GrowingReplyTest, EveryStepReadsAsTheTextBuiltWholeAndTheOpenDocumentIsKept)
{
    const int step = GetParam();
    ReplyTheme theme;
    for (const char* reply : replies) {
        const QString full = QString::fromUtf8(reply);
        GrowingReply growing(theme);
        // Steps that kept what was built before: blocks before the first changed one, or the
        // document the reply ended in, changed in place.
        int resumed = 0;
        for (qsizetype length = 1; length <= full.size(); length = std::min(length + step, full.size())) {
            const QString text = full.first(length);
            const QList<ReplyBlock> before = growing.blocks();
            const qsizetype first = growing.update(text);
            expectSame(growing.blocks(), buildReplyBlocks(text, theme), text);
            if (HasFatalFailure()) {
                return;
            }
            ASSERT_LE(first, growing.blocks().size());
            const bool inPlace = first < before.size() && first < growing.blocks().size() && before[first].document
                && growing.blocks()[first].document == before[first].document;
            resumed += first > 0 || inPlace ? 1 : 0;
            if (length == full.size()) {
                break;
            }
        }
        EXPECT_GT(resumed, full.size() / step / 2) << reply;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, GrowingReplyTest, ::testing::Values(1, 5, 23));

TEST(GrowingReplyChangesTest, AnEarlierChangeOrAShorterTextIsBuiltAgainFromBeforeIt)
{
    ReplyTheme theme;
    GrowingReply growing(theme);
    const QString first = QStringLiteral("Alpha.\n\nBeta.\n\n```\ncode\n```\n\nGamma.\n\nDelta.");
    growing.update(first);
    // Held, so a document built again cannot take the first one's address.
    const auto firstDocument = growing.blocks().first().document;
    for (const QString& next : { QStringLiteral("Alpha.\n\nBeta.\n\n```\ncode\n```\n\nGamma changed.\n\nDelta."),
             QStringLiteral("Alpha.\n\nBeta."), QStringLiteral("Alpha.\n\n- Beta.\n\n- Gamma."),
             QStringLiteral("Omega.\n\nBeta.") }) {
        SCOPED_TRACE(next.toStdString());
        growing.update(next);
        expectSame(growing.blocks(), buildReplyBlocks(next, theme), next);
    }
    // A change in the first line leaves nothing to keep.
    EXPECT_NE(growing.blocks().first().document, firstDocument);
    EXPECT_EQ(growing.update(QStringLiteral("Omega.\n\nBeta.")), growing.blocks().size());
}

struct Numbering
{
    const char* markdown;
    std::vector<std::string> items;
};

const Numbering numberings[] = {
    { "Steps:\n\n1. first step\n\n   ```sh\n   make\n   ```\n\n2. second step\n3. third step",
        { "1. first step", "2. second step", "3. third step" } },
    { "1. a\n\n   ```\n   x\n   ```\n2. b\n\n   ```\n   y\n   ```\n3. c\n4. d", { "1. a", "2. b", "3. c", "4. d" } },
    { "7) seven\n8) eight", { "7) seven", "8) eight" } },
    { "3. three\n\n   ```\n   code\n   ```\n\n4. four", { "3. three", "4. four" } },
    { "1. outer\n\n   ```\n   code\n   ```\n\n   1. inner one\n   2. inner two\n2. outer two",
        { "1. outer", "1. inner one", "2. inner two", "2. outer two" } },
};

TEST(ReplyListNumberingTest, AnOrderedListGoesOnFromItsNumberAcrossCodeCardsWholeAndWhileGrowing)
{
    ReplyTheme theme;
    for (const Numbering& numbering : numberings) {
        const QString full = QString::fromUtf8(numbering.markdown);
        SCOPED_TRACE(numbering.markdown);
        const auto itemsOf = [](const QList<ReplyBlock>& blocks) {
            std::vector<std::string> items;
            for (const ReplyBlock& block : blocks) {
                if (block.document) {
                    const std::vector<std::string> more = shownItems(*block.document);
                    items.insert(items.end(), more.begin(), more.end());
                }
            }
            return items;
        };
        EXPECT_EQ(itemsOf(buildReplyBlocks(full, theme)), numbering.items);

        GrowingReply growing(theme);
        for (qsizetype length = 1; length <= full.size(); ++length) {
            const QString text = full.first(length);
            growing.update(text);
            expectSame(growing.blocks(), buildReplyBlocks(text, theme), text);
            if (HasFatalFailure()) {
                return;
            }
        }
        EXPECT_EQ(itemsOf(growing.blocks()), numbering.items);

        // A finished reply that goes on after the list is taken into the shown text in place: the
        // numbers stay.
        const QList<ReplyBlock> streamed = buildReplyBlocks(full, theme);
        const QList<ReplyBlock> finished = buildReplyBlocks(full + QStringLiteral("\n\nThe end."), theme);
        ASSERT_EQ(streamed.size(), finished.size());
        const std::shared_ptr<QTextDocument> shown = streamed.last().document;
        ASSERT_TRUE(shown);
        EXPECT_EQ(updateReplyDocument(*shown, *finished.last().document), ReplyDocumentUpdate::updatedInPlace);
        EXPECT_EQ(shownItems(*shown), shownItems(*finished.last().document));
        EXPECT_EQ(shown->toPlainText(), finished.last().document->toPlainText());
    }

    // The hidden items take no room: the list after the code card starts at the top of its text.
    for (const char* markdown : { numberings[0].markdown, numberings[2].markdown }) {
        const std::shared_ptr<QTextDocument> document
            = buildReplyBlocks(QString::fromUtf8(markdown), theme).last().document;
        document->setTextWidth(400);
        QTextBlock first = document->begin();
        while (!first.isVisible()) {
            first = first.next();
        }
        EXPECT_EQ(document->documentLayout()->blockBoundingRect(first).top(), 0) << markdown;
    }

    // As the reply shows them: the text views the rows use, one for each text around the code.
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    for (const ReplyBlock& block : buildReplyBlocks(QString::fromUtf8(numberings[1].markdown), theme)) {
        if (block.isCode) {
            layout->addWidget(new QLabel(block.code));
        } else {
            auto* view = new AutoHeightTextView;
            view->setSharedDocument(block.document);
            layout->addWidget(view);
        }
    }
    column.resize(360, 400);
    column.show();
    QApplication::processEvents();
    const QString shots = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render-artifacts"));
    QDir().mkpath(shots);
    corvane::test::view_checks::checkedShot(
        &column, QDir(shots).filePath(QStringLiteral("list-numbering-across-code.png")));
}

} // namespace growing_reply_test
