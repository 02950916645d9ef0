#pragma once

#include "chat/composer/ComposerTypes.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>

namespace corvane::chat {

/// `text` as searches compare it: decomposed, without combining marks, case-folded (ICU), so
/// "Résumé" and "RESUME" compare equal.
QString foldForSearch(const QString& text);

/// The workflows the composer can mention.
class WorkflowLookup
{
public:
    virtual ~WorkflowLookup() = default;
    /// The workflows whose name contains `query` ignoring case and diacritics (all of them for an
    /// empty query), as items of the group "Workflows"; items without a name are left out.
    virtual QCoro::Task<Result<QList<TaggedName>>> find(QString query) = 0;
};

/// Reads the workflow table of the main store's file on a worker thread, with its own connection
/// per lookup. The query is bound as a parameter with its wildcards escaped, so "%" or "_" typed by
/// the user match only themselves.
class SqliteWorkflowLookup : public WorkflowLookup
{
public:
    explicit SqliteWorkflowLookup(QString databasePath);
    QCoro::Task<Result<QList<TaggedName>>> find(QString query) override;

    /// The lookup itself, on the calling thread.
    static Result<QList<TaggedName>> findNow(const QString& databasePath, const QString& query);

private:
    QString m_path;
};

} // namespace corvane::chat
