#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "platform/CloudDatabase.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {

/// The record vocabulary of a preset kept in the user's cloud database.
enum class PresetKeys
{
    type,
    id,
    title,
    body,
};

namespace presetKeys {
QString rawValue(PresetKeys key);
/// Exact and case-sensitive: "Title" is not a key.
std::optional<PresetKeys> fromRaw(QStringView raw);
} // namespace presetKeys

/// The zone every account has without creating it.
inline const QString defaultZoneName = QStringLiteral("_defaultZone");

/// A preset as a cloud record: its identity, title and content.
struct PresetItem
{
    QString id;
    QString title;
    QString body;

    /// A new record every time it is read: a fresh record name (never the item's id) in the
    /// default zone, with the three fields.
    CloudRecord record() const;
    bool operator==(const PresetItem&) const = default;
};
size_t qHash(const PresetItem& item, size_t seed = 0);

enum class CloudAccountStatus
{
    couldNotDetermine,
    available,
    restricted,
    noAccount,
    temporarilyUnavailable,
};

/// Saves preset records into the account's private database and tells the account's state. On this
/// desktop the database is the local-only one, which has no account: the status is "no account"
/// and saves fail as not signed in.
class CloudKitService
{
public:
    explicit CloudKitService(CloudDatabase& database);

    /// Done when the database has stored the record; its error otherwise.
    QCoro::Task<Result<void>> save(CloudRecord record);
    /// The account's state; an error other than "not signed in" or "network unavailable" is returned.
    QCoro::Task<Result<CloudAccountStatus>> checkAccountStatus();

private:
    CloudDatabase* m_database;
};

/// Publishes the account's state for a screen that asks for it; a failed check leaves it as it was.
class OnboardingViewModel : public ObservableObject
{
    Q_OBJECT
public:
    explicit OnboardingViewModel(CloudDatabase& database, QObject* parent = nullptr);
    Published<CloudAccountStatus> accountStatus { this, CloudAccountStatus::couldNotDetermine };
    QCoro::Task<void> fetchAccountStatus();

private:
    CloudKitService m_service;
};

} // namespace corvane
