#include "brain/indexing/SourceChangeChecks.h"

namespace corvane {

QCoro::Task<std::optional<QDateTime>> SourceChangeChecks::pageModifiedDate(QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> SourceChangeChecks::notionPageChanged(SecretString, QString, QDateTime)
{
    co_return std::nullopt;
}

QCoro::Task<bool> SourceChangeChecks::driveFileChanged(QString, QString, QDateTime)
{
    co_return false;
}

QCoro::Task<std::optional<bool>> SourceChangeChecks::noteChanged(QDateTime, QString)
{
    co_return std::nullopt;
}

} // namespace corvane
