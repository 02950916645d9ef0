/*
 * Turns presets into cloud records, saves them to the private database and reports the account's
 * state to a screen. rawValue() supplies the record type and field names that PresetItem::record()
 * writes. CloudKitService passes calls to a database it only points to, so the database must
 * outlive it, and turns some errors into states. OnboardingViewModel awaits that check and
 * publishes a successful result.
 */
#include "prefs/PresetCloudRecords.h"

#include "foundation/DebugLog.h"

#include <QHash>
#include <QPointer>
#include <QUuid>

namespace corvane {

namespace presetKeys {

// The body case leaves the switch for the last return, so every path returns a name.
QString rawValue(PresetKeys key)
{
    switch (key) {
    case PresetKeys::type:
        return QStringLiteral("PresetItem");
    case PresetKeys::id:
        return QStringLiteral("id");
    case PresetKeys::title:
        return QStringLiteral("title");
    case PresetKeys::body:
        break;
    }
    return QStringLiteral("body");
}

std::optional<PresetKeys> fromRaw(QStringView raw)
{
    // This list is written out by hand: a key added to the enum must be added here too, or
    // fromRaw() never finds it. The record type counts as a key, so "PresetItem" gives
    // PresetKeys::type.
    for (PresetKeys key : { PresetKeys::type, PresetKeys::id, PresetKeys::title, PresetKeys::body }) {
        if (raw == rawValue(key)) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace presetKeys

CloudRecord PresetItem::record() const
{
    CloudRecord record;
    record.id.recordName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.id.zone.name = defaultZoneName;
    record.recordType = presetKeys::rawValue(PresetKeys::type);
    record.fields.insert(presetKeys::rawValue(PresetKeys::id), id);
    record.fields.insert(presetKeys::rawValue(PresetKeys::title), title);
    record.fields.insert(presetKeys::rawValue(PresetKeys::body), body);
    return record;
}

// Hashes the same three fields that operator== compares, so equal items get equal hashes.
size_t qHash(const PresetItem& item, size_t seed)
{
    return qHashMulti(seed, item.id, item.title, item.body);
}

CloudKitService::CloudKitService(CloudDatabase& database)
    : m_database(&database)
{ }

QCoro::Task<Result<void>> CloudKitService::save(CloudRecord record)
{
    auto saving = m_database->saveRecord(CloudScope::Private, std::move(record));
    Result<CloudRecord> saved = co_await std::move(saving);
    if (!saved) {
        co_return saved.error();
    }
    co_return Result<void>();
}

QCoro::Task<Result<CloudAccountStatus>> CloudKitService::checkAccountStatus()
{
    // Without an account the answer is known, and the database is not asked for a user.
    if (!m_database->hasAccount()) {
        co_return CloudAccountStatus::noAccount;
    }
    auto asking = m_database->currentUserRecordName();
    Result<QString> user = co_await std::move(asking);
    if (user) {
        co_return CloudAccountStatus::available;
    }
    // Domain and code are compared together, because another domain may use the same number for
    // something else.
    if (user.error().domain() == cloudErrorDomain && user.error().code() == CloudNotAuthenticated) {
        co_return CloudAccountStatus::noAccount;
    }
    if (user.error().domain() == cloudErrorDomain && user.error().code() == CloudNetworkUnavailable) {
        co_return CloudAccountStatus::temporarilyUnavailable;
    }
    co_return user.error();
}

OnboardingViewModel::OnboardingViewModel(CloudDatabase& database, QObject* parent)
    : ObservableObject(parent)
    , m_service(database)
{ }

QCoro::Task<void> OnboardingViewModel::fetchAccountStatus()
{
    // The model may be destroyed while the check is awaited; this pointer then turns null and no
    // member is touched.
    QPointer<OnboardingViewModel> self(this);
    auto checking = m_service.checkAccountStatus();
    Result<CloudAccountStatus> status = co_await std::move(checking);
    if (!self) {
        co_return;
    }
    if (!status) {
        print("The cloud account could not be checked: ", status.error());
        co_return;
    }
    accountStatus.set(*status);
}

} // namespace corvane

#include "moc_PresetCloudRecords.cpp"
