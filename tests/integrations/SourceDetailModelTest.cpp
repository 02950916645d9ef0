/*
 * Pins down the wording and the guards of a source's detail panel through SourceDetailModel. The
 * table-driven checks feed its static text functions and compare whole strings, so a changed word
 * fails the row that holds it. One check builds a model with a source and a single service hook,
 * then syncs and adds without a brain. No real folder is read: sync reports are made by hand or
 * come back empty from the hook.
 */
#include "integrations/sources/SourceDetailModel.h"

#include "integrations/autosync/AutoSyncService.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using indexing::BrainFileType;

// In these rows the overall figure shows only where it tells more than the view's own 12: absent,
// zero, negative and equal values give the short line, while 40 gives both numbers.
TEST(SourceDetailModelTest, CountLineOfTheHeader)
{
    const struct
    {
        std::optional<int> overall;
        const char* expected;
    } cases[] = {
        { std::nullopt, "12 files total" },
        { 0, "12 files total" },
        { -3, "12 files total" },
        { 12, "12 files total" },
        { 40, "40 files total \u00B7 12 in this view" },
    };
    for (const auto& c : cases) {
        // The streamed -99 marks the row with no overall figure, since no other row uses that
        // number.
        EXPECT_EQ(SourceDetailModel::countLine(12, c.overall), QString::fromUtf8(c.expected))
            << c.overall.value_or(-99);
    }
}

TEST(SourceDetailModelTest, EachKindHasItsTitleSymbolAndAddButton)
{
    const struct
    {
        BrainFileType kind;
        const char* title;
        const char* symbol;
        const char* add;
    } cases[] = {
        { BrainFileType::File, "Files & Folders", "folder", "Add Files" },
        { BrainFileType::WebURL, "Web Pages", "safari", "Add Webpages" },
        { BrainFileType::Notes, "Notes Captured", "list.bullet.clipboard", "Add notes" },
        { BrainFileType::YouTube, "YouTube", "video", "Add video" },
        { BrainFileType::Integrations, "Integrations", "link", "Add Source" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(SourceDetailModel::title(c.kind), QString::fromUtf8(c.title));
        EXPECT_EQ(SourceDetailModel::symbol(c.kind), QString::fromUtf8(c.symbol));
        EXPECT_EQ(SourceDetailModel::addButtonTitle(c.kind), QString::fromUtf8(c.add));
    }
}

TEST(SourceDetailModelTest, WithoutABrainNothingIsSyncedOrAdded)
{
    int syncs = 0;
    SourceDetailModel::Services services;
    // The count rises when the hook is called, not when its task is awaited. The inner lambda
    // captures nothing, so its coroutine does not depend on the temporary closure that started it.
    services.syncFolders = [&syncs](QUuid) -> QCoro::Task<AutoSyncReport> {
        ++syncs;
        return []() -> QCoro::Task<AutoSyncReport> {
            co_return AutoSyncReport {};
        }();
    };
    ConnectedSource source;
    source.brainFileType = BrainFileType::WebURL;
    source.fileCount = 3;
    SourceDetailModel model(source, services);
    // Not counted yet: the panel's count of the source stands in, never "0 files".
    EXPECT_EQ(model.countLine(), QStringLiteral("3 files total"));
    // canSync() answers true even without a brain, so the guard sits in syncNow(): it finishes
    // without calling the hook and leaves isSyncing off.
    EXPECT_TRUE(model.canSync());
    QCoro::waitFor(model.syncNow());
    EXPECT_EQ(syncs, 0);
    EXPECT_FALSE(model.isSyncing.get());
    EXPECT_EQ(model.add(), SourceDetailModel::AddAction::addWebPages);
}

// What the end of a sync says: the busy refusal, no followed folder, nothing changed, and each
// kind of change counted in agreeing words.
TEST(SourceDetailModelTest, TheEndOfASyncSaysWhatItFound)
{
    const QUuid brain = QUuid::createUuid();
    // Arguments go by position: report(1, 3, 2, 1, 0) follows one folder with 3 added, 2 gone, 1
    // restored and none unread, which reads "3 new items, 2 removed, 1 restored".
    const auto report = [](int followed, int added, int gone, int restored, int unread) {
        AutoSyncReport made;
        made.foldersFollowed = followed;
        made.changes.added = added;
        made.changes.markedGone = gone;
        made.changes.restored = restored;
        made.foldersNotListed = unread;
        return made;
    };
    AutoSyncReport busy;
    // The refusal is told by the brain's id in skipped, so syncOutcome() below has to be asked
    // about this same id.
    busy.skipped = { brain };
    const struct
    {
        AutoSyncReport report;
        const char* message;
        LumenoErrorType type;
    } cases[] = {
        { busy, "Brain is currently updating, please wait for it to complete.", LumenoErrorType::warning },
        { report(0, 0, 0, 0, 0), "No folder of this brain is synced. To sync new files in folder, enable Auto Sync.",
            LumenoErrorType::warning },
        { report(2, 0, 0, 0, 0), "Sync finished: nothing changed in the synced folders.", LumenoErrorType::success },
        { report(1, 1, 0, 0, 0), "Sync finished: 1 new item.", LumenoErrorType::success },
        { report(1, 3, 2, 1, 0), "Sync finished: 3 new items, 2 removed, 1 restored.", LumenoErrorType::success },
        { report(3, 0, 0, 0, 1), "Sync finished: nothing changed in the synced folders; 1 folder could not be read.",
            LumenoErrorType::warning },
    };
    for (const auto& c : cases) {
        const SourceDetailModel::SyncOutcome outcome = SourceDetailModel::syncOutcome(c.report, brain);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome.type, c.type) << c.message;
    }
}

} // namespace
} // namespace corvane
