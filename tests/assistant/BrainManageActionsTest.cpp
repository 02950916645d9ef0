/*
 * Runs the brain-management and preference actions against an object store and an operations
 * object that records calls, then tests the notifier that tells a chat thread when indexing ends.
 * A test creates brains through the fixture, builds slots by name, blocks on the action's
 * coroutine, and inspects the outcome's text, card and pending slot together with what operations
 * or a host callback received. Failures that an action throws are fetched through a separate
 * helper. The notifier tests skip the actions and feed run ends in directly, so there the order of
 * waiting and ending is what matters.
 */
#include "BrainStoreTestSupport.h"

#include "assistant/AssistantActionRegistry.h"
#include "assistant/AssistantIndexingNotifier.h"
#include "assistant/actions/BrainManageActions.h"
#include "assistant/actions/PreferenceActions.h"
#include "assistant/actions/StandardActions.h"
#include "assistant/queries/BrainInstructions.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corvane::assistant_test {

using namespace corvane::assistant;
using indexing::FileLoadedType;

namespace manage_test_detail {

// Builds slots from plain literals. The map keeps one value per key, so a key given twice ends
// with its last value.
ActionSlots slotsFrom(std::initializer_list<std::pair<const char*, QString>> values)
{
    QMap<QString, QString> map;
    for (const auto& [key, value] : values) {
        map.insert(QString::fromUtf8(key), value);
    }
    return ActionSlots(map);
}

// Blocks until the action's coroutine has finished. The status sink is null, so an action run from
// here has to work without one; use errorOf when the action is expected to throw.
ActionOutcome runAction(const AssistantAction& action, const ActionSlots& slots)
{
    return async_test::awaitResult(action.execute(slots, std::make_shared<NoopActionPresenter>(), nullptr));
}

/// The action's error, or none when it answered.
std::optional<AssistantActionError> errorOf(const AssistantAction& action, const ActionSlots& slots)
{
    auto outcome = async_test::waitForOutcome(action.execute(slots, std::make_shared<NoopActionPresenter>(), nullptr));
    if (!outcome.failed()) {
        return std::nullopt;
    }
    try {
        // Rethrowing is how the stored exception regains its type. An exception that is not an
        // AssistantActionError passes out of this helper, so it can't be mistaken for an action
        // that answered.
        std::rethrow_exception(outcome.exception);
    } catch (const AssistantActionError& error) {
        return error;
    }
    return std::nullopt;
}

qint16 raw(FileLoadedType type)
{
    return indexing::rawValue(type);
}

} // namespace manage_test_detail
using namespace manage_test_detail;

// Shared setup for the action tests: a usage log, brain lookup, temporary user defaults and a
// fixed clock, all gathered in one services object. Tests add the host callbacks they need to that
// object.
class BrainManageActionsTest : public BrainStoreFixture
{
protected:
    void SetUp() override
    {
        operations->store = &main;
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.append({ name, properties });
            }));
        auto made = std::make_shared<AssistantActionServices>();
        made->brains = std::make_shared<BrainLookup>(lookup());
        made->userDefaults = std::shared_ptr<KeyValueStore>(UserDefaults::createTemporary());
        // Bounds how long an action waits for word that indexing started. It is kept small because
        // the stalled case below waits it out in full.
        made->indexingStartWait = std::chrono::milliseconds(50);
        // A fixed noon keeps anything that depends on the current day from changing with the day
        // the tests run.
        made->now = [] {
            return QDateTime(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC);
        };
        mutableServices = made;
        services = made;
    }
    // The installed log holds a callback that captures this fixture, so it has to be taken out
    // before the fixture is destroyed.
    void TearDown() override { installUsageLog(nullptr); }

    // Creates a real one-byte file, since adding a path that does not exist is answered with an
    // error. The file is closed when the QFile goes out of scope, before the path is used.
    QString existingFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }

    /// A brain whose top level holds one file per given state.
    BrainItemNew brainWithStates(const QString& name, const QList<std::pair<QString, FileLoadedType>>& files)
    {
        const BrainItemNew record = brain(name);
        BrainFileGraph graph;
        QList<QUuid> roots;
        for (const auto& [path, state] : files) {
            // The leaf is put in the graph and its id kept as a root, which places the file
            // directly at the brain's top level. The graph has to be complete before storeFiles
            // gets it.
            roots.append(leaf(graph, path, raw(state)));
        }
        storeFiles(record, graph, roots);
        return record;
    }

    // Points at the same object as services. Tests set or replace callbacks through this pointer,
    // and an action already built from services sees the change on its next run, as the tone test
    // relies on.
    std::shared_ptr<AssistantActionServices> mutableServices;
    AssistantActionServicesPtr services;
    QList<std::pair<QString, UsageProperties>> events;
};

// --- Add files and auto-file -------------------------------------------------------------------

TEST_F(BrainManageActionsTest, NewBrainPhraseIsStrippedAndCapitalised)
{
    // The phrase is matched at the start of the text in any letter case, with "called" or "named"
    // optional. What remains is capitalised word by word while "AI" keeps its capitals. Text that
    // does not begin with the phrase comes back untouched, so "brand new brain called x" is
    // neither cut nor capitalised, and "Work" stays as it is.
    const QList<std::pair<QString, QString>> cases {
        { QStringLiteral("new brain called tax 2024"), QStringLiteral("Tax 2024") },
        { QStringLiteral("a new brain named AI notes"), QStringLiteral("AI Notes") },
        { QStringLiteral("New Brain project x"), QStringLiteral("Project X") },
        { QStringLiteral("Work"), QStringLiteral("Work") },
        { QStringLiteral("brand new brain called x"), QStringLiteral("brand new brain called x") },
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(AddFilesToBrainAction::stripNewBrainPhrase(typed), expected) << typed.toStdString();
    }
}

TEST_F(BrainManageActionsTest, TypedPathsGetThePickerGuideWithTheRightCommand)
{
    // The command is built from two optional parts: "for <brain>" when a brain is known and "from
    // <folder>" when the path has a folder. For example "~/Downloads/report.pdf" with Work gives
    // both, while a bare "report.pdf" without a brain leaves "pick a file".
    const QList<std::tuple<QString, std::optional<QString>, QString>> cases {
        { QStringLiteral("~/Downloads/report.pdf"), QStringLiteral("Work"),
            QStringLiteral("pick a file for Work from ~/Downloads") },
        { QStringLiteral("~/Downloads/report.pdf"), std::nullopt, QStringLiteral("pick a file from ~/Downloads") },
        { QStringLiteral("report.pdf"), QStringLiteral("Work"), QStringLiteral("pick a file for Work") },
        { QStringLiteral("report.pdf"), std::nullopt, QStringLiteral("pick a file") },
    };
    for (const auto& [path, brainName, command] : cases) {
        const ActionOutcome guide = AddFilesToBrainAction::pickerGuideOutcome(path, brainName);
        ASSERT_TRUE(guide.card);
        EXPECT_EQ(guide.card->kind, ActionCardPayload::Kind::info);
        ASSERT_EQ(guide.card->options.size(), 1);
        EXPECT_EQ(guide.card->options.first().command, command);
        EXPECT_EQ(guide.card->options.first().label, QStringLiteral("Open file…"));
        EXPECT_EQ(guide.card->steps->size(), 3);
        // Looks for the letters "mac" anywhere in the summary, so a word such as "machine" would
        // fail this check too.
        EXPECT_FALSE(guide.summary.contains(QStringLiteral("mac"), Qt::CaseInsensitive));
    }
    const AddFilesToBrainAction action(services);
    const ActionOutcome typed = runAction(action,
        slotsFrom(
            { { "typedPath", QStringLiteral("/tmp/a/b.txt") }, { "brain", QStringLiteral("new brain called x") } }));
    // The brain slot goes through the same phrase stripping before it reaches the command, so "new
    // brain called x" becomes X, and the folder is the typed path without its last part.
    EXPECT_EQ(typed.card->options.first().command, QStringLiteral("pick a file for X from /tmp/a"));
    // A typed path leads to the guide alone; nothing is handed to indexing.
    EXPECT_TRUE(operations->startedPaths.isEmpty());
}

TEST_F(BrainManageActionsTest, AddFilesCollectsItemsAndReportsTheControllersStart)
{
    brain(QStringLiteral("Work"));
    const QString a = existingFile(QStringLiteral("a.txt"));
    const QString b = existingFile(QStringLiteral("b.txt"));
    const AddFilesToBrainAction action(services);

    // The files slot holds one path per line, and the blank line between the two is skipped. The
    // path slot names something that does not exist, yet no error comes back: it is not used when
    // files are given. The brain is found ignoring case and shown with its stored spelling.
    const ActionOutcome two = runAction(action,
        slotsFrom({ { "files", a + QStringLiteral("\n\n") + b }, { "path", QStringLiteral("/nowhere/x") },
            { "brain", QStringLiteral("work") } }));
    EXPECT_EQ(operations->startedPaths.last(), (QStringList { a, b }));
    EXPECT_TRUE(two.summary.startsWith(QStringLiteral("Started indexing 2 items into **Work**.")));
    EXPECT_EQ(two.card->title, QStringLiteral("Indexing 2 items into Work"));
    EXPECT_EQ(two.card->options.first().command, QStringLiteral("status of Work"));
    EXPECT_EQ(two.indexingStartedBrain, QStringLiteral("Work"));
    EXPECT_FALSE(two.filing);

    // With the new-brain phrase the action creates the brain itself and says so in both the
    // summary and the card. The lookup at the end proves that it was stored, not just announced.
    const ActionOutcome created
        = runAction(action, slotsFrom({ { "path", a }, { "brain", QStringLiteral("new brain called project x") } }));
    EXPECT_TRUE(created.summary.startsWith(QStringLiteral("Created **Project X** and started indexing 1 item into")));
    EXPECT_EQ(created.card->subtitle, QStringLiteral("Brain \"Project X\" created"));
    EXPECT_TRUE(lookup().findBrain(QStringLiteral("Project X")));

    // A path that doesn't exist is an invalid slot with a reason to show, not a missing one.
    const std::optional<AssistantActionError> missing
        = errorOf(action, slotsFrom({ { "path", QStringLiteral("/nowhere/x") }, { "brain", QStringLiteral("Work") } }));
    ASSERT_TRUE(missing && missing->asInvalidSlot());
    EXPECT_EQ(missing->asInvalidSlot()->reason, QStringLiteral("I couldn't find anything at /nowhere/x."));

    // A name marked as unresolved and typed without the new-brain phrase must not create a brain.
    // The action asks for the brain slot again, so a misspelt name leaves no stray brain behind.
    const std::optional<AssistantActionError> unresolved = errorOf(action,
        slotsFrom(
            { { "path", a }, { "brain", QStringLiteral("Nope") }, { "brainUnresolved", QStringLiteral("true") } }));
    ASSERT_TRUE(unresolved && unresolved->asMissingSlot());
    EXPECT_EQ(unresolved->asMissingSlot()->key, QStringLiteral("brain"));
    EXPECT_FALSE(lookup().findBrain(QStringLiteral("Nope")));
}

TEST_F(BrainManageActionsTest, AddFilesSaysWhyIndexingDidNotStartAndWaitsOnlySoLong)
{
    brain(QStringLiteral("Work"));
    const QString a = existingFile(QStringLiteral("a.txt"));
    const AddFilesToBrainAction action(services);
    const ActionSlots slots = slotsFrom({ { "path", a }, { "brain", QStringLiteral("Work") } });

    // The reason carried by the start report is placed after the colon in the summary. The outcome
    // also leaves indexingStartedBrain unset, so it does not claim a run that was refused.
    operations->startReport = IndexingStartOutcome::nothingIndexable(QStringLiteral("nothing there can be read."));
    const ActionOutcome refused = runAction(action, slots);
    EXPECT_EQ(refused.summary, QStringLiteral("I couldn't add that to **Work**: nothing there can be read."));
    EXPECT_EQ(refused.card->kind, ActionCardPayload::Kind::error);
    EXPECT_EQ(refused.card->title, QStringLiteral("Add to Work failed"));
    EXPECT_FALSE(refused.indexingStartedBrain);

    // A run that ends without a report has said by its end that it ran.
    operations->startReport = std::nullopt;
    const ActionOutcome ended = runAction(action, slots);
    EXPECT_TRUE(ended.summary.startsWith(QStringLiteral("Started indexing 1 item into **Work**.")));

    // One whose word never comes is not claimed as started.
    operations->stalls = true;
    // The action gives up after indexingStartWait, 50 ms in this fixture, and words the silence as
    // a failure that may still resolve itself.
    const ActionOutcome silent = runAction(action, slots);
    EXPECT_EQ(silent.summary,
        QStringLiteral("I couldn't add that to **Work**: indexing didn't start yet - check again in a moment."));
    EXPECT_EQ(silent.card->kind, ActionCardPayload::Kind::error);
    EXPECT_FALSE(silent.indexingStartedBrain);
}

TEST_F(BrainManageActionsTest, AutoFileAnswersTheDestinationQuestion)
{
    brain(QStringLiteral("Tax"));
    brain(QStringLiteral("C++ Notes"));
    const AutoFileContentAction action(services);
    const QString one = existingFile(QStringLiteral("receipt.pdf"));
    const QString two = existingFile(QStringLiteral("invoice.pdf"));

    // Choosing to be answered in the chat returns the paths in inlineFilePaths and files nothing,
    // so operations sees no start.
    const ActionOutcome inline_
        = runAction(action, slotsFrom({ { "files", one }, { "destination", QStringLiteral("just answer here") } }));
    EXPECT_EQ(inline_.summary, QStringLiteral("Okay - ask me anything about it right here."));
    EXPECT_EQ(inline_.inlineFilePaths, QStringList { one });
    EXPECT_TRUE(operations->startedPaths.isEmpty());

    // An answer that can't be understood leads to the same question again. The pending slot must
    // carry the files, still joined by a newline, because the next reply will contain just the
    // destination.
    const ActionOutcome unclear = runAction(
        action, slotsFrom({ { "files", one + QLatin1Char('\n') + two }, { "destination", QStringLiteral("hmm") } }));
    EXPECT_TRUE(unclear.summary.startsWith(QStringLiteral("Say **file it** to put them into a brain")));
    ASSERT_TRUE(unclear.pendingSlot);
    EXPECT_EQ(unclear.pendingSlot->slotKey, QStringLiteral("destination"));
    EXPECT_EQ(unclear.pendingSlot->partialSlots.value(QStringLiteral("files")), one + QLatin1Char('\n') + two);

    // The brain is picked out of a whole sentence, ignoring case, and the filing record holds its
    // stored name along with the paths that were filed.
    const ActionOutcome named = runAction(
        action, slotsFrom({ { "files", one }, { "destination", QStringLiteral("put them in my tax brain") } }));
    EXPECT_EQ(named.filing, (FilingRecord { QStringLiteral("Tax"), { one } }));
    EXPECT_EQ(named.card->title, QStringLiteral("Added to Tax · Change?"));
    EXPECT_EQ(named.card->toast->command, QStringLiteral("undo"));

    // The plus signs in the name have to be matched as characters. In a regular expression an
    // unescaped "c++" would be read as quantifiers and would not find this brain.
    const ActionOutcome literal = runAction(
        action, slotsFrom({ { "files", one }, { "destination", QStringLiteral("into c++ notes please") } }));
    EXPECT_EQ(literal.filing->brainName, QStringLiteral("C++ Notes"));

    RouterContext context;
    context.brainNames = { QStringLiteral("Tax"), QStringLiteral("C++ Notes") };
    EXPECT_EQ(
        action.followUpSlots(QStringLiteral("tax"), context)->text(QStringLiteral("brain")), QStringLiteral("Tax"));
    // A short reply that is the brain's name is taken as the answer, but a longer sentence is
    // declined here even though it contains the name.
    EXPECT_FALSE(action.followUpSlots(QStringLiteral("put it in tax right now please"), context));
}

TEST_F(BrainManageActionsTest, AutoFileMovesAndNeverClaimsAFilingThatDidNotStart)
{
    brain(QStringLiteral("Taxes"));
    brain(QStringLiteral("Work"));
    const QString one = existingFile(QStringLiteral("receipt.pdf"));
    const AutoFileContentAction action(services);

    // With moveFrom set to a different brain, the file is removed from the old one as well as
    // added to the new one, and both the summary and the toast speak of a move.
    const ActionOutcome moved = runAction(action,
        slotsFrom({ { "files", one }, { "brain", QStringLiteral("Work") }, { "moveFrom", QStringLiteral("Taxes") } }));
    ASSERT_EQ(operations->removedFiles.size(), 1);
    EXPECT_EQ(moved.summary, QStringLiteral("Moved it from **Taxes** to **Work**."));
    EXPECT_EQ(moved.card->toast->label, QStringLiteral("Moved to Work"));
    EXPECT_EQ(moved.filing->brainName, QStringLiteral("Work"));

    // "taxes" and "Taxes" are the same brain, so this is not a move: the removal count stays at 1
    // from the step before. Removing here would take the file out of the very brain it was just
    // filed in.
    const ActionOutcome same = runAction(action,
        slotsFrom({ { "files", one }, { "brain", QStringLiteral("taxes") }, { "moveFrom", QStringLiteral("Taxes") } }));
    EXPECT_EQ(operations->removedFiles.size(), 1);
    EXPECT_TRUE(same.summary.startsWith(QStringLiteral("Added to **taxes** - indexing now.")));

    // When the start is rejected there must be no filing record and no "indexing now", since
    // either would report a filing that did not happen.
    operations->startReport = IndexingStartOutcome::rejected(QStringLiteral("the brain is shared by another user."));
    const ActionOutcome refused
        = runAction(action, slotsFrom({ { "files", one }, { "brain", QStringLiteral("Work") } }));
    EXPECT_FALSE(refused.filing);
    EXPECT_FALSE(refused.summary.contains(QStringLiteral("indexing now")));
    EXPECT_EQ(refused.card->kind, ActionCardPayload::Kind::error);

    // Without files or a path there is nothing to file, so the action asks for the path slot even
    // though the brain is known.
    const std::optional<AssistantActionError> nothing
        = errorOf(action, slotsFrom({ { "brain", QStringLiteral("Work") } }));
    ASSERT_TRUE(nothing && nothing->asMissingSlot());
    EXPECT_EQ(nothing->asMissingSlot()->key, QStringLiteral("path"));
}

// --- List, status, re-index --------------------------------------------------------------------

TEST_F(BrainManageActionsTest, ListBrainsIsTheAgentToolsText)
{
    const ListBrainsAction action(services);
    // A leftover brain slot has no effect on the list. With no brains the answer is plain text
    // without a card.
    const ActionOutcome none = runAction(action, slotsFrom({ { "brain", QStringLiteral("stray") } }));
    EXPECT_EQ(none.summary, QStringLiteral("No Duzev Arizis found. The user hasn't created any knowledge bases yet."));
    EXPECT_FALSE(none.card);

    brain(QStringLiteral("Research"));
    const ActionOutcome listed = runAction(action, {});
    EXPECT_TRUE(listed.summary.startsWith(QStringLiteral("Available Duzev Arizis (1 total):")));
    EXPECT_TRUE(listed.summary.contains(QStringLiteral("Research")));
}

TEST_F(BrainManageActionsTest, StatusCountsFilesByStateAndOffersTheRightButtons)
{
    // Five files in four states. Partially indexed counts as indexed, giving 2 + 1 = 3, and the
    // other two split into one that can be retried and one whose type is unsupported. The badge's
    // "2 issues" counts those two and leaves out the partial one.
    brainWithStates(QStringLiteral("Research"),
        { { QStringLiteral("/r/a.txt"), FileLoadedType::Indexed },
            { QStringLiteral("/r/b.txt"), FileLoadedType::Indexed },
            { QStringLiteral("/r/c.txt"), FileLoadedType::PartiallyIndexed },
            { QStringLiteral("/r/d.txt"), FileLoadedType::NotIndexed },
            { QStringLiteral("/r/e.bin"), FileLoadedType::UnSupported } });
    brainWithStates(QStringLiteral("Clean"), { { QStringLiteral("/c/a.txt"), FileLoadedType::Indexed } });
    brainWithStates(QStringLiteral("Blocked"), { { QStringLiteral("/b/a.bin"), FileLoadedType::UnSupported } });
    const GetBrainStatusAction action(services);

    const ActionOutcome summary = runAction(action, slotsFrom({ { "brain", QStringLiteral("Research") } }));
    EXPECT_EQ(summary.summary,
        QStringLiteral(
            "**Research**: 5 files - 3 indexed (1 partial). 2 not indexed - 🔁 1 to retry (1 Not Indexed) · 🚫 "
            "1 can't be indexed (1 Un-supported)."));
    ASSERT_TRUE(summary.card);
    EXPECT_EQ(summary.card->badge->text, QStringLiteral("2 issues"));
    ASSERT_EQ(summary.card->options.size(), 2);
    // The first button offers a retry, which makes sense here because d.txt is not indexed but
    // could be.
    EXPECT_EQ(summary.card->options.at(0).command, QStringLiteral("reindex the failed ones in Research"));
    EXPECT_EQ(summary.card->kvRows->at(1).value, QStringLiteral("3 of 5"));

    const ActionOutcome clean = runAction(action, slotsFrom({ { "brain", QStringLiteral("Clean") } }));
    EXPECT_EQ(clean.summary, QStringLiteral("**Clean**: 1 file - 1 indexed. Everything's indexed. ✅"));
    EXPECT_FALSE(clean.card);
    EXPECT_EQ(
        runAction(action, slotsFrom({ { "brain", QStringLiteral("Clean") }, { "mode", QStringLiteral("failedList") } }))
            .summary,
        QStringLiteral("**Clean**: nothing failed - everything's indexed. ✅"));

    // The one file is unsupported, so a retry would change nothing and the card offers the list
    // button alone. The badge also switches to the singular "1 issue".
    const ActionOutcome blocked = runAction(action, slotsFrom({ { "brain", QStringLiteral("Blocked") } }));
    EXPECT_EQ(blocked.card->badge->text, QStringLiteral("1 issue"));
    ASSERT_EQ(blocked.card->options.size(), 1);
    EXPECT_EQ(blocked.card->options.first().id, QStringLiteral("list"));

    // A name that matches no brain is answered as a brain without files, not as an error;
    // re-indexing an unknown name does raise one.
    EXPECT_EQ(runAction(action, slotsFrom({ { "brain", QStringLiteral("Nobody") } })).summary,
        QStringLiteral("**Nobody** has no files yet."));
    // Mode names are exact.
    EXPECT_EQ(
        runAction(action, slotsFrom({ { "brain", QStringLiteral("Clean") }, { "mode", QStringLiteral("FailedList") } }))
            .summary,
        clean.summary);
}

TEST_F(BrainManageActionsTest, StatusWhileIndexingShowsProgressAndListsAtMostTen)
{
    QList<std::pair<QString, FileLoadedType>> files;
    // Eleven files are one more than the list shows. The index is padded to two digits, giving
    // file00 to file10, so their names also sort in numeric order.
    for (int i = 0; i < 11; ++i) {
        files.append({ QStringLiteral("/f/file%1.txt").arg(i, 2, 10, QLatin1Char('0')), FileLoadedType::NotIndexed });
    }
    files.append({ QStringLiteral("/f/done.txt"), FileLoadedType::Indexed });
    brainWithStates(QStringLiteral("Big"), files);
    const GetBrainStatusAction action(services);

    const ActionOutcome list = runAction(
        action, slotsFrom({ { "brain", QStringLiteral("Big") }, { "mode", QStringLiteral("failedList") } }));
    const QStringList lines = list.summary.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("10+ not indexed in **Big**:"));
    // One heading, ten files and the closing "…and more" make 12 lines; the eleventh file is not
    // named, and the heading says "10+" instead of an exact count.
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.last(), QStringLiteral("…and more"));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" - Not Indexed")));
    EXPECT_TRUE(list.card);

    // While a run is going on, files not yet indexed are described as queued, not failed, because
    // their state may still change. Here 12 files with 1 indexed leave 11 in the queue.
    operations->indexing = true;
    const ActionOutcome running = runAction(action, slotsFrom({ { "brain", QStringLiteral("Big") } }));
    EXPECT_EQ(running.summary,
        QStringLiteral(
            "**Big**: 12 files - 1 indexed so far. ⏳ Indexing is running - 11 still in the queue; counts will "
            "settle when it finishes."));
    EXPECT_EQ(running.card->badge->tone, CardBadge::Tone::progress);
    EXPECT_EQ(running.card->progressBrain, QStringLiteral("Big"));
    // One indexed file out of twelve, kept as a fraction between 0 and 1 rather than a percentage.
    EXPECT_DOUBLE_EQ(*running.card->progress, 1.0 / 12.0);
    // The list of failures is withheld during a run, and so is its card, since files still waiting
    // their turn would be listed as failed.
    const ActionOutcome listWhileRunning = runAction(
        action, slotsFrom({ { "brain", QStringLiteral("Big") }, { "mode", QStringLiteral("failedList") } }));
    EXPECT_TRUE(listWhileRunning.summary.startsWith(QStringLiteral("⏳ Indexing is still running")));
    EXPECT_FALSE(listWhileRunning.card);
}

TEST_F(BrainManageActionsTest, ReindexRefusesWhileBusyAndNamesWhatItRetries)
{
    brainWithStates(QStringLiteral("Research"),
        { { QStringLiteral("/r/a.txt"), FileLoadedType::NotIndexed },
            { QStringLiteral("/r/b.txt"), FileLoadedType::Indexed } });
    brainWithStates(QStringLiteral("Done"), { { QStringLiteral("/d/a.txt"), FileLoadedType::Indexed } });
    const ReindexBrainAction action(services);

    // The running flag turns the request down although this brain has nothing left to index, and
    // no call reaches operations. It is cleared again below because it would block the remaining
    // cases.
    operations->indexing = true;
    const ActionOutcome busy = runAction(action, slotsFrom({ { "brain", QStringLiteral("Done") } }));
    EXPECT_TRUE(busy.summary.startsWith(QStringLiteral("An indexing run is already in progress")));
    EXPECT_FALSE(busy.indexingStartedBrain);
    EXPECT_TRUE(operations->reindexed.isEmpty());
    operations->indexing = false;

    // With the scope limited to failed files and none to retry, the action says so and starts
    // nothing.
    const ActionOutcome nothing = runAction(
        action, slotsFrom({ { "brain", QStringLiteral("Done") }, { "scope", QStringLiteral("failedOnly") } }));
    EXPECT_TRUE(nothing.summary.startsWith(QStringLiteral("Nothing to retry in **Done**")));
    EXPECT_TRUE(operations->reindexed.isEmpty());

    // One of the two files is not indexed, so the text names one file in the singular. The brain
    // was typed in lower case but is reported and passed on as "Research".
    const ActionOutcome one = runAction(
        action, slotsFrom({ { "brain", QStringLiteral("research") }, { "scope", QStringLiteral("failedOnly") } }));
    EXPECT_EQ(one.summary, QStringLiteral("Re-indexing the 1 file that wasn't indexed in **Research**."));
    EXPECT_EQ(one.indexingStartedBrain, QStringLiteral("Research"));
    EXPECT_EQ(operations->reindexed, QList<QString> { QStringLiteral("Research") });

    // Scope names are matched exactly: "failedonly" is not "failedOnly", so this runs as an
    // ordinary re-index of the whole brain instead of being reported as nothing to retry.
    EXPECT_EQ(
        runAction(action, slotsFrom({ { "brain", QStringLiteral("Done") }, { "scope", QStringLiteral("failedonly") } }))
            .summary,
        QStringLiteral("Re-indexing **Done** - new and changed files will be picked up."));

    // A run the controller refuses is reported as refused, never as "Re-indexing…".
    operations->reindexReport = IndexingStartOutcome::rejected(QStringLiteral("the brain is busy elsewhere."));
    const ActionOutcome refused = runAction(action, slotsFrom({ { "brain", QStringLiteral("Done") } }));
    EXPECT_EQ(refused.summary, QStringLiteral("I couldn't start re-indexing **Done**: the brain is busy elsewhere."));
    EXPECT_FALSE(refused.indexingStartedBrain);
    operations->reindexReport.reset();

    // An unknown brain is reported as a missing slot, so the user can be asked for it again.
    const std::optional<AssistantActionError> unknown
        = errorOf(action, slotsFrom({ { "brain", QStringLiteral("Nope") } }));
    ASSERT_TRUE(unknown && unknown->asMissingSlot());
}

// --- Connect, settings, auto-sync, instructions ------------------------------------------------

TEST_F(BrainManageActionsTest, ConnectSourceAnswersEachSourceAndAppleNotesIsUnavailable)
{
    brain(QStringLiteral("Research"));
    const ConnectSourceAction action(services);
    EXPECT_TRUE(runAction(action, slotsFrom({ { "source", QStringLiteral("Notion") } }))
                    .summary.startsWith(QStringLiteral("Notion needs your API token")));
    // Two spellings of the same source must reach the same answer.
    for (const QString& drive : { QStringLiteral("Google Drive"), QStringLiteral("gdrive") }) {
        EXPECT_EQ(runAction(action, slotsFrom({ { "source", drive } })).summary,
            QStringLiteral("Google Drive isn't available to connect right now."));
    }
    EXPECT_TRUE(runAction(action, slotsFrom({ { "source", QStringLiteral("Roam Research") } }))
                    .summary.startsWith(QStringLiteral("Roam connects through a folder picker")));
    const std::optional<AssistantActionError> unknown
        = errorOf(action, slotsFrom({ { "source", QStringLiteral("evernote") } }));
    ASSERT_TRUE(unknown && unknown->asInvalidSlot());
    EXPECT_EQ(unknown->asInvalidSlot()->reason, QStringLiteral("I don't know an integration called \"evernote\"."));

    // This source can't be connected here, so even with a valid brain the card is an error and no
    // run is claimed. The text must not send the user to System Settings, which is a macOS panel.
    const ActionOutcome notes = runAction(
        action, slotsFrom({ { "source", QStringLiteral("apple notes") }, { "brain", QStringLiteral("research") } }));
    EXPECT_EQ(notes.card->kind, ActionCardPayload::Kind::error);
    EXPECT_FALSE(notes.indexingStartedBrain);
    EXPECT_FALSE(notes.summary.contains(QStringLiteral("System Settings")));
    EXPECT_FALSE(action.availability().onTovalo);
}

TEST_F(BrainManageActionsTest, OpenBrainSettingsOpensTheNamedBrain)
{
    const BrainItemNew research = brain(QStringLiteral("Research"));
    QList<QUuid> opened;
    // The callback stores ids in a local list, which therefore has to outlive the runs below. It
    // receives the brain's id, not its name, so the lookup has to happen inside the action.
    mutableServices->openBrainSettings = [&opened](const QUuid& id) {
        opened.append(id);
    };
    const OpenBrainSettingsAction action(services);

    EXPECT_EQ(runAction(action, slotsFrom({ { "brain", QStringLiteral("research") } })).summary,
        QStringLiteral("Opened settings for **Research**."));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), research.brainId.value());
    // An unknown name is answered in text without an error, and the count below shows that the
    // callback was not called for it.
    EXPECT_EQ(runAction(action, slotsFrom({ { "brain", QStringLiteral("Nope") } })).summary,
        QStringLiteral("I couldn't find a brain called **Nope**."));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(BrainManageActionsTest, AutoSyncChangesOnlyWhatDiffers)
{
    brain(QStringLiteral("Work"));
    const SetBrainAutoSyncAction action(services);

    // A newly created brain has auto-sync off, so asking for "off" is answered without calling
    // operations at all.
    EXPECT_EQ(runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "mode", QStringLiteral("off") } }))
                  .summary,
        QStringLiteral("Auto-sync is already off for **Work**."));
    EXPECT_TRUE(operations->autoSync.isEmpty());

    // The change is recorded under the stored name "Work" though "work" was typed, and the second
    // button offers the command that reverses it.
    const ActionOutcome on
        = runAction(action, slotsFrom({ { "brain", QStringLiteral("work") }, { "mode", QStringLiteral("on") } }));
    EXPECT_EQ(operations->autoSync, (QList<std::pair<QString, bool>> { { QStringLiteral("Work"), true } }));
    EXPECT_EQ(on.card->title, QStringLiteral("Auto-sync on · Work"));
    ASSERT_EQ(on.card->options.size(), 2);
    EXPECT_EQ(on.card->options.at(1).command, QStringLiteral("turn off auto sync for Work"));

    // Mode values are case-sensitive: "On" is not accepted as "on" and is treated as if no mode
    // had been given.
    const std::optional<AssistantActionError> capital
        = errorOf(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "mode", QStringLiteral("On") } }));
    ASSERT_TRUE(capital && capital->asMissingSlot());
    EXPECT_EQ(capital->asMissingSlot()->key, QStringLiteral("mode"));
}

TEST_F(BrainManageActionsTest, InstructionsAreConfirmedStoredAndCleared)
{
    brain(QStringLiteral("Work"));
    const SetBrainInstructionsAction action(services);
    // The outer spaces are to be trimmed away, while the blank line in the middle has to survive
    // in the prompt, in the store and in the later display.
    const QString text = QStringLiteral("  Answer briefly.\n\nCite files.  ");

    const ActionOutcome ask = runAction(action, slotsFrom({ { "brain", QStringLiteral("work") } }));
    ASSERT_TRUE(ask.pendingSlot);
    // The brain is carried in its stored spelling, so the reply holding the instructions doesn't
    // need to name it again.
    EXPECT_EQ(ask.pendingSlot->partialSlots.value(QStringLiteral("brain")), QStringLiteral("Work"));

    // Without a confirmation slot the action throws instead of saving. The prompt quotes the
    // trimmed text with "> " before every line, the blank one included, so that Markdown keeps it
    // as a single quotation.
    const std::optional<AssistantActionError> confirm
        = errorOf(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "instructions", text } }));
    ASSERT_TRUE(confirm && confirm->asConfirmationRequired());
    EXPECT_EQ(confirm->asConfirmationRequired()->prompt,
        QStringLiteral("Set the instructions for **Work** to:\n\n> Answer briefly.\n> \n> Cite files."));

    // "yesterday" begins with "yes" but is not a yes. Testing just the start of the answer would
    // save the text here; the action cancels instead, and the check below finds no custom
    // instructions.
    EXPECT_TRUE(runAction(action,
        slotsFrom({ { "brain", QStringLiteral("Work") }, { "instructions", text },
            { "confirmation", QStringLiteral("yesterday") } }))
                    .summary.startsWith(QStringLiteral("Cancelled")));
    EXPECT_FALSE(BrainInstructions::custom(lookup().findBrain(QStringLiteral("Work"))->systemHeadline));

    const ActionOutcome set = runAction(action,
        slotsFrom({ { "brain", QStringLiteral("Work") }, { "instructions", text },
            { "confirmation", QStringLiteral("yes") } }));
    EXPECT_EQ(set.card->title, QStringLiteral("Instructions updated"));
    EXPECT_EQ(
        lookup().findBrain(QStringLiteral("Work"))->systemHeadline, QStringLiteral("Answer briefly.\n\nCite files."));

    // The text is compared after trimming, so sending it again with its outer spaces counts as
    // unchanged and needs no confirmation.
    EXPECT_TRUE(runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "instructions", text } }))
                    .summary.startsWith(QStringLiteral("That's already the instruction")));
    // When show and clear are both set, show wins: the text is displayed and stays stored, which
    // the next step needs because it clears it.
    EXPECT_EQ(runAction(action,
                  slotsFrom({ { "brain", QStringLiteral("Work") }, { "show", QStringLiteral("true") },
                      { "clear", QStringLiteral("true") } }))
                  .summary,
        QStringLiteral("Current instructions for **Work**:\n\n> Answer briefly.\n> \n> Cite files."));

    runAction(action,
        slotsFrom({ { "brain", QStringLiteral("Work") }, { "clear", QStringLiteral("true") },
            { "confirmation", QStringLiteral("yes") } }));
    // Clearing leaves the field without a value, which is different from storing an empty text.
    EXPECT_FALSE(lookup().findBrain(QStringLiteral("Work"))->systemHeadline.has_value());
    EXPECT_EQ(runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "clear", QStringLiteral("true") } }))
                  .summary,
        QStringLiteral("**Work** has no custom instructions to clear."));
}

// --- Find files --------------------------------------------------------------------------------

TEST_F(BrainManageActionsTest, FindFilesSizesCountsAndRows)
{
    // Sizes are given in KB and change to MB at 1024: 1023 stays "1023 KB", 1024 becomes "1.0 MB",
    // and 1536 / 1024 gives "1.5 MB". A size of 0 has no label, so no "0 KB" is produced.
    const QList<std::pair<qint32, std::optional<QString>>> sizes { { 0, std::nullopt },
        { 1023, QStringLiteral("1023 KB") }, { 1024, QStringLiteral("1.0 MB") }, { 1536, QStringLiteral("1.5 MB") } };
    for (const auto& [size, label] : sizes) {
        EXPECT_EQ(FindFilesAction::sizeLabel(size), label) << size;
    }

    const BrainItemNew work = brain(QStringLiteral("Work"));
    BrainFileGraph graph;
    QList<QUuid> roots;
    // Sixteen of these and Notes.md make 17 files, more than the 15 rows a card shows. That is
    // what brings up the "15+" in the summary and the subtitle about showing 15.
    for (int i = 0; i < 16; ++i) {
        roots.append(leaf(graph, QStringLiteral("/w/budget%1.xlsx").arg(i)));
    }
    roots.append(leaf(graph, QStringLiteral("/w/Notes.md")));
    storeFiles(work, graph, roots);
    const FindFilesAction action(services);

    const ActionOutcome many = runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") } }));
    EXPECT_EQ(many.summary, QStringLiteral("15+ files in **Work**:"));
    EXPECT_EQ(many.card->fileRows->size(), 15);
    EXPECT_TRUE(many.card->subtitle->startsWith(QStringLiteral("Showing 15 of ")));

    // The name matches part of the file name in any letter case, so "notes" finds Notes.md. With
    // the single match on the card there is nothing left out and so no subtitle.
    const ActionOutcome one
        = runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "name", QStringLiteral("notes") } }));
    EXPECT_EQ(one.summary, QStringLiteral("1 file named \"notes\" in **Work**:"));
    EXPECT_FALSE(one.card->subtitle);

    // Both slots are bad here: the date can't be read and no folder fits "x". The date is the one
    // reported, so it takes precedence over the folder.
    EXPECT_EQ(runAction(action,
                  slotsFrom({ { "brain", QStringLiteral("Work") }, { "date", QStringLiteral("blorp") },
                      { "folder", QStringLiteral("x") } }))
                  .summary,
        QStringLiteral(
            "I couldn't read the date \"blorp\". Try a day like \"July 22\", \"yesterday\", or \"last week\"."));
    EXPECT_EQ(
        runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "folder", QStringLiteral("nowhere") } }))
            .summary,
        QStringLiteral("I couldn't find a folder called \"nowhere\" in **Work**."));
}

TEST_F(BrainManageActionsTest, FindFilesWithoutMatchesListsTheBrainAndHintsAnotherOne)
{
    const BrainItemNew work = brain(QStringLiteral("Work"));
    BrainFileGraph graph;
    // Two files in different folders have names that differ just in the case of the first letter.
    // They should appear as one name in the list of what the brain has.
    storeFiles(work, graph,
        { leaf(graph, QStringLiteral("/w/Report.pdf")), leaf(graph, QStringLiteral("/w2/report.pdf")),
            leaf(graph, QStringLiteral("/w/Notes.md")) });
    const BrainItemNew home = brain(QStringLiteral("Home"));
    BrainFileGraph homeGraph;
    storeFiles(home, homeGraph, { leaf(homeGraph, QStringLiteral("/h/tax-2025.pdf")) });
    brain(QStringLiteral("Empty"));
    const FindFilesAction action(services);

    const ActionOutcome none
        = runAction(action, slotsFrom({ { "brain", QStringLiteral("Work") }, { "name", QStringLiteral("tax") } }));
    EXPECT_TRUE(none.summary.startsWith(QStringLiteral("No files named \"tax\" in **Work** - it has: ")));
    // Leaves off the first letter so that either spelling counts; a total of 1 proves the two
    // names were merged, whichever one is shown.
    EXPECT_EQ(none.summary.count(QStringLiteral("eport.pdf")), 1);
    // The search also looks in other brains and finds tax-2025.pdf in Home. The hint comes as a
    // command the user can type to find it there.
    EXPECT_TRUE(
        none.summary.endsWith(QStringLiteral(" Found \"tax\" in **Home** - try \"find the file named tax in Home\".")));
    EXPECT_FALSE(none.card);

    // For a brain without files the answer stops at that: there are no names to list, and no hint
    // is added even though Home has a match.
    EXPECT_EQ(runAction(action, slotsFrom({ { "brain", QStringLiteral("Empty") }, { "name", QStringLiteral("tax") } }))
                  .summary,
        QStringLiteral("**Empty** has no files yet."));
}

// --- Preferences -------------------------------------------------------------------------------

TEST_F(BrainManageActionsTest, ThemeStoresTheCodeAndOffersTheWayBack)
{
    const SwitchThemeAction action(services);
    const ActionOutcome dark = runAction(action, slotsFrom({ { "mode", QStringLiteral("dark") } }));
    EXPECT_EQ(dark.summary, QStringLiteral("Done - Dark mode is on. 🌙"));
    EXPECT_EQ(dark.card->title, QStringLiteral("Dark mode"));
    ASSERT_EQ(dark.card->options.size(), 1);
    // No theme was stored before, which counts as the system theme, so that is what the way back
    // leads to.
    EXPECT_EQ(dark.card->options.first().command, QStringLiteral("switch to system mode"));
    EXPECT_EQ(services->userDefaults->intValue(QStringLiteral("ColorCode")), 2);

    // Choosing the theme already in use changes nothing, so no way back is offered.
    EXPECT_TRUE(runAction(action, slotsFrom({ { "mode", QStringLiteral("dark") } })).card->options.isEmpty());
    const ActionOutcome light = runAction(action, slotsFrom({ { "mode", QStringLiteral("light") } }));
    EXPECT_EQ(light.card->options.first().label, QStringLiteral("Switch back to Dark"));

    // A stored code that stands for no known theme is treated as System instead of failing, and
    // the button that leads back names System.
    services->userDefaults->setValue(QStringLiteral("ColorCode"), 7);
    EXPECT_EQ(runAction(action, slotsFrom({ { "mode", QStringLiteral("light") } })).card->options.first().label,
        QStringLiteral("Switch back to System"));
    EXPECT_TRUE(errorOf(action, slotsFrom({ { "mode", QStringLiteral("blue") } }))->asInvalidSlot());

    const RouterContext context;
    // A reply counts as an answer when it is the bare word or clearly speaks of the theme. "dark"
    // inside a sentence about chocolate is not enough, and "blue mode" names no theme.
    for (const auto& [text, taken] : QList<std::pair<QString, bool>> { { QStringLiteral("dark"), true },
             { QStringLiteral("make the theme darker please"), true },
             { QStringLiteral("i like dark chocolate a lot"), false }, { QStringLiteral("blue mode"), false } }) {
        EXPECT_EQ(action.followUpSlots(text, context).has_value(), taken) << text.toStdString();
    }
}

TEST_F(BrainManageActionsTest, ChatModelIsStoredAndShownByItsLastPiece)
{
    QList<std::pair<QString, QString>> switched;
    // Takes the place of the host's model switch and records what it is given, so the test can
    // tell the stored value from the displayed one.
    mutableServices->switchChatModel = [&switched](const QString& provider, const QString& model) {
        switched.append({ provider, model });
    };
    const SwitchChatModelAction action(services);
    const ActionOutcome outcome = runAction(action,
        slotsFrom({ { "provider", QStringLiteral("openrouter") }, { "model", QStringLiteral("openai/gpt-4o") } }));
    // The shown name is the part after the last slash, "gpt-4o", whereas the callback must receive
    // the full "openai/gpt-4o", since the short form alone would lose part of the identifier.
    EXPECT_EQ(
        outcome.summary, QStringLiteral("Switched to **gpt-4o** (openrouter). This chat and new chats will use it."));
    EXPECT_EQ(outcome.card->subtitle, QStringLiteral("openrouter"));
    EXPECT_EQ(switched,
        (QList<std::pair<QString, QString>> { { QStringLiteral("openrouter"), QStringLiteral("openai/gpt-4o") } }));
    EXPECT_TRUE(errorOf(action, slotsFrom({ { "provider", QStringLiteral("openai") } }))->asMissingSlot());

    RouterContext context;
    context.modelCatalog = { { QStringLiteral("openai"), { QStringLiteral("gpt-4o") } } };
    // A sentence that names no model from the catalog is declined. The bare "gpt-4o" is accepted,
    // and its provider is filled in from the catalog entry that lists it.
    EXPECT_FALSE(action.followUpSlots(QStringLiteral("please switch the chat over to the other model"), context));
    const std::optional<ActionSlots> follow = action.followUpSlots(QStringLiteral("gpt-4o"), context);
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->text(QStringLiteral("provider")), QStringLiteral("openai"));
}

TEST_F(BrainManageActionsTest, ToneCanonicalNamesAndAnswers)
{
    const QStringList tones { QStringLiteral("Friendly"), QStringLiteral("Formal") };
    // Outer spaces go, inner runs shrink to one and case is ignored, so "  No   Tone " is read as
    // "no tone" and becomes "default". A custom tone comes back in its listed spelling and must
    // match in full: "friend" does not find "Friendly".
    EXPECT_EQ(SetChatToneAction::canonical(QStringLiteral("  No   Tone "), tones), QStringLiteral("default"));
    EXPECT_EQ(SetChatToneAction::canonical(QStringLiteral("FRIENDLY"), tones), QStringLiteral("Friendly"));
    EXPECT_FALSE(SetChatToneAction::canonical(QStringLiteral("friend"), tones));
    // The words for no tone are checked before the custom tones, so a custom tone called "Normal"
    // can't be reached by typing "normal".
    EXPECT_EQ(SetChatToneAction::canonical(QStringLiteral("normal"), { QStringLiteral("Normal") }),
        QStringLiteral("default"));

    QStringList applied;
    mutableServices->customTones = [&tones] {
        return tones;
    };
    mutableServices->setOpenChatTone = [&applied](const QString& tone) {
        applied.append(tone);
    };
    const SetChatToneAction action(services);
    // Requested and current tone are compared ignoring case, so this is no change. The applied
    // list checked below has no entry from this run.
    EXPECT_EQ(runAction(action,
                  slotsFrom({ { "tone", QStringLiteral("FRIENDLY") }, { "current", QStringLiteral("friendly") } }))
                  .summary,
        QStringLiteral("The tone is already **Friendly**."));
    // "off" is another word for no tone. The callback gets the canonical "default", while the
    // summary shows the longer label meant for the user.
    const ActionOutcome set
        = runAction(action, slotsFrom({ { "tone", QStringLiteral("off") }, { "current", QStringLiteral("Formal") } }));
    EXPECT_EQ(set.summary, QStringLiteral("Done - the tone is now **Default (no tone)** for this chat."));
    EXPECT_EQ(applied, QStringList { QStringLiteral("default") });
    // An unknown tone is not applied. The card offers the default and the two custom tones, three
    // options in all, and a pending slot waits for the choice.
    const ActionOutcome unknown = runAction(action, slotsFrom({ { "tone", QStringLiteral("pirate") } }));
    EXPECT_EQ(unknown.card->options.size(), 3);
    EXPECT_TRUE(unknown.pendingSlot);
    const ActionOutcome pick = runAction(action, slotsFrom({ { "current", QStringLiteral("Formal") } }));
    // The default comes first, then the custom tones in their order, so index 2 is Formal, the
    // current tone, which is the one highlighted.
    EXPECT_EQ(pick.card->options.at(2).style, ActionCardOption::Style::primary);
    // With show set, the tone slot is ignored and nothing is changed. No current tone was passed,
    // so the default is marked as the current one.
    EXPECT_EQ(runAction(action, slotsFrom({ { "show", QStringLiteral("true") }, { "tone", QStringLiteral("Formal") } }))
                  .summary,
        QStringLiteral("Your tones:\n- **Default** ← current\n- Friendly\n- Formal\n\nSay \"set the tone to Friendly\" "
                       "to switch."));

    // Replaced after the action was built. The action asks for the tones on every run, so it sees
    // the empty list at once.
    mutableServices->customTones = [] {
        return QStringList();
    };
    EXPECT_EQ(runAction(action, slotsFrom({ { "tone", QStringLiteral("friendly") } })).card->title,
        QStringLiteral("No custom tones yet"));
    // Having no custom tones does not get in the way of the words for the default, which are
    // understood before the missing tones matter.
    EXPECT_EQ(runAction(action, slotsFrom({ { "tone", QStringLiteral("no tone") } })).summary,
        QStringLiteral("The tone is already **Default**."));

    const RouterContext context;
    // A follow-up must be a known tone word by itself. With no custom tones "friendly" is unknown,
    // and "back to normal please" is declined because of the words around "normal".
    EXPECT_TRUE(action.followUpSlots(QStringLiteral("no tone"), context));
    EXPECT_FALSE(action.followUpSlots(QStringLiteral("friendly"), context));
    EXPECT_FALSE(action.followUpSlots(QStringLiteral("back to normal please"), context));
}

TEST_F(BrainManageActionsTest, PreferencesOpenTheNamedPaneOrExplain)
{
    QStringList opened;
    mutableServices->openPreferences = [&opened](const QString& pane) {
        opened.append(pane);
    };
    const OpenPreferencesAction action(services);
    // "colour" is not a pane name but leads to the General pane.
    EXPECT_EQ(runAction(action, slotsFrom({ { "tab", QStringLiteral("colour") } })).summary,
        QStringLiteral("Opened **Settings → General**."));
    // With no tab given the host is still told to open General, yet the summary speaks of Settings
    // as a whole.
    EXPECT_EQ(runAction(action, {}).summary, QStringLiteral("Opened **Settings**."));
    EXPECT_EQ(opened, (QStringList { QStringLiteral("General"), QStringLiteral("General") }));

    // A redirect takes precedence over the tab: the action explains where the setting is and
    // offers a command, without opening a pane by itself.
    const ActionOutcome tone = runAction(
        action, slotsFrom({ { "redirect", QStringLiteral("createTone") }, { "tab", QStringLiteral("shortcuts") } }));
    EXPECT_EQ(tone.card->options.first().command, QStringLiteral("open tone settings"));
    // The storage switch as the Privacy pane names it on this computer.
    const ActionOutcome storage = runAction(action, slotsFrom({ { "redirect", QStringLiteral("iCloudSync") } }));
    EXPECT_TRUE(storage.summary.contains(QStringLiteral("Settings → Privacy → \"Store Brain in the cloud folder\"")))
        << storage.summary.toStdString();
    EXPECT_EQ(storage.card->title, QStringLiteral("Cloud storage lives in Settings"));
    EXPECT_EQ(storage.card->options.first().command, QStringLiteral("open privacy settings"));
    // Still the two entries from before, so neither redirect called the host.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(runAction(action, slotsFrom({ { "redirect", QStringLiteral("other") } })).card);
}

TEST_F(BrainManageActionsTest, SnippetAsksRefusesTakenNamesAndSavesTrimmed)
{
    int refreshed = 0;
    mutableServices->snippetsChanged = [&refreshed] {
        ++refreshed;
    };
    const CreateSnippetAction action(services);

    // An instruction made of whitespace counts as not given, so the action asks for it and stores
    // nothing.
    const ActionOutcome ask = runAction(action,
        slotsFrom({ { "name", QStringLiteral("Bullet summary") }, { "snippetInstruction", QStringLiteral(" \n ") } }));
    ASSERT_TRUE(ask.pendingSlot);
    EXPECT_EQ(ask.pendingSlot->slotKey, QStringLiteral("snippetInstruction"));

    const ActionOutcome made = runAction(action,
        slotsFrom({ { "name", QStringLiteral("Bullet summary") },
            { "snippetInstruction", QStringLiteral("Summarize\nin three bullets") } }));
    EXPECT_EQ(made.card->title, QStringLiteral("Snippet \"Bullet summary\" created"));
    // The host is told once about the new snippet, and the earlier question did not trigger it.
    EXPECT_EQ(refreshed, 1);
    const QList<SnippetItem> stored = *main.viewContext().fetch<SnippetItem>();
    ASSERT_EQ(stored.size(), 1);
    // The line break inside the instruction is content and must reach the store unchanged.
    EXPECT_EQ(stored.first().instruction, QStringLiteral("Summarize\nin three bullets"));
    EXPECT_EQ(stored.first().brain, std::nullopt) << "no brain is stored as none";

    // Names are compared ignoring case, so "bullet SUMMARY" is already taken by "Bullet summary".
    // The message repeats the name as typed, and the count below confirms that nothing was added.
    EXPECT_EQ(
        runAction(action,
            slotsFrom({ { "name", QStringLiteral("bullet SUMMARY") }, { "snippetInstruction", QStringLiteral("x") } }))
            .summary,
        QStringLiteral("You already have a snippet called **bullet SUMMARY** - pick a different name."));
    EXPECT_EQ(main.viewContext().fetch<SnippetItem>()->size(), 1);
}

TEST_F(BrainManageActionsTest, EveryActionIsRegisteredOnce)
{
    const QList<AssistantActionPtr> actions = brainAndSupportActions(services);
    QSet<ActionID> ids;
    for (const AssistantActionPtr& action : actions) {
        // A second action with an id already seen would make it unclear which one answers, so the
        // loop names the repeated id.
        EXPECT_FALSE(ids.contains(action->id())) << actionIdName(action->id()).toStdString();
        ids.insert(action->id());
    }
    // These fifteen ids must be present. The list may hold others as well, since this loop looks
    // for missing ids and not for extra ones.
    for (ActionID id : { ActionID::addFilesToBrain, ActionID::autoFile, ActionID::listBrains, ActionID::getBrainStatus,
             ActionID::reindexBrain, ActionID::connectSource, ActionID::openBrainSettings, ActionID::setBrainAutoSync,
             ActionID::setBrainInstructions, ActionID::findFiles, ActionID::switchTheme, ActionID::switchChatModel,
             ActionID::setChatTone, ActionID::openPreferences, ActionID::createSnippet }) {
        EXPECT_TRUE(ids.contains(id)) << actionIdName(id).toStdString();
    }
}

// --- Indexing-done notifier --------------------------------------------------------------------

/// A notifier and the done notes it posted, in order.
struct DoneNotes
{
    explicit DoneNotes(ObjectStore* store)
        : notifier(store, notices)
    {
        // The callback captures this struct and writes into posted, so the struct must stay where
        // it was built. Its QObject member already rules out copying.
        notices->observe(AssistantIndexingNotifier::assistantIndexingRunDone, &context,
            [this](const QVariant& payload) { posted.append(payload.toMap()); });
    }

    // Members are initialised in the order they are declared. The notifier receives this pointer
    // in its constructor, so it has to stay above notifier, or a pointer not yet constructed would
    // be passed.
    std::shared_ptr<NotificationCenter> notices = std::make_shared<NotificationCenter>();
    QList<QVariantMap> posted;
    QObject context;
    AssistantIndexingNotifier notifier;
};

TEST_F(BrainManageActionsTest, TheWaitingThreadHearsOnceWhenItsBrainsRunEnds)
{
    brainWithStates(QStringLiteral("Research"),
        { { QStringLiteral("/r/a.txt"), FileLoadedType::Indexed },
            { QStringLiteral("/r/b.txt"), FileLoadedType::NotIndexed } });
    DoneNotes told(&main);
    AssistantIndexingNotifier& notifier = told.notifier;
    const QList<QVariantMap>& posted = told.posted;
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();

    // Two threads wait for the same brain, since names are compared ignoring case. The later wait
    // replaces the earlier one, so just the second thread is told, and the text uses the name in
    // the spelling that thread gave.
    notifier.expectCompletion(QStringLiteral("Research"), first);
    notifier.expectCompletion(QStringLiteral("research"), second);
    // The end of another brain's run must not release the wait.
    notifier.indexingRunEnded(QStringLiteral("Other"));
    EXPECT_TRUE(posted.isEmpty());
    notifier.indexingRunEnded(QStringLiteral("RESEARCH"));
    // The first matching end used up the wait, so this second one posts nothing and the total
    // stays at 1.
    notifier.indexingRunEnded(QStringLiteral("Research"));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value(QStringLiteral("thread")).toUuid(), second);
    EXPECT_EQ(posted.first().value(QStringLiteral("brain")).toString(), QStringLiteral("research"));
    // One of the two files is indexed, which gives "1 of 2" and a pointer to the status command in
    // place of the check mark.
    EXPECT_EQ(posted.first().value(QStringLiteral("text")).toString(),
        QStringLiteral("**research** finished indexing - 1 of 2 indexed; 1 couldn't be indexed. Ask \"status of "
                       "research\" for the why."));
}

TEST_F(BrainManageActionsTest, ARunOverBeforeTheThreadWaitsStillReachesItButAnEarlierOneDoesNot)
{
    brainWithStates(QStringLiteral("Research"), { { QStringLiteral("/r/a.txt"), FileLoadedType::Indexed } });
    // The ends heard before the mark, the ends heard between the mark and the wait, and whether the
    // waiting thread is told at once.
    struct Case
    {
        const char* what;
        QStringList endedBeforeMark;
        QStringList endedAfterMark;
        bool toldAtOnce;
    };
    // Only an end of the same brain after the mark releases the wait at once. In the last case
    // Research ended before the mark, which does not count, and again after Other, which does;
    // this also shows that another brain's end in between does not hide it.
    const Case cases[] = {
        { "the run ended before the reply", {}, { QStringLiteral("research") }, true },
        { "an earlier run of the brain", { QStringLiteral("Research") }, {}, false },
        { "another brain's run", {}, { QStringLiteral("Other") }, false },
        { "both, the brain's own last", { QStringLiteral("Research") },
            { QStringLiteral("Other"), QStringLiteral("Research") }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because run ends remembered from one case could otherwise
        // satisfy the wait of the next.
        DoneNotes told(&main);
        AssistantIndexingNotifier& notifier = told.notifier;
        const QList<QVariantMap>& posted = told.posted;
        for (const QString& brain : c.endedBeforeMark) {
            notifier.indexingRunEnded(brain);
        }
        // Records how many runs had ended at this moment. Passing it on later lets the notifier
        // tell ends that came after the mark from older ones, closing the gap in which a short run
        // ends before its thread begins to wait.
        const quint64 mark = notifier.runsEnded();
        for (const QString& brain : c.endedAfterMark) {
            notifier.indexingRunEnded(brain);
        }
        const QUuid thread = QUuid::createUuid();
        notifier.expectCompletion(QStringLiteral("Research"), thread, mark);
        if (c.toldAtOnce) {
            ASSERT_EQ(posted.size(), 1);
            EXPECT_EQ(posted.first().value(QStringLiteral("thread")).toUuid(), thread);
            EXPECT_EQ(posted.first().value(QStringLiteral("text")).toString(),
                QStringLiteral("✅ **Research** finished indexing - 1 file indexed. Ask me anything from it."));
            // Told once: the run's end is not told a second time when another run of the brain ends.
            notifier.indexingRunEnded(QStringLiteral("Research"));
            EXPECT_EQ(posted.size(), 1);
        } else {
            // Nothing relevant ended after the mark, so the wait stays open, and the next end of
            // Research must still reach the thread.
            EXPECT_TRUE(posted.isEmpty());
            notifier.indexingRunEnded(QStringLiteral("Research"));
            ASSERT_EQ(posted.size(), 1);
            EXPECT_EQ(posted.first().value(QStringLiteral("thread")).toUuid(), thread);
        }
    }
}

TEST_F(BrainManageActionsTest, DoneTextsAndChips)
{
    // A summary with no counts gives the bare sentence, with no "0 of 0" and no check mark.
    BrainFileQuery::NotIndexedSummary summary;
    EXPECT_EQ(AssistantIndexingNotifier::doneMessage(QStringLiteral("X"), summary),
        QStringLiteral("**X** finished indexing."));
    summary.indexed = 10;
    EXPECT_EQ(AssistantIndexingNotifier::doneMessage(QStringLiteral("X"), summary),
        QStringLiteral("✅ **X** finished indexing - all 10 files indexed. Ask me anything from it."));
    // The total is made of indexed and blocked files, 10 + 2 = 12. With files left out, the check
    // mark disappears and the text says how many could not be indexed.
    summary.blocked[FileLoadedType::UnSupported] = 2;
    EXPECT_TRUE(AssistantIndexingNotifier::doneMessage(QStringLiteral("X"), summary)
                    .startsWith(QStringLiteral("**X** finished indexing - 10 of 12 indexed; 2 couldn't be indexed.")));
    // Each chip's command is a full phrase with the brain's name in it, so it still makes sense
    // when sent without the message it belongs to.
    const QList<chat::HappyChip> chips = AssistantIndexingNotifier::doneChips(QStringLiteral("X"));
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips.at(0).command, QStringLiteral("What's in X?"));
    EXPECT_EQ(chips.at(1).command, QStringLiteral("status of X"));
}

} // namespace corvane::assistant_test
