#pragma once

#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace corvane {

class HttpClient;

/// The setting naming the library's download host, and its value when unset.
inline const QString workflowLibraryHostKey = QStringLiteral("WorkflowLibraryHost");
inline const QString defaultWorkflowLibraryHost = QStringLiteral("https://downloads.corvane.app/");

/// One ready-made workflow of the library: what its card shows, and its exchange text, which the
/// card's "ADD" imports.
struct WorkflowLibraryEntry
{
    QString name;
    QString desc;
    qsizetype agentCount = 0;
    QString json;
};

/// Where the library's list comes from: the download host, else the list the program ships.
struct WorkflowLibrarySource
{
    /// Base address of the host serving "WF-library.json"; an invalid one goes straight to the
    /// shipped list.
    QUrl host;
    /// The shipped list (the "AgentWorkflowsDefault" resource).
    QByteArray shipped;
    /// Largest list the host may send.
    qint64 maxBytes = 4 * 1024 * 1024;
};

/// The library's list: a JSON array of exchange records, each with a "name", a "desc" and
/// "agents". One entry that does not read fails the whole list.
Result<QList<WorkflowLibraryEntry>> readWorkflowLibrary(const QByteArray& json);

/// The entries whose lower-cased name, or else description, holds the lower-cased query (the query
/// is not trimmed); the empty query keeps every entry. Catalogue order.
QList<WorkflowLibraryEntry> filterWorkflowLibrary(const QList<WorkflowLibraryEntry>& entries, const QString& query);

/// The list's address at `host`, with the cache-defeating "random" value.
QUrl workflowLibraryUrl(const QUrl& host, int random);

/// The host's list when it answers 2xx within the size cap with a list that reads, else the
/// shipped one; an error only when neither reads.
QCoro::Task<Result<QList<WorkflowLibraryEntry>>> loadWorkflowLibrary(
    std::shared_ptr<HttpClient> http, WorkflowLibrarySource source);

/// The instructions of every agent of the shipped list (the "AgentWorkflowsDefault" resource): the
/// program's own words, wherever they stand in an agent's instructions. Read once.
const QStringList& shippedInstructionTexts();

/// The count line of a workflow: "0 agent", "1 agent", "2 agents".
QString agentCountText(qsizetype count);

} // namespace corvane
