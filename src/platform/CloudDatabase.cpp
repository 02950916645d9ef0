#include "platform/CloudDatabase.h"

namespace corvane {

CloudDatabase::~CloudDatabase() = default;

AppError UnavailableCloudDatabase::noAccountError()
{
    return AppError(
        cloudErrorDomain, CloudNotAuthenticated, QStringLiteral("No cloud account is signed in on this computer."));
}

QCoro::Task<Result<QString>> UnavailableCloudDatabase::currentUserRecordName()
{
    co_return noAccountError();
}

QCoro::Task<Result<void>> UnavailableCloudDatabase::saveZone(CloudZoneId)
{
    co_return noAccountError();
}

QCoro::Task<Result<void>> UnavailableCloudDatabase::saveSubscription(CloudScope, CloudSubscription)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudRecord>> UnavailableCloudDatabase::fetchRecord(CloudScope, CloudRecordId)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudRecord>> UnavailableCloudDatabase::saveRecord(CloudScope, CloudRecord)
{
    co_return noAccountError();
}

QCoro::Task<Result<void>> UnavailableCloudDatabase::deleteRecord(CloudScope, CloudRecordId)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudShare>> UnavailableCloudDatabase::saveRecordWithShare(CloudRecord, CloudShare)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudShare>> UnavailableCloudDatabase::fetchShare(CloudScope, CloudRecordId)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudShareMetadata>> UnavailableCloudDatabase::acceptShare(QUrl)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudDatabaseChanges>> UnavailableCloudDatabase::fetchDatabaseChanges(QByteArray)
{
    co_return noAccountError();
}

QCoro::Task<Result<CloudZoneChanges>> UnavailableCloudDatabase::fetchZoneChanges(CloudScope, CloudZoneId, QByteArray)
{
    co_return noAccountError();
}

} // namespace corvane

#include "moc_CloudDatabase.cpp"
