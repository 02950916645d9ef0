#pragma once

#include "foundation/Observable.h"
#include "platform/CloudDatabase.h"
#include "store/iCloudShare.h"

#include <QCoro/QCoroTask>

namespace corvane {

/// The model of the participant list of a shared brain (`iCloudParticipantList`): how many people
/// the brain is shared with, their first names, and ending the share. GUI thread.
class ParticipantListModel : public ObservableObject
{
    Q_OBJECT
public:
    /// `recordName` is the brain's id, which keys its shared record.
    ParticipantListModel(ShareServices services, QString brainName, QString recordName, QObject* parent = nullptr);

    enum class LoadState
    {
        NotLoaded,
        Loading,
        Loaded,
        /// The last fetch failed; `participants` is what the list held before, if anything.
        Failed,
    };

    /// The share's participants other than the owner.
    Published<QList<CloudParticipant>> participants { this };
    Published<LoadState> loadState { this, LoadState::NotLoaded };
    /// True while a stop is on its way; the button shows it and cannot be pressed twice.
    Published<bool> stopping { this, false };
    /// The last failure to show, empty when none.
    Published<QString> errorText { this };

    /// "Shared users(N)".
    QString headerText() const;
    /// The given name of the participant in row `row`, or "Unknown".
    QString nameAt(int row) const;

    /// What the list says about itself instead of rows, or above them: empty once it is loaded.
    QString loadNotice() const;

    /// Refreshes the list (each time the view appears). When the cloud cannot answer, the list
    /// keeps what it showed and `loadState` says it failed.
    QCoro::Task<void> fetchParticipants();
    /// Asks the user to confirm, then ends the share for every participant. `closeRequested`
    /// follows only when the share really ended; a failure stays visible in `errorText`. Nothing
    /// happens when the user declines or no one can be asked.
    QCoro::Task<bool> stopSharing();

Q_SIGNALS:
    void closeRequested();

private:
    ShareServices m_services;
    QString m_brainName;
    QString m_recordName;
    /// From the question until the stop ended: a second press does nothing.
    bool m_busy = false;
};

} // namespace corvane
