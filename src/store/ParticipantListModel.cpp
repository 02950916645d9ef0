#include "store/ParticipantListModel.h"

#include "foundation/DebugLog.h"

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

QString ParticipantListModel::nameAt(int row) const
{
    const auto& list = participants.get();
    if (row < 0 || row >= list.size()) {
        return {};
    }
    const auto& name = list.at(row).givenName;
    return name && !name->isEmpty() ? *name : QStringLiteral("Unknown");
}

QCoro::Task<void> ParticipantListModel::fetchParticipants()
{
    print(QStringLiteral("fetchParticipants"));
    QPointer<ParticipantListModel> self(this);
    auto share = std::make_unique<iCloudShare>(m_services, m_brainName, QString(), QString(), QString(), m_recordName);
    auto asking = share->getParticipants();
    auto found = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    if (found) {
        participants.set(*found);
    }
}

QCoro::Task<bool> ParticipantListModel::stopSharing()
{
    if (stopping.get()) {
        co_return false;
    }
    QPointer<ParticipantListModel> self(this);
    stopping.set(true);
    errorText.set(QString());
    auto share = std::make_unique<iCloudShare>(m_services, m_brainName, QString(), QString(), QString(), m_recordName);
    auto ending = share->stopSharing();
    const bool stopped = co_await std::move(ending);
    if (!self) {
        co_return stopped;
    }
    stopping.set(false);
    if (!stopped) {
        errorText.set(QStringLiteral("Sharing could not be stopped. Please try again."));
        co_return false;
    }
    participants.set({});
    Q_EMIT closeRequested();
    co_return true;
}

} // namespace corvane

#include "moc_ParticipantListModel.cpp"
