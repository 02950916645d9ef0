/*
 * Checks how a question card in the chat reaches the composer, and how the note posted when
 * indexing ends is shown and stored. A plain function decides from the rows whether the newest one
 * offers a choice, and `ChoiceAskFeed` writes that choice and the thread's open slot into the
 * shared composer state. The feed reacts to announced chat changes, so its test changes the rows
 * through `show` and pumps events until the state follows. The note is posted once with its thread
 * open and once with another on screen, then both are read back from storage.
 */
#include "assistant/ChoiceAskFeed.h"
#include "assistant/IndexingDoneNote.h"

#include "assistant/ActionCard.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/screen/ChatScreenTestSupport.h"

namespace corvane::choice_ask_feed_test {

using async_test::processEventsUntil;

namespace choice_ask_feed_detail {

// Each command doubles as the option's id, and its upper-case form as the label, so a test that
// confused the label with the command would fail. If encoding fails the result is empty bytes.
QByteArray cardJson(assistant::ActionCardPayload::Kind kind, QStringList commands)
{
    assistant::ActionCardPayload card;
    card.kind = kind;
    card.title = QStringLiteral("Which brain?");
    for (const QString& command : commands) {
        card.options.append({ command, command.toUpper(), command, assistant::ActionCardOption::Style::normal });
    }
    return card.encode().valueOr(QByteArray());
}

// One row holds both the user's text and the reply; `inProgress` marks the reply as still being
// written.
chat::MessageRow reply(std::optional<QByteArray> card, bool inProgress = false)
{
    chat::MessageRow row;
    row.sendText = QStringLiteral("file this");
    row.responseText = QStringLiteral("Where should it go?");
    row.isAssistantReply = true;
    row.isInteractingWithChatGPT = inProgress;
    row.actionCard = std::move(card);
    return row;
}

} // namespace choice_ask_feed_detail

using namespace choice_ask_feed_detail;
using Kind = assistant::ActionCardPayload::Kind;

/// The assistant waits for `slot` in one thread and for nothing elsewhere.
class OneOpenSlot final : public PendingSlots
{
public:
    explicit OneOpenSlot(QUuid thread)
        : m_thread(thread)
    { }
    // Public so that a test can open and close the slot while the feed is running.
    std::optional<QString> slot;
    std::optional<QString> pendingSlotKey(const QUuid& thread) const override
    {
        // Any other thread gets no slot, so a feed that asked about the wrong thread would show up
        // in the test.
        return thread == m_thread ? slot : std::nullopt;
    }

private:
    QUuid m_thread;
};

class ChoiceAskFeedTest : public ::testing::Test, public chat::test::ChatScreenFixture
{
protected:
    void show(QList<chat::MessageRow> rows)
    {
        // The change is announced before the rows are replaced, so a listener that read them at
        // once would still see the old ones. Tests therefore wait for the shared state after
        // calling this.
        vm->sendWillChange();
        threads->session().messages = std::move(rows);
    }

    chat::ComposerSessionState shared;
};

TEST(ComposerChoiceCard, OnlyAFinishedNewestQuestionWithOptionsIsOffered)
{
    const QByteArray question = cardJson(Kind::confirm, { QStringLiteral("a"), QStringLiteral("b") });
    struct Case
    {
        const char* what;
        QList<chat::MessageRow> rows;
        bool offered;
    };
    // Each case differs from the offered one in a single respect. In the last, the question itself
    // is intact but is no longer the newest row.
    const QList<Case> cases {
        { "no rows", {}, false },
        { "a finished question", { reply(question) }, true },
        { "a question still being written", { reply(question, true) }, false },
        { "an info card with options", { reply(cardJson(Kind::info, { QStringLiteral("a") })) }, false },
        { "a question without options", { reply(cardJson(Kind::confirm, {})) }, false },
        { "a card that does not decode", { reply(QByteArrayLiteral("{not json")) }, false },
        { "a newer row after the question", { reply(question), reply(std::nullopt) }, false },
    };
    for (const Case& item : cases) {
        const std::optional<chat::ComposerChoiceCard> card = composerChoiceCardFor(item.rows);
        EXPECT_EQ(card.has_value(), item.offered) << item.what;
        if (card) {
            // The commands keep the order of the options, and the card's JSON is handed on byte
            // for byte as the row stored it.
            EXPECT_EQ(card->optionCommands, (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
            EXPECT_EQ(card->cardJson, question);
        }
    }
}

TEST_F(ChoiceAskFeedTest, TheComposerFollowsTheChatAndTheOpenSlot)
{
    const QUuid thread = QUuid::createUuid();
    threads->session().currentUUID = thread;
    // Declared before the feed, which keeps its address, so it is destroyed after the feed.
    OneOpenSlot openSlots(thread);
    // A reference into the double: assigning to `slot` changes what the feed gets the next time it
    // asks.
    std::optional<QString>& slot = openSlots.slot;
    ChoiceAskFeed feed(*vm, shared, &openSlots);
    EXPECT_EQ(shared.activeChoiceAsk.get(), std::nullopt);

    slot = QStringLiteral("confirmation");
    // Setting the slot notifies nobody, so it is done before `show`, whose announcement makes the
    // feed look at both the rows and the slot.
    show({ reply(cardJson(Kind::confirm, { QStringLiteral("yes"), QStringLiteral("no") })) });
    ASSERT_TRUE(processEventsUntil([this] { return shared.activeChoiceAsk.get().has_value(); }));
    EXPECT_EQ(
        shared.activeChoiceAsk.get()->optionCommands, (QStringList { QStringLiteral("yes"), QStringLiteral("no") }));
    EXPECT_EQ(shared.assistantPendingSlotKey.get(), QStringLiteral("confirmation"));

    // The user's answer becomes the newest row: the dock goes, and so does the open slot.
    slot.reset();
    QList<chat::MessageRow> rows = threads->session().messages;
    // A row without a card is enough to withdraw the choice, as only the newest row counts.
    rows.append(reply(std::nullopt));
    show(rows);
    ASSERT_TRUE(processEventsUntil([this] { return !shared.activeChoiceAsk.get().has_value(); }));
    EXPECT_EQ(shared.assistantPendingSlotKey.get(), std::nullopt);
}

TEST_F(ChoiceAskFeedTest, TheIndexingDoneNoteShowsInItsOpenThreadAndIsStoredWithItsChips)
{
    const QUuid thread = QUuid::createUuid();
    // The thread has to exist in storage before the note is posted, since the note is read back
    // from it at the end.
    ASSERT_TRUE(
        threads->ops().createThreads(QStringLiteral("Taxes chat"), thread, threads->session().currentModel, {}));
    threads->session().currentUUID = thread;
    postIndexingDoneMessage(
        *threads, *vm, QStringLiteral("Taxes is ready: 12 files indexed."), QStringLiteral("Taxes"), thread);

    // No waiting here: with its thread on screen the note is in the list as soon as the call
    // returns.
    ASSERT_EQ(vm->messages().size(), 1);
    const chat::MessageRow shown = vm->messages().first();
    EXPECT_TRUE(shown.isAssistantReply);
    // The note answers no message, so the user's side of the row stays empty.
    EXPECT_TRUE(shown.sendText.isEmpty());
    EXPECT_EQ(shown.responseText, QStringLiteral("Taxes is ready: 12 files indexed."));
    ASSERT_TRUE(shown.happyChips);
    EXPECT_EQ(shown.happyChips->size(), 2);
    ASSERT_EQ(eventsNamed(QStringLiteral("Assistant.DoneMessage.Posted")).size(), 1u);
    // The event also records whether the thread was on screen when the note was posted.
    const UsageProperties posted = eventsNamed(QStringLiteral("Assistant.DoneMessage.Posted")).front().properties;
    ASSERT_TRUE(posted.contains(QStringLiteral("threadOpen")));
    EXPECT_EQ(posted.constFind(QStringLiteral("threadOpen")).value(), UsageValue(true));

    // Another thread on screen: nothing shows, the note is still stored in its own thread.
    const QUuid other = QUuid::createUuid();
    threads->session().currentUUID = other;
    // The session holds one list for whichever thread is current, so the first note is cleared by
    // hand when the thread is switched.
    threads->session().messages.clear();
    postIndexingDoneMessage(*threads, *vm, QStringLiteral("Taxes is ready again."), QStringLiteral("Taxes"), thread);
    EXPECT_TRUE(vm->messages().isEmpty());

    threads->session().currentUUID = thread;
    bool loaded = false;
    // The whole load is repeated on each poll, because the notes may not be stored yet when the
    // first load runs. The result of the inner wait is not needed: the row count decides whether
    // to try again.
    ASSERT_TRUE(processEventsUntil([&] {
        loaded = false;
        threads->ops().loadOldMessages([&loaded] { loaded = true; });
        processEventsUntil([&loaded] { return loaded; });
        const QList<chat::MessageRow>& stored = vm->messages();
        // The size is tested first, so `last()` is not called on an empty list. Two rows with
        // chips on the newer one show that both notes went to their own thread, including the one
        // posted off screen.
        return stored.size() == 2 && stored.last().happyChips && stored.last().happyChips->size() == 2;
    }));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Taxes is ready again."));
}

} // namespace corvane::choice_ask_feed_test
