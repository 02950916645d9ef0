#pragma once

#include "foundation/SecretString.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

/// The change tests that belong to a source rather than to the file system: web pages and
/// connected sources. The program's web and integration parts supply them; this base answers as a
/// source that cannot be asked (a page without a date counts as changed, a Notion or notes item
/// that cannot be asked keeps its state, a Drive file as unchanged).
class SourceChangeChecks
{
public:
    virtual ~SourceChangeChecks() = default;
    /// The page's modification date; nothing when it has none or gives no answer in 30 seconds.
    virtual QCoro::Task<std::optional<QDateTime>> pageModifiedDate(QString url);
    /// Whether the Notion page changed after `lastUpdate`; nothing when it could not be asked.
    virtual QCoro::Task<std::optional<bool>> notionPageChanged(
        SecretString token, QString pageId, QDateTime lastUpdate);
    virtual QCoro::Task<bool> driveFileChanged(QString connectionId, QString path, QDateTime lastUpdate);
    /// Whether the note changed after `savedDate`; nothing when the notes app could not be asked.
    virtual QCoro::Task<std::optional<bool>> noteChanged(QDateTime savedDate, QString noteId);
};

} // namespace corvane
