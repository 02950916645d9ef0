/*
 * Publishes the participants of a share and the state of loading them, and ends the share after a
 * confirmation. Both coroutines build a share object for the brain's record and await its answer,
 * then check that the model still exists before touching its members. The header, the row names
 * and the notice are computed from the published values at each call.
 */
#include "store/ParticipantListModel.h"

#include "foundation/DebugLog.h"
#include "platform/AlertService.h"

#include <QPointer>

namespace corvane {

ParticipantListModel::ParticipantListModel(
    ShareServices services, QString brainName, QString recordName, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_brainName(std::move(brainName))
    , m_recordName(std::move(recordName))
{ }

QString ParticipantListModel::headerText() const
{
    return QStringLiteral("Shared users(%1)").arg(participants.get().size());
}

// A row out of range gives an empty string, while a participant whose given name is absent or
// empty gives "Unknown".
QString ParticipantListModel::nameAt(int row) const
{
    const auto& list = participants.get();
    if (row < 0 || row >= list.size()) {
        return {};
    }
    const auto& name = list.at(row).givenName;
    return name && !name->isEmpty() ? *name : QStringLiteral("Unknown");
}

// Rows already held change the wording. A refresh over three rows says nothing while loading,
// whereas a first load shows "Loading…"; a failure warns of outdated rows only if there are some.
QString ParticipantListModel::loadNotice() const
{
    switch (loadState.get()) {
    case LoadState::NotLoaded:
    case LoadState::Loading:
        return participants.get().isEmpty() ? QStringLiteral("Loading…") : QString();
    case LoadState::Loaded:
        return {};
    case LoadState::Failed:
        return participants.get().isEmpty()
            ? QStringLiteral("The people this brain is shared with could not be loaded. Check your connection and "
                             "open the list again.")
            : QStringLiteral("The list could not be refreshed and may be out of date. Check your connection and "
                             "open it again.");
    }
    return {};
}

QCoro::Task<void> ParticipantListModel::fetchParticipants()
{
    print(QStringLiteral("fetchParticipants"));
    QPointer<ParticipantListModel> self(this);
    loadState.set(LoadState::Loading);
    // Held by the coroutine so that the share object lives until its answer has arrived.
    auto share = std::make_unique<iCloudShare>(m_services, m_brainName, QString(), QString(), QString(), m_recordName);
    auto asking = share->getParticipants();
    auto found = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    if (!found) {
        print(QStringLiteral("fetchParticipants: the participants could not be fetched"));
        loadState.set(LoadState::Failed);
        co_return;
    }
    // Set before the state, so an observer that reacts to Loaded already finds the new rows.
    participants.set(*found);
    loadState.set(LoadState::Loaded);
}

QCoro::Task<bool> ParticipantListModel::stopSharing()
{
    // Unlike `stopping`, this flag also covers the time the question is open.
    if (m_busy) {
        co_return false;
    }
    QPointer<ParticipantListModel> self(this);
    // Ending a share takes the brain away from everyone it was shared with: only on the user's word.
    QPointer<AlertService> alerts(m_services.alerts);
    if (!alerts) {
        print(QStringLiteral("stopSharing: no one can confirm it, so the share stays"));
        co_return false;
    }
    // Set before the first suspension. Every later exit with the model still alive has to clear
    // it, or no further stop could start.
    m_busy = true;
    AlertQuestion question;
    question.title = QStringLiteral("Stop sharing “%1”?").arg(m_brainName);
    question.message = QStringLiteral(
        "Everyone it is shared with loses access to this brain. To share it again you send a new invitation.");
    question.buttons = { QStringLiteral("Stop Sharing"), QStringLiteral("Cancel") };
    question.style = AlertStyle::Warning;
    auto asking = alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    if (!self) {
        co_return false;
    }
    // Index 0 is "Stop Sharing", the first entry of the button list above, so the order there
    // matters. Any other index declines.
    if (answer.index != 0) {
        m_busy = false;
        co_return false;
    }
    stopping.set(true);
    errorText.set(QString());
    auto share = std::make_unique<iCloudShare>(m_services, m_brainName, QString(), QString(), QString(), m_recordName);
    auto ending = share->stopSharing();
    const bool stopped = co_await std::move(ending);
    if (!self) {
        // The model is gone, but the caller still learns the real outcome.
        co_return stopped;
    }
    stopping.set(false);
    m_busy = false;
    if (!stopped) {
        errorText.set(QStringLiteral("Sharing could not be stopped. Please try again."));
        co_return false;
    }
    participants.set({});
    // Emitted after all state is settled. A receiver may delete the model here, so no member is
    // used afterwards.
    Q_EMIT closeRequested();
    co_return true;
}

} // namespace corvane

#include "moc_ParticipantListModel.cpp"
