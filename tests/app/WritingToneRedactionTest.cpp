// What the writing commands send of the user's tones and brains, in the program as main() composes it with
// redaction on: the program's sentences (the tone rewrite's instruction, the one that brings in a brain's
// passages) leave as written, and what the user wrote inside them (a tone's samples, the passages, the
// selection) leaves with its people as placeholders.
#include "ai/engine/AIEntries.h"
#include "ai/engine/SnippetCommands.h"
#include "process/DynamicMenus.h"
#include "store/BrainRecords.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace corvane::writing_tone_redaction_test {

using async_test::processEventsUntil;

/// The one chat request whose last message holds `marker`, once it has arrived.
std::optional<QString> sentWith(const test::ScriptedServer& server, const QString& marker)
{
    for (const test::RecordedRequest& request : server.requests()) {
        const QString last = test::lastMessageOf(request);
        if (last.contains(marker)) {
            return last;
        }
    }
    return std::nullopt;
}

void answerEveryChat(test::ScriptedServer& server, std::string answer)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"),
        [answer](const test::RecordedRequest& request) { return test::ScriptedResponse::chatAnswer(request, answer); });
}

// A tone rewrite from the menu: the instruction around the samples and the selection is the program's.
TEST(WritingToneRedactionTest, AToneRewriteSendsTheSamplesAndTheSelectionRedactedInsideItsInstruction)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    answerEveryChat(server, "Rewritten.");
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    ToneItem tone;
    tone.title = QStringLiteral("In my voice");
    tone.showAsRewrite = true;
    tone.examples = QStringList { QStringLiteral("Thanks so much, Margaret Holloway will bring the contract."),
        QStringLiteral("Cheers, see you soon.") };
    ObjectStore& store = delegate->environment().stores->main();
    store.viewContext().insert(tone);
    ASSERT_TRUE(store.viewContext().save());
    ASSERT_NE(delegate->dynamicMenus(), nullptr);
    delegate->dynamicMenus()->buildTones();
    ASSERT_TRUE(delegate->environment()
                    .platform.clipboard
                    ->write(ClipboardContent { QStringLiteral("Desmond Achterberg signed it today."), {}, {} },
                        ClipboardMode::Selection)
                    .ok());

    delegate->dynamicMenus()->toneRewriteClicked(QStringLiteral("In my voice"));
    ASSERT_TRUE(
        processEventsUntil([&] { return sentWith(server, u"Rephrased (in my writing style)"_qs).has_value(); }));
    const QString sent = *sentWith(server, u"Rephrased (in my writing style)"_qs);
    EXPECT_FALSE(sent.contains(u"Holloway"_qs) || sent.contains(u"Achterberg"_qs)) << sent.toStdString();
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^I want you to rephrase exactly in my writing style\\. Here are some examples of my writing,\n"
                       "Example 1 :Thanks so much, PERSON_\\d+ will bring the contract\\.\n"
                       "Example 2 :Cheers, see you soon\\.\n\nInput:PERSON_\\d+ signed it today\\.\n"
                       "Rephrased \\(in my writing style\\):$"))
                    .match(sent)
                    .hasMatch())
        << sent.toStdString();
}

// A reply snippet over a brain: the sentence that brings in the brain's passages and the reply's instructions are
// the program's; the passages and the selection are the user's.
TEST(WritingToneRedactionTest, AReplySnippetOverABrainSendsItsPassagesRedactedInsideTheProgramsSentences)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    answerEveryChat(server, "Happy to.");
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Lettings"),
        { { QStringLiteral("keys.txt"),
            QStringLiteral("Margaret Holloway holds the keys to the flat on Quay Street.\n") } },
        brain));
    SnippetItem snippet;
    snippet.title = QStringLiteral("Reply from my notes");
    snippet.instruction = QStringLiteral("Say who holds the keys.");
    snippet.isReply = true;
    snippet.modelPreference = test::openAIChatModel;
    snippet.brain = brain.brainId->toString(QUuid::WithoutBraces);
    ObjectStore& store = delegate->environment().stores->main();
    store.viewContext().insert(snippet);
    ASSERT_TRUE(store.viewContext().save());

    const Result<QString> answer = async_test::awaitResult(
        delegate->environment().aiEntries->snippets().snippetCompletionProcess(QStringLiteral("Reply from my notes"),
            QStringLiteral("Who holds the keys to the flat Desmond Achterberg leased?")));
    ASSERT_TRUE(answer.ok()) << answer.error().message().toStdString();
    const std::optional<QString> sent = sentWith(server, u"Say who holds the keys."_qs);
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->contains(u"Holloway"_qs) || sent->contains(u"Achterberg"_qs)) << sent->toStdString();
    EXPECT_TRUE(sent->startsWith(u"Use the following content as the context to reply to the email. \n <Context>"_qs))
        << sent->toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("PERSON_\\d+ holds the keys")).match(*sent).hasMatch())
        << sent->toStdString();
    EXPECT_TRUE(sent->contains(u"</Context>\n\nNow, Say who holds the keys.\n"_qs)) << sent->toStdString();
    EXPECT_TRUE(sent->contains(u"Use this hint to reply:Who holds the keys to the flat PERSON_"_qs))
        << sent->toStdString();
    EXPECT_TRUE(sent->endsWith(u"\n\nMy reply:"_qs)) << sent->toStdString();
}

} // namespace corvane::writing_tone_redaction_test
