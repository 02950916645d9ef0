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

    /// The share's participants other than the owner.
    Published<QList<CloudParticipant>> participants { this };
    /// True while a stop is on its way; the button shows it and cannot be pressed twice.
    Published<bool> stopping { this, false };
    /// The last failure to show, empty when none.
    Published<QString> errorText { this };

    /// "Shared users(N)".
    QString headerText() const;
    /// The given name of the participant in row `row`, or "Unknown".
    QString nameAt(int row) const;

    /// Refreshes the list (each time the view appears). When the cloud cannot answer, the list
    /// keeps what it showed.
    QCoro::Task<void> fetchParticipants();
    /// Ends the share for every participant, once the user confirmed it. `closeRequested` follows
    /// only when the share really ended; a failure stays visible in `errorText`.
    QCoro::Task<bool> stopSharing();

Q_SIGNALS:
    void closeRequested();

private:
    ShareServices m_services;
    QString m_brainName;
    QString m_recordName;
};

} // namespace corvane
