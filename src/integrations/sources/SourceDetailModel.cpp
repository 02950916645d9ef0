#include "integrations/sources/SourceDetailModel.h"
#include "foundation/CountText.h"

#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "integrations/autosync/AutoSyncService.h"

namespace corvane {

using indexing::BrainFileType;

const QString SourceDetailModel::sharedBrainAddMessage
    = QStringLiteral("You can't add files to this brain as it is shared by another user");
const QString SourceDetailModel::busyMessage
    = QStringLiteral("Brain is currently updating, please wait for it to complete.");
const QString SourceDetailModel::sharedBrainSyncMessage
    = QStringLiteral("You can't add data to this brain as it is shared by another user.");

SourceDetailModel::SourceDetailModel(ConnectedSource source, Services services, QObject* parent)
    : ObservableObject(parent)
    , m_source(std::move(source))
    , m_services(std::move(services))
{ }

QString SourceDetailModel::title(BrainFileType kind)
{
    switch (kind) {
    case BrainFileType::File:
        return QStringLiteral("Files & Folders");
    case BrainFileType::WebURL:
        return QStringLiteral("Web Pages");
    case BrainFileType::Notes:
        return QStringLiteral("Notes Captured");
    case BrainFileType::YouTube:
        return QStringLiteral("YouTube");
    case BrainFileType::Integrations:
        return QStringLiteral("Integrations");
    }
    return {};
}

QString SourceDetailModel::symbol(BrainFileType kind)
{
    switch (kind) {
    case BrainFileType::File:
        return QStringLiteral("folder");
    case BrainFileType::WebURL:
        return QStringLiteral("safari");
    case BrainFileType::Notes:
        return QStringLiteral("list.bullet.clipboard");
    case BrainFileType::YouTube:
        return QStringLiteral("video");
    case BrainFileType::Integrations:
        return QStringLiteral("link");
    }
    return {};
}

QString SourceDetailModel::addButtonTitle(BrainFileType kind)
{
    switch (kind) {
    case BrainFileType::File:
        return QStringLiteral("Add Files");
    case BrainFileType::WebURL:
        return QStringLiteral("Add Webpages");
    case BrainFileType::Notes:
        return QStringLiteral("Add notes");
    case BrainFileType::YouTube:
        return QStringLiteral("Add video");
    case BrainFileType::Integrations:
        return QStringLiteral("Add Source");
    }
    return {};
}

QString SourceDetailModel::countLine(int total, std::optional<int> overall)
{
    if (!overall || *overall <= 0 || *overall == total) {
        return countText(overall && *overall > 0 ? *overall : total, QStringLiteral("file")) + QStringLiteral(" total");
    }
    return countText(*overall, QStringLiteral("file")) + QStringLiteral(" total \u00B7 ") + QString::number(total)
        + QStringLiteral(" in this view");
}

QString SourceDetailModel::countLine() const
{
    // Until the source has been counted, the panel's count of it stands in: it is not empty.
    const std::optional<filelist::SourceStatistics> counted = m_services.brains
        ? m_services.brains->sourceFigures().countedSourceStatistics(kind(), std::nullopt)
        : std::nullopt;
    return countLine(counted ? int(counted->total) : m_source.fileCount, std::nullopt);
}

void SourceDetailModel::banner(const QString& message, LumenoErrorType type)
{
    if (!m_services.brains) {
        return;
    }
    LumenoErrorItem item;
    item.message = message;
    item.type = type;
    item.autoDismissAfter = 5.0;
    m_services.brains->errorListView.update([&item](QList<LumenoErrorItem>& list) { list.append(item); });
}

SourceDetailModel::AddAction SourceDetailModel::add()
{
    const std::optional<BrainItemNew> brain
        = m_services.brains ? m_services.brains->selectedBrain.get() : std::optional<BrainItemNew>();
    if (brain && brain->sharedByOther) {
        banner(sharedBrainAddMessage);
        return AddAction::refusedShared;
    }
    switch (kind()) {
    case BrainFileType::File:
        return AddAction::chooseFiles;
    case BrainFileType::WebURL:
        return AddAction::addWebPages;
    case BrainFileType::YouTube:
        return AddAction::addVideos;
    case BrainFileType::Notes:
        return AddAction::nothing;
    case BrainFileType::Integrations:
        return AddAction::addSources;
    }
    return AddAction::nothing;
}

bool SourceDetailModel::canSync() const
{
    return !isSyncing.get() && !(m_services.isIndexing && m_services.isIndexing());
}

QCoro::Task<void> SourceDetailModel::syncNow()
{
    if (m_services.isIndexing && m_services.isIndexing()) {
        banner(busyMessage);
        co_return;
    }
    const std::optional<BrainItemNew> brain
        = m_services.brains ? m_services.brains->selectedBrain.get() : std::optional<BrainItemNew>();
    if (brain && brain->sharedByOther) {
        banner(sharedBrainSyncMessage);
        co_return;
    }
    // Adding needs a brain: without one there is nothing to sync into.
    if (!brain || isSyncing.get() || !m_services.syncFolders) {
        co_return;
    }
    isSyncing.set(true);
    QPointer<SourceDetailModel> self(this);
    auto syncing = m_services.syncFolders(brain->objectId);
    const AutoSyncReport report = co_await std::move(syncing);
    if (!self) {
        co_return;
    }
    const SyncOutcome outcome = syncOutcome(report, brain->objectId);
    banner(outcome.message, outcome.type);
    isSyncing.set(false);
    // The cached figures of the source are counted again for the header.
    if (m_services.brains) {
        auto counting = m_services.brains->sourceFigures().refreshSourceMetadata(kind(), std::nullopt);
        co_await std::move(counting);
    }
}

SourceDetailModel::SyncOutcome SourceDetailModel::syncOutcome(const AutoSyncReport& report, const QUuid& brainKey)
{
    if (report.skipped.contains(brainKey)) {
        return { busyMessage, LumenoErrorType::warning };
    }
    // Only folders that follow their files take part: without one, a sync finds nothing, and a
    // silent end looked as though the button did nothing.
    if (report.foldersFollowed == 0) {
        return { QStringLiteral("No folder of this brain is synced. To sync new files in folder, enable Auto Sync."),
            LumenoErrorType::warning };
    }
    QStringList found;
    if (report.changes.added > 0) {
        found << countText(report.changes.added, QStringLiteral("new item"));
    }
    if (report.changes.markedGone > 0) {
        found << QString::number(report.changes.markedGone) + QStringLiteral(" removed");
    }
    if (report.changes.restored > 0) {
        found << QString::number(report.changes.restored) + QStringLiteral(" restored");
    }
    QString message = found.isEmpty() ? QStringLiteral("Sync finished: nothing changed in the synced folders")
                                      : QStringLiteral("Sync finished: ") + found.join(QStringLiteral(", "));
    if (report.foldersNotListed > 0) {
        message += QStringLiteral("; ") + countText(report.foldersNotListed, QStringLiteral("folder"))
            + QStringLiteral(" could not be read");
    }
    return { message + u'.', report.foldersNotListed > 0 ? LumenoErrorType::warning : LumenoErrorType::success };
}

} // namespace corvane

#include "moc_SourceDetailModel.cpp"
