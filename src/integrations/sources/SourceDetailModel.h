#pragma once

#include "brain/ConnectedSource.h"
#include "brain/LumenoErrorItem.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/Observable.h"
#include "integrations/autosync/AutoSyncService.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class BrainViewModel;

/// What the detail of one connected source of the selected brain says and does, without widgets:
/// its titles, its count line, its add action and "Sync Now". It keeps its own state (never the
/// brain controller's list of rows); every change to the brain goes through the brain controller
/// or the folder sync. GUI thread only.
class SourceDetailModel : public ObservableObject
{
    Q_OBJECT
public:
    struct Services
    {
        /// Required: the selected brain, its banners and whether a run indexes.
        QPointer<BrainViewModel> brains;
        /// Re-reads the brain's synced folders (by the brain's store key), saves what changed in one
        /// save under the indexing lock and indexes it; the report says whether the brain was synced.
        std::function<QCoro::Task<AutoSyncReport>(QUuid brainKey)> syncFolders;
        /// Whether a run holds the indexing lock (any brain); absent: never.
        std::function<bool()> isIndexing;
    };

    /// What the add button does for the source's kind.
    enum class AddAction
    {
        /// The brain is shared by another user: a banner says so and nothing opens.
        refusedShared,
        chooseFiles,
        addWebPages,
        addVideos,
        /// Notes come in through the palette: nothing opens.
        nothing,
        addSources,
    };

    static const QString sharedBrainAddMessage;
    static const QString busyMessage;
    static const QString sharedBrainSyncMessage;

    SourceDetailModel(ConnectedSource source, Services services, QObject* parent = nullptr);

    const ConnectedSource& source() const { return m_source; }
    indexing::BrainFileType kind() const { return m_source.brainFileType; }

    static QString title(indexing::BrainFileType kind);
    /// The kind's symbol name in the icon table.
    static QString symbol(indexing::BrainFileType kind);
    static QString addButtonTitle(indexing::BrainFileType kind);
    /// "12 files total", or "40 files total · 12 in this view" when the overall count differs.
    static QString countLine(int total, std::optional<int> overall);

    /// The header's count line for the counted statistics of the source; the panel's count of it
    /// until it has been counted.
    QString countLine() const;
    /// Decides the add action (and puts up the shared-brain banner when refused).
    AddAction add();

    /// "Sync Now" can be pressed: no sync from here is under way and no run indexes.
    bool canSync() const;
    Published<bool> isSyncing { this, false };
    /// Re-reads the brain's synced folders and indexes what changed; `isSyncing` holds until the
    /// run has ended, and a banner then says what the sync found. Refused with a banner while a run
    /// indexes or when the brain is shared by another user.
    QCoro::Task<void> syncNow();

    /// What a sync of the brain `brainKey` tells the user when it ends, and how.
    struct SyncOutcome
    {
        QString message;
        LumenoErrorType type = LumenoErrorType::success;
        bool operator==(const SyncOutcome&) const = default;
    };
    static SyncOutcome syncOutcome(const AutoSyncReport& report, const QUuid& brainKey);

private:
    void banner(const QString& message, LumenoErrorType type = LumenoErrorType::warning);

    ConnectedSource m_source;
    Services m_services;
};

} // namespace corvane
