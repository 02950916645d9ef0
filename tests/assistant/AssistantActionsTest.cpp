/*
 * Runs the assistant's brain and support actions against a test store and checks the reply, the
 * card and what really changed. A test fills slots, hands them to an action through run(), or
 * through confirmationAsked() when the action should stop with a question, and then reads the
 * store, the recorded operations or the logged events. The actions share one services object that
 * the fixture can still change after set-up, which is how tests shorten a wait, plug in a support
 * client or move the clock. Set-up also installs a process-wide usage log that tear-down has to
 * take out again.
 */
#include "BrainStoreTestSupport.h"

#include "assistant/AssistantActionRegistry.h"
#include "assistant/actions/BrainActions.h"
#include "assistant/actions/BrainChangeActions.h"
#include "assistant/actions/StandardActions.h"
#include "assistant/actions/SupportActions.h"
#include "assistant/actions/SupportClient.h"
#include "foundation/HttpClient.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace corvane::assistant_test {

using namespace corvane::assistant;

namespace actions_test_detail {

// Goes through the ActionSlots constructor, so values are trimmed as they would be there. A key
// given twice keeps its last value, since QMap::insert overwrites.
ActionSlots slotsOf(std::initializer_list<std::pair<const char*, QString>> values)
{
    QMap<QString, QString> map;
    for (const auto& [key, value] : values) {
        map.insert(QString::fromUtf8(key), value);
    }
    return ActionSlots(map);
}

// For calls expected to end in an outcome. A request for confirmation is thrown and not returned,
// so those calls go through confirmationAsked(). The null argument means the action runs without a
// status sink.
ActionOutcome run(const AssistantAction& action, const ActionSlots& slots)
{
    return async_test::awaitResult(action.execute(slots, std::make_shared<NoopActionPresenter>(), nullptr));
}

/// The confirmation prompt an action asks with, or nothing when it did not ask.
std::optional<QString> confirmationAsked(const AssistantAction& action, const ActionSlots& slots)
{
    // Holds on to the exception instead of letting it out, so that a question and a plain answer
    // can be told apart here.
    auto outcome = async_test::waitForOutcome(action.execute(slots, std::make_shared<NoopActionPresenter>(), nullptr));
    if (!outcome.failed()) {
        return std::nullopt;
    }
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr. An exception that is
        // no AssistantActionError passes through this function and fails the test, instead of
        // being taken for "did not ask".
        std::rethrow_exception(outcome.exception);
    } catch (const AssistantActionError& error) {
        if (const auto* ask = error.asConfirmationRequired()) {
            return ask->prompt;
        }
    }
    // Reached when the action did fail with an AssistantActionError, but for another reason than
    // wanting a confirmation.
    return std::nullopt;
}

} // namespace actions_test_detail
using namespace actions_test_detail;

// Gives each test a store, one services object, a clock that stands still until moved, and the
// list of events the actions logged.
class AssistantActionsTest : public BrainStoreFixture
{
protected:
    void SetUp() override
    {
        // Ties the operations to the fixture's own store, the one in which the tests look brains
        // up before and after a removal.
        operations->store = &main;
        // The callback captures the fixture and adds to its event list, so tests can check
        // afterwards what an action reported about its use.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.append({ name, properties });
            }));
        auto services = std::make_shared<AssistantActionServices>();
        services->brains = std::make_shared<BrainLookup>(lookup());
        services->userDefaults = std::shared_ptr<KeyValueStore>(UserDefaults::createTemporary());
        services->distinctId = [] {
            return QStringLiteral("anon-1234");
        };
        services->supportEmail = QStringLiteral("help@corvane.example");
        // Reads the member at each call and not once at set-up, so assigning to clock moves the
        // time for an action that already exists.
        services->now = [this] {
            return clock;
        };
        // Both members point to the same object. Actions are built from the second, and a change
        // made through the first reaches them as well.
        mutableServices = services;
        this->services = services;
    }
    // The installed log holds a callback into this fixture. Left in place, it would outlive the
    // fixture and append to a destroyed list on the next event.
    void TearDown() override { installUsageLog(nullptr); }

    /// Every property value of every event, as text.
    QStringList eventTexts() const
    {
        QStringList texts;
        for (const auto& [name, properties] : events) {
            // The event's name goes in beside its values, so a brain name that slipped into either
            // is found by the same search.
            texts.append(name);
            for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                texts.append(it.value().toString());
            }
        }
        return texts;
    }

    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    std::shared_ptr<AssistantActionServices> mutableServices;
    AssistantActionServicesPtr services;
    QList<std::pair<QString, UsageProperties>> events;
};

// Three rounds over one action: no confirmation slot raises the question, a reply that isn't a yes
// cancels, and an accepted phrase deletes. One brain holds a file and the other none, which covers
// both "1 file" and "0 files" in the prompt.
TEST_F(AssistantActionsTest, DeleteAsksFirstAndDeletesOnlyOnAYes)
{
    const BrainItemNew notes = brain(QStringLiteral("Notes"));
    BrainFileGraph graph;
    const QUuid file = leaf(graph, QStringLiteral("/n/a.txt"));
    storeFiles(notes, graph, { file });
    brain(QStringLiteral("Empty"));
    const DeleteBrainAction action(services);

    // The slot says "notes" and the prompt says "Notes": lookup ignores case, and the question
    // shows the stored spelling so the user sees which brain is meant.
    EXPECT_EQ(confirmationAsked(action, slotsOf({ { "brain", QStringLiteral("notes") } })),
        QStringLiteral("Delete the brain **Notes** with its 1 file, chat history, and index? This can't be undone."));
    EXPECT_EQ(confirmationAsked(action, slotsOf({ { "brain", QStringLiteral("Empty") } })),
        QStringLiteral("Delete the brain **Empty** with its 0 files, chat history, and index? This can't be undone."));

    // "yesterday" starts with "yes" and would delete the brain if the reply were matched by
    // prefix.
    for (const char* notYes : { "no", "yesterday" }) {
        const ActionOutcome kept = run(
            action, slotsOf({ { "brain", QStringLiteral("Notes") }, { "confirmation", QString::fromUtf8(notYes) } }));
        EXPECT_EQ(kept.summary, QStringLiteral("Cancelled - **Notes** is untouched.")) << notYes;
    }
    // Has to come before the confirmed run below, which does remove a brain.
    EXPECT_TRUE(operations->removedBrains.isEmpty());

    const ActionOutcome gone = run(
        action, slotsOf({ { "brain", QStringLiteral("notes") }, { "confirmation", QStringLiteral("delete it") } }));
    EXPECT_EQ(gone.summary, QStringLiteral("Deleted the brain **Notes** - files, chats, and index are gone."));
    EXPECT_EQ(gone.card->title, QStringLiteral("Brain \"Notes\" deleted"));
    EXPECT_FALSE(lookup().findBrain(QStringLiteral("Notes")));
    // Usage events must not carry what the user called the brain, even when the action's whole
    // subject is that brain.
    EXPECT_FALSE(eventTexts().join(u' ').contains(QStringLiteral("Notes")));
}

// Two different refusals with the confirmation already given. In both the brain must still be
// found afterwards, and the reply must give the real cause instead of claiming success.
TEST_F(AssistantActionsTest, DeleteWhileIndexingOrFailingKeepsTheBrainAndSaysSo)
{
    brain(QStringLiteral("Work"));
    const DeleteBrainAction action(services);
    const ActionSlots yes = slotsOf({ { "brain", QStringLiteral("Work") }, { "confirmation", QStringLiteral("yes") } });

    operations->indexing = true;
    const ActionOutcome busy = run(action, yes);
    EXPECT_EQ(busy.summary,
        QStringLiteral("I can't delete **Work** right now - indexing is in progress. Try again once it finishes."));
    EXPECT_EQ(busy.card->kind, ActionCardPayload::Kind::error);
    EXPECT_EQ(busy.card->title, QStringLiteral("Delete didn't complete"));
    EXPECT_TRUE(lookup().findBrain(QStringLiteral("Work")));

    // The lock is lifted first, so the second failure can come from nothing but the scripted
    // error. That is why a reply that still mentions indexing would be wrong.
    operations->indexing = false;
    operations->removeBrainFailure = AppError(QStringLiteral("Corvane.Brain"), 4, QStringLiteral("The disk is full."));
    const ActionOutcome failed = run(action, yes);
    EXPECT_FALSE(failed.summary.contains(QStringLiteral("gone")));
    EXPECT_FALSE(failed.summary.contains(QStringLiteral("indexing")));
    EXPECT_TRUE(failed.summary.contains(QStringLiteral("The disk is full.")));
    EXPECT_TRUE(lookup().findBrain(QStringLiteral("Work")));
    // No confirmation is passed here, yet the action answers instead of asking: the brain is
    // looked up before the question is raised.
    EXPECT_EQ(run(action, slotsOf({ { "brain", QStringLiteral("Nope") } })).summary,
        QStringLiteral("I couldn't find a brain called **Nope**."));
}

// Takes one filing through a lock, a successful undo and another failure, with the same slots each
// time. A failed undo hands the filing back in its outcome so it can be tried again; a successful
// one hands back none.
TEST_F(AssistantActionsTest, UndoRemovesTheFilingAndAFailedUndoKeepsIt)
{
    const BrainItemNew taxes = brain(QStringLiteral("Taxes"));
    BrainFileGraph graph;
    // A folder row with two files below it, next to a file filed on its own. The filing names just
    // the folder and the single file, so the undo has to find the other two paths itself.
    const QUuid folderRow = folder(graph, QStringLiteral("/t/receipts"),
        { leaf(graph, QStringLiteral("/t/receipts/1.pdf")), leaf(graph, QStringLiteral("/t/receipts/2.pdf")) });
    const QUuid single = leaf(graph, QStringLiteral("/t/w2.pdf"));
    storeFiles(taxes, graph, { folderRow, single });
    const UndoLastFilingAction action(services);

    EXPECT_EQ(run(action, {}).summary, QStringLiteral("Okay - I'll leave it alone. (Nothing was filed just now.)"));

    // Locked by an indexing run: nothing is removed, and the filing comes back for a later undo.
    operations->indexing = true;
    // Paths are separated by line breaks. The blank line in the middle must not become an empty
    // path: the filing checked below holds exactly two.
    const ActionSlots filing = slotsOf(
        { { "undoBrain", QStringLiteral("Taxes") }, { "undoPaths", QStringLiteral("/t/receipts\n\n/t/w2.pdf") } });
    const ActionOutcome locked = run(action, filing);
    EXPECT_EQ(locked.summary,
        QStringLiteral("I couldn't undo that - the brain may be indexing right now. Try again in a moment."));
    EXPECT_EQ(locked.card->title, QStringLiteral("Undo didn't complete"));
    ASSERT_TRUE(locked.filing);
    EXPECT_EQ(locked.filing->paths, QStringList({ QStringLiteral("/t/receipts"), QStringLiteral("/t/w2.pdf") }));
    EXPECT_TRUE(operations->removedFiles.isEmpty());

    // Free again: the folder stands for its files, whose chunks carry their own paths.
    operations->indexing = false;
    const ActionOutcome done = run(action, filing);
    // The 2 counts the entries that were filed, the folder and the single file, whereas four paths
    // are removed from the index underneath.
    EXPECT_EQ(done.summary, QStringLiteral("Removed 2 files from **Taxes** - index cleaned up."));
    EXPECT_EQ(done.card->title, QStringLiteral("Removed from Taxes"));
    EXPECT_FALSE(done.filing);
    ASSERT_EQ(operations->removedFiles.size(), 1);
    QStringList removed = operations->removedFiles.first();
    // Sorted because the order in which a folder's files are collected is not part of what is
    // checked.
    removed.sort();
    EXPECT_EQ(removed,
        QStringList({ QStringLiteral("/t/receipts"), QStringLiteral("/t/receipts/1.pdf"),
            QStringLiteral("/t/receipts/2.pdf"), QStringLiteral("/t/w2.pdf") }));
    EXPECT_FALSE(eventTexts().join(u' ').contains(QStringLiteral("Taxes")));

    // A failure that is not the lock says what it was, not that indexing is on.
    operations->removeFilesFailure
        = AppError(QStringLiteral("Corvane.Brain"), 5, QStringLiteral("The index is damaged."));
    const ActionOutcome broken = run(action, filing);
    EXPECT_FALSE(broken.summary.contains(QStringLiteral("indexing")));
    EXPECT_TRUE(broken.filing);
}

// Checks the text built from search hits without running a search. Hits are grouped by brain in
// the order in which each brain first appears, with at most three per brain.
TEST(CrossBrainSearchActionTest, DigestGroupsByBrainAndCutsSnippets)
{
    const auto hit = [](const char* brain, const QString& text, const QString& source = QStringLiteral("/d/f.txt")) {
        CrossBrainHit h;
        h.brainName = QString::fromUtf8(brain);
        h.document.content.page_content = text;
        h.document.content.metadata.source = source;
        return h;
    };
    // A has four hits scattered among the others, so a1, a2 and a3 are shown together and a4 is
    // dropped. The line break in a2 becomes a space in the reply, and a source shrinks to its last
    // path component, while "bare" stays as it is.
    const QList<CrossBrainHit> hits { hit("A", QStringLiteral("a1")), hit("B", QStringLiteral("b1")),
        hit("A", QStringLiteral("a2\nline")), hit("C", QStringLiteral("c1"), QStringLiteral("bare")),
        hit("A", QStringLiteral("a3")), hit("A", QStringLiteral("a4")) };
    const QString reply = CrossBrainSearchAction::replyText(QStringLiteral("plan"), hits, { QStringLiteral("A") });
    EXPECT_EQ(reply,
        QStringLiteral(
            "Here's what I found for “plan”:\n\n**A**\n- f.txt: “a1”\n- f.txt: “a2 line”\n- f.txt: “a3”\n\n**B**\n"
            "- f.txt: “b1”\n\n**C**\n- bare: “c1”\n\nAsk the question directly and I'll answer from these sources."));
    // Follows the grouped order and the same limit of three: a1, a2, a3, b1, c1 make five, and a2
    // sits at index 1 although b1 came second in the input. Here the text keeps its line break and
    // the source its full path.
    const QStringList contexts = CrossBrainSearchAction::referenceContexts(hits);
    EXPECT_EQ(contexts.size(), 5);
    EXPECT_EQ(contexts.at(1), QStringLiteral("a2\nline\nSource: /d/f.txt"));

    // The limit sits at 160 characters: a snippet of exactly 160 is shown whole, and one of 161 is
    // cut to its first 160 with an ellipsis added.
    const QString exact(160, QLatin1Char('x'));
    EXPECT_TRUE(CrossBrainSearchAction::replyText(QStringLiteral("q"), { hit("A", exact) }, { QStringLiteral("A") })
                    .contains(QStringLiteral("“") + exact + QStringLiteral("”")));
    EXPECT_TRUE(
        CrossBrainSearchAction::replyText(QStringLiteral("q"), { hit("A", exact + u'y') }, { QStringLiteral("A") })
            .contains(QStringLiteral("“") + exact + QStringLiteral("…”")));
    // With no hits, the list of searched brains decides the reply. If brains were searched they
    // are named; if the list is empty there was nothing to search, and the reply suggests creating
    // a brain.
    EXPECT_EQ(CrossBrainSearchAction::replyText(QStringLiteral("q"), {}, { QStringLiteral("A"), QStringLiteral("B") }),
        QStringLiteral("I searched **A**, **B** and couldn't find anything matching “q”."));
    EXPECT_EQ(CrossBrainSearchAction::replyText(QStringLiteral("q"), {}, {}),
        QStringLiteral("You don't have any brains with indexed files yet - create one and add files, then I can search "
                       "across them."));
}

// Runs the action twice, since an ID that changed between two requests would be useless for
// matching them. These services supply no version, and the reply shows a question mark in its
// place.
TEST_F(AssistantActionsTest, SupportIdIsStableAndNamesTheVersion)
{
    const TellSupportIDAction action(services);
    const QString first = run(action, {}).summary;
    EXPECT_EQ(first,
        QStringLiteral(
            "Your anonymous Support ID:\n\n`anon-1234`\n\nQuote it in any support request - it identifies this "
            "install (Corvane ?) without any personal data."));
    EXPECT_EQ(run(action, {}).summary, first);
}

/// A support service that answers as the test says and keeps the tickets it was given.
class ScriptedTickets : public SupportClient
{
public:
    // Records the ticket before answering, so an attempt scripted to fail is counted too. Answers
    // are used up in order, and once none are left each further ticket succeeds.
    QCoro::Task<Result<void>> createTicket(SupportTicket ticket) override
    {
        tickets.append(ticket);
        Result<void> answer = answers.isEmpty() ? Result<void>() : answers.takeFirst();
        co_return answer;
    }

    QList<Result<void>> answers;
    QList<SupportTicket> tickets;
};

// Adds a scripted support client to the base fixture, so a test decides whether a ticket goes
// through and can read what was sent.
class SupportTicketTest : public AssistantActionsTest
{
protected:
    void SetUp() override
    {
        // Must run first: it creates the services object that the next line writes to.
        AssistantActionsTest::SetUp();
        mutableServices->support = tickets;
    }

    // Supplies message, reply address and a yes together, so the action skips its questions and
    // goes straight to sending.
    ActionSlots confirmed(const QString& message) const
    {
        return slotsOf({ { "ticketMessage", message }, { "email", QStringLiteral("me@x.org") },
            { "confirmation", QStringLiteral("yes") } });
    }

    std::shared_ptr<ScriptedTickets> tickets = std::make_shared<ScriptedTickets>();
};

// The first attempt fails, the second succeeds and the next two meet the cooldown. A failure must
// not start the cooldown, or the user would be kept from retrying a ticket that never arrived.
TEST_F(SupportTicketTest, AFailedSendSaysWhyAndStartsNoCooldownASentOneDoes)
{
    const CreateSupportTicketAction action(services);
    tickets->answers.append(AppError(QStringLiteral("SupportChatError"), 3, QStringLiteral("Bad response: 404")));
    const ActionOutcome missing = run(action, confirmed(QStringLiteral("The app crashes")));
    EXPECT_TRUE(missing.summary.startsWith(
        QStringLiteral("The ticket didn't go through (Bad response: 404). Nothing was lost")));
    EXPECT_EQ(missing.card->title, QStringLiteral("Ticket failed to send"));
    EXPECT_EQ(action.cooldownRemaining(clock), std::nullopt);
    // The reply address is remembered although the send failed, so it isn't lost with the attempt.
    EXPECT_EQ(
        services->userDefaults->stringValue(CreateSupportTicketAction::storedEmailKey), QStringLiteral("me@x.org"));

    // Ten characters longer than the subject may quote: the subject takes the first 60, while the
    // body keeps all 70 ahead of its appended details.
    const QString longMessage = QString(70, QLatin1Char('m'));
    const ActionOutcome sent = run(action, confirmed(longMessage));
    EXPECT_EQ(sent.summary,
        QStringLiteral("Done - your ticket is with the support team. They'll reply to **me@x.org**, usually within a "
                       "business day."));
    // Two because the failed attempt was recorded as well; last() is therefore the one that went
    // through.
    ASSERT_EQ(tickets->tickets.size(), 2);
    const SupportTicket& ticket = tickets->tickets.last();
    EXPECT_EQ(ticket.subject, QStringLiteral("Corvane Assistant: ") + QString(60, QLatin1Char('m')));
    EXPECT_TRUE(ticket.body.startsWith(longMessage + QStringLiteral("\n\n[Sent from")));
    EXPECT_EQ(ticket.userId, QStringLiteral("anon-1234"));
    EXPECT_EQ(ticket.email, QStringLiteral("me@x.org"));

    // A cooldown of ten minutes fits both replies. After 300 seconds 5 minutes remain; after 570
    // seconds 30 seconds remain, rounded up to "1 minute" in the singular. The refused attempt in
    // between doesn't restart the wait, which still counts from the successful send.
    clock = clock.addSecs(300);
    EXPECT_TRUE(run(action, confirmed(QStringLiteral("again")))
                    .summary.contains(QStringLiteral("Try again in about 5 minutes,")));
    clock = clock.addSecs(270);
    EXPECT_TRUE(run(action, confirmed(QStringLiteral("again")))
                    .summary.contains(QStringLiteral("Try again in about 1 minute,")));
    EXPECT_EQ(tickets->tickets.size(), 2) << "the cooldown sends nothing";
}

// The action collects what it lacks in a fixed order: message, then reply address, then
// confirmation. Each step is a separate run with the slots known so far.
TEST_F(SupportTicketTest, MessageAndAddressAreAskedForThenConfirmed)
{
    const CreateSupportTicketAction action(services);
    const ActionOutcome ask = run(action, {});
    ASSERT_TRUE(ask.pendingSlot);
    EXPECT_EQ(ask.pendingSlot->slotKey, QStringLiteral("ticketMessage"));

    const ActionOutcome which = run(action, slotsOf({ { "ticketMessage", QStringLiteral("Sync is stuck") } }));
    EXPECT_EQ(which.summary, QStringLiteral("Which email should the team reply to?"));
    // The pending slot carries the message along, so answering the address question doesn't make
    // the user write it again.
    EXPECT_EQ(which.pendingSlot->partialSlots.value(QStringLiteral("ticketMessage")), QStringLiteral("Sync is stuck"));

    // The first has no dot after the @, the second has a space before it. Either way the action
    // asks again instead of failing.
    for (const char* bad : { "a@b", "a b@c.d" }) {
        const ActionOutcome retry = run(action,
            slotsOf({ { "ticketMessage", QStringLiteral("Sync is stuck") }, { "email", QString::fromUtf8(bad) } }));
        EXPECT_TRUE(retry.summary.endsWith(
            QStringLiteral("doesn't look like an email address - try again (or say \"cancel\").")))
            << bad;
    }
    // No email slot is given: the address is taken from the message, without the full stop that
    // ends the sentence. Each line of the message is quoted, the blank one included, so the
    // quotation stays in one piece.
    EXPECT_EQ(confirmationAsked(
                  action, slotsOf({ { "ticketMessage", QStringLiteral("line one\n\nmail me at you@y.org.") } })),
        QStringLiteral(
            "Send this to Corvane support?\n\n> line one\n> \n> mail me at you@y.org.\n\nReply-to: **you@y.org**. "
            "The ticket includes the app diagnostics so the team can help faster."));
    EXPECT_EQ(run(action,
                  slotsOf({ { "ticketMessage", QStringLiteral("x") }, { "email", QStringLiteral("me@x.org") },
                      { "confirmation", QStringLiteral("nope") } }))
                  .summary,
        QStringLiteral("Cancelled - nothing was sent."));
}

// Builds the registry from the list the application factory returns, so an action left out of that
// list, or filed under another id, shows up here by name.
TEST_F(AssistantActionsTest, TheActionsRegisterUnderTheirIds)
{
    const AssistantActionRegistry registry(AssistantActionRegistry::Variant::direct, brainAndSupportActions(services));
    for (ActionID id : { ActionID::undoFiling, ActionID::deleteBrain, ActionID::crossBrainSearch,
             ActionID::createSupportTicket, ActionID::tellSupportID }) {
        EXPECT_TRUE(registry.contains(id)) << actionIdName(id).toStdString();
    }
}

} // namespace corvane::assistant_test

namespace corvane::assistant_test {

// "research" collides with "Research" because names are compared without regard to case. The reply
// and the suggested command keep the spelling the user typed, with 2 appended for the free name.
TEST_F(AssistantActionsTest, CreatingATakenNameOffersANumberedOne)
{
    brain(QStringLiteral("Research"));
    const CreateBrainAction action(services);
    const ActionOutcome taken = run(action, slotsOf({ { "name", QStringLiteral("research") } }));
    EXPECT_EQ(taken.summary, QStringLiteral("You already have a brain called **research**."));
    ASSERT_EQ(taken.card->options.size(), 1);
    EXPECT_EQ(taken.card->options.first().command, QStringLiteral("create a brain called research 2"));

    // Asking for an instruction-only brain makes the outcome wait for the instructions, under the
    // id of a different action from the one that created the brain.
    const ActionOutcome made = run(
        action, slotsOf({ { "name", QStringLiteral("Q3 Plans") }, { "instructionOnly", QStringLiteral("true") } }));
    EXPECT_EQ(made.card->title, QStringLiteral("Brain \"Q3 Plans\" created"));
    EXPECT_EQ(made.pendingSlot->actionID, ActionID::setBrainInstructions);
    const std::optional<BrainItemNew> stored = lookup().findBrain(QStringLiteral("Q3 Plans"));
    ASSERT_TRUE(stored);
    // The safe name is the given name in lower case with the space taken out.
    EXPECT_EQ(stored->safeName, QStringLiteral("q3plans"));
}

// A partial name with several matches leads to a choice, a name that fits one file leads to a
// confirmation, and only an accepted reply to that removes anything.
TEST_F(AssistantActionsTest, RemovingAFileOffersChoicesThenAsks)
{
    const BrainItemNew work = brain(QStringLiteral("Work"));
    BrainFileGraph graph;
    const QList<QUuid> rows { leaf(graph, QStringLiteral("/a/report-2023.pdf")),
        leaf(graph, QStringLiteral("/a/report-2024.pdf")), leaf(graph, QStringLiteral("/a/notes.txt")),
        leaf(graph, QStringLiteral("/b/Notes.txt")), leaf(graph, QStringLiteral("/a/plan.md")) };
    storeFiles(work, graph, rows);
    const RemoveFileFromBrainAction action(services);

    const ActionOutcome two
        = run(action, slotsOf({ { "brain", QStringLiteral("Work") }, { "file", QStringLiteral("report") } }));
    EXPECT_EQ(two.summary, QStringLiteral("\"report\" matches 2 files in **Work** - which one?"));
    QStringList commands;
    for (const ActionCardOption& option : two.card->options) {
        commands.append(option.command);
    }
    // Sorted so that the test doesn't depend on the order in which the matches are offered.
    commands.sort();
    EXPECT_EQ(commands,
        QStringList({ QStringLiteral("delete report-2023.pdf from Work"),
            QStringLiteral("delete report-2024.pdf from Work") }));
    // The two paths share a file name apart from case. An option's command carries the name and
    // not the folder, so two options would ask for the same thing, and they are merged into one.
    EXPECT_EQ(RemoveFileFromBrainAction::pickerCard(
                  { QStringLiteral("/a/notes.txt"), QStringLiteral("/b/Notes.txt") }, QStringLiteral("Work"))
                  .options.size(),
        1);

    const ActionSlots plan = slotsOf({ { "brain", QStringLiteral("Work") }, { "file", QStringLiteral("plan.md") } });
    EXPECT_EQ(confirmationAsked(action, plan),
        QStringLiteral("Delete this file from **Work**? This removes them from the brain and its index.\n• plan.md"));
    ActionSlots answered = plan;
    answered.set(QStringLiteral("confirmation"), QStringLiteral("yesterday"));
    EXPECT_EQ(run(action, answered).summary, QStringLiteral("Cancelled - nothing was deleted from **Work**."));
    answered.set(QStringLiteral("confirmation"), QStringLiteral("remove it"));
    EXPECT_EQ(run(action, answered).summary, QStringLiteral("Deleted plan.md from **Work** - index cleaned up."));
    // Exactly one removal is on record, which also shows that the run answered with "yesterday"
    // removed nothing.
    EXPECT_EQ(operations->removedFiles, QList<QStringList>({ { QStringLiteral("/a/plan.md") } }));
}

// Covers which addresses are let through, then three ways the start of indexing can turn out:
// accepted, rejected and not reported in time. The reply may claim that indexing runs only in the
// first.
TEST_F(AssistantActionsTest, OnlyWebAddressesAreAddedAndTheReplyFollowsTheController)
{
    brain(QStringLiteral("Web"));
    // Cut to 50 milliseconds so that the stalled start at the end of the test gives up quickly.
    mutableServices->indexingStartWait = std::chrono::milliseconds(50);
    const AddURLToBrainAction action(services);

    // With neither address a web one, nothing is left to add and the action throws, so the call
    // goes through waitForOutcome() instead of run().
    auto failed = async_test::waitForOutcome(
        action.execute(slotsOf({ { "urls", QStringLiteral("file:///etc/passwd\njavascript:alert(1)") },
                           { "brain", QStringLiteral("Web") } }),
            std::make_shared<NoopActionPresenter>(), nullptr));
    EXPECT_TRUE(failed.failed());
    EXPECT_TRUE(operations->startedPaths.isEmpty());

    // A mixed list isn't refused as a whole: the https address is started, and the ftp one is
    // counted as skipped.
    const ActionOutcome started = run(action,
        slotsOf({ { "urls", QStringLiteral("https://example.org/a\nftp://example.org/b") },
            { "brain", QStringLiteral("web") } }));
    EXPECT_TRUE(started.summary.startsWith(QStringLiteral("Adding 1 URL to **Web** - fetching and indexing now.")));
    EXPECT_TRUE(started.summary.contains(QStringLiteral("Skipped 1")));
    EXPECT_EQ(started.indexingStartedBrain, QStringLiteral("Web"));
    EXPECT_EQ(operations->startedPaths.last(), QStringList({ QStringLiteral("https://example.org/a") }));

    operations->startReport = IndexingStartOutcome::rejected(QStringLiteral("Another brain is being indexed."));
    const ActionOutcome rejected = run(
        action, slotsOf({ { "urls", QStringLiteral("https://example.org/a") }, { "brain", QStringLiteral("Web") } }));
    EXPECT_FALSE(rejected.summary.contains(QStringLiteral("indexing now")));
    // The field stays empty unless the start was confirmed, so whoever reads the outcome doesn't
    // follow an indexing run that never began.
    EXPECT_FALSE(rejected.indexingStartedBrain);

    // The rejection set above is still in place, but with no report arriving the action runs into
    // its wait and says so. It neither claims a start nor repeats the rejection.
    operations->stalls = true;
    const ActionOutcome silent = run(
        action, slotsOf({ { "urls", QStringLiteral("http://example.org/a") }, { "brain", QStringLiteral("Web") } }));
    EXPECT_TRUE(silent.summary.contains(QStringLiteral("indexing is taking a while to start")));
    EXPECT_FALSE(silent.indexingStartedBrain);
}

// Several words may lead to one pane, as "ollama" and "offline ai" do. A word without a pane gives
// nullopt instead of the nearest guess.
TEST(PreferencePaneWordsTest, WordsNamePanesExactly)
{
    EXPECT_EQ(tabForWord(QStringLiteral("Shortcuts")), std::nullopt);
    EXPECT_EQ(tabForWord(QStringLiteral("ollama")), PreferencePane::offLineAI);
    EXPECT_EQ(tabForWord(QStringLiteral("offline ai")), PreferencePane::offLineAI);
    EXPECT_EQ(tabForWord(QStringLiteral("api key")), PreferencePane::aiProviders);
    EXPECT_EQ(tabForWord(QStringLiteral("theme")), PreferencePane::appearance);
    EXPECT_EQ(tabForWord(QStringLiteral("brain")), std::nullopt);
    EXPECT_EQ(paneTitle(PreferencePane::aiProviders), QStringLiteral("AI Providers"));
}

} // namespace corvane::assistant_test
