/*
 * Checks how attachments of a chat message are labelled, quoted into the prompt, cut to size and
 * taken off again. The label, block and budget tests call free functions with plain values. The
 * removal test needs a session, so its class adds ChatScreenFixture for the threads and view
 * model, and sets brain, filter and dropped files anew for each row.
 */
#include "chat/MessageAttachments.h"

#include "chat/composer/MentionEditorModel.h"
#include "chat/screen/ChatScreenTestSupport.h"

#include <QFile>

namespace corvane::chat::test {

TEST(MessageAttachmentsLabels, SizeLineOfAChip)
{
    // KB are divided down with 1 as the least: 100 / 1024 is 0 but shows as 1, and 1048575 / 1024
    // shows as 1023. From 1048576 on one decimal is kept, so 5000000 gives about 4.77, shown as
    // 4.8. Zero and negative sizes have no label.
    const struct
    {
        qint64 bytes;
        std::optional<QString> label;
    } cases[] = {
        { 0, std::nullopt },
        { -5, std::nullopt },
        { 1, QStringLiteral("1 KB") },
        { 100, QStringLiteral("1 KB") },
        { 2047, QStringLiteral("1 KB") },
        { 1048575, QStringLiteral("1023 KB") },
        { 1048576, QStringLiteral("1.0 MB") },
        { 5000000, QStringLiteral("4.8 MB") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attachmentSizeLabel(c.bytes), c.label) << c.bytes;
    }
    EXPECT_EQ(attachmentSizeLabel(QStringLiteral("/no/such/file.pdf")), std::nullopt);
}

TEST(MessageAttachmentsLabels, BlocksForThePrompt)
{
    // An empty text still names the file; the folders above it stay on this computer.
    EXPECT_EQ(
        fileBlock(QStringLiteral("/home/ana/Private/notes.md"), QString()), QStringLiteral("File: notes.md\n\n\n\n"));
    EXPECT_EQ(pageBlock(QStringLiteral("https://example.org/a?b=1"), QStringLiteral("Hi")),
        QStringLiteral("Content from example.org (https://example.org/a?b=1):\nHi\n\n"));
    // Without a host the address stands in for it.
    EXPECT_EQ(pageBlock(QStringLiteral("not a url"), QStringLiteral("x")),
        QStringLiteral("Content from not a url (not a url):\nx\n\n"));
}

TEST(MessageAttachmentsLabels, AttachedTextIsCutToTheBudget)
{
    // A token counts as three characters: 3000 fit a budget of 1000 exactly and stay whole, while
    // a budget of 100 keeps 300.
    const QString text(3000, u'a');
    const BudgetedText fits = capToTokenBudget(text, 1000);
    EXPECT_FALSE(fits.shortened);
    EXPECT_EQ(fits.text, text);
    const BudgetedText cut = capToTokenBudget(text, 100);
    EXPECT_TRUE(cut.shortened);
    EXPECT_EQ(cut.text.size(), 300);
}

class MessageAttachmentsTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    // Handed to MessageAttachments directly; the fixture's own composerState takes no part.
    ComposerSessionState shared;
};

TEST_F(MessageAttachmentsTest, RemovingAChipTakesItsFileOffAndOutOfTheBrainsFilter)
{
    const QString plan = QStringLiteral("/home/ana/plan.pdf");
    const QString other = QStringLiteral("/home/ana/other.pdf");
    const struct
    {
        const char* name;
        QString brainName;
        std::optional<QUuid> brainId;
        QStringList filterAfter;
    } cases[] = {
        { "general chat leaves the filter", QStringLiteral("default"), std::nullopt,
            { plan, QStringLiteral("file:///home/ana/plan.pdf"), other } },
        // A brain is a brain whatever its name.
        { "a brain named default", QStringLiteral("default"), QUuid::createUuid(), { other } },
        { "another brain", QStringLiteral("Мозг"), QUuid::createUuid(), { other } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        threads->session().selectedBrain = c.brainName;
        threads->session().selectedBrainId = c.brainId;
        threads->session().fileFilterSelected = { plan, QStringLiteral("file:///home/ana/plan.pdf"), other };
        // The file is dropped twice, and one remove must take both copies. The filter holds it as
        // a path and as a file URL; with a brain id both forms go, without one the filter stays as
        // it was.
        shared.droppedFiles.set({ plan, other, plan });
        MessageAttachments attachments(shared, *vm);
        EXPECT_EQ(attachments.hasBrain(), c.brainId.has_value());
        attachments.remove(plan);
        EXPECT_EQ(shared.droppedFiles.get(), QStringList { other });
        EXPECT_EQ(threads->session().fileFilterSelected, c.filterAfter);
    }
}

} // namespace corvane::chat::test
