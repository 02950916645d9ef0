/*
 * Supplies the library of ready-made workflows. loadWorkflowLibrary tries the host at the address
 * from workflowLibraryUrl and falls back to the shipped bytes; both go through
 * readWorkflowLibrary, so they meet the same checks. filterWorkflowLibrary narrows a loaded list
 * by a query. shippedInstructionTexts reads the bundled list on its own and is more lenient: it
 * skips a record that does not import instead of failing.
 */
#include "workflow/builder/WorkflowLibraryCatalogue.h"
#include "foundation/CountText.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"
#include "workflow/WorkflowCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace corvane {

Result<QList<WorkflowLibraryEntry>> readWorkflowLibrary(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->is_array()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType), QStringLiteral("The library is not a list"));
    }
    QList<WorkflowLibraryEntry> entries;
    for (const Json& item : *parsed) {
        // Each contains stands before its lookup by key, since item is const and a missing key
        // cannot be added. An empty agents array passes this check.
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("desc")
            || !item["desc"].is_string() || !item.contains("agents") || !item["agents"].is_array()) {
            return AppError(jsonErrorDomain, int(JsonError::WrongType),
                QStringLiteral("A library entry lacks its name, description or agents"));
        }
        // The entry must import as it stands, or its "ADD" could only fail.
        if (Result<Workflow> readable = WorkflowCodec::importWorkflow(item, QString()); !readable) {
            return readable.error();
        }
        WorkflowLibraryEntry entry;
        entry.name = fromStd(item["name"].get<std::string>());
        entry.desc = fromStd(item["desc"].get<std::string>());
        entry.agentCount = qsizetype(item["agents"].size());
        entry.json = writeJsonString(item);
        entries.append(entry);
    }
    return entries;
}

QList<WorkflowLibraryEntry> filterWorkflowLibrary(const QList<WorkflowLibraryEntry>& entries, const QString& query)
{
    if (query.isEmpty()) {
        return entries;
    }
    const QString needle = query.toLower();
    QList<WorkflowLibraryEntry> kept;
    for (const WorkflowLibraryEntry& entry : entries) {
        // Plain lower-casing: unlike in foldForMatching, accents count, so "e" does not find "é".
        if (entry.name.toLower().contains(needle) || entry.desc.toLower().contains(needle)) {
            kept.append(entry);
        }
    }
    return kept;
}

QUrl workflowLibraryUrl(const QUrl& host, int random)
{
    QUrl url = host;
    QString path = url.path();
    // "/lists" and "/lists/" both end up as "/lists/WF-library.json".
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    url.setPath(path + QStringLiteral("WF-library.json"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("random"), QString::number(random));
    // Replaces a query the host address already had.
    url.setQuery(query);
    return url;
}

// Both parameters are taken by value, so the coroutine frame keeps the client and the source alive
// across the await. A remote failure is logged and falls through to the shipped list; an error
// returned from here is the shipped list's.
QCoro::Task<Result<QList<WorkflowLibraryEntry>>> loadWorkflowLibrary(
    std::shared_ptr<HttpClient> http, WorkflowLibrarySource source)
{
    const bool reachable = http && source.host.isValid()
        && (source.host.scheme() == u"https" || source.host.scheme() == u"http") && !source.host.host().isEmpty();
    if (reachable) {
        // The upper bound is exclusive, so the value runs from 0 to 100000.
        HttpRequest request
            = HttpRequest::get(workflowLibraryUrl(source.host, int(QRandomGenerator::system()->bounded(100001))));
        request.maxResponseBytes = source.maxBytes;
        request.failOnHttpError = true;
        request.timeout = std::chrono::seconds(30);
        auto fetching = http->send(std::move(request));
        Result<HttpResponse> response = co_await std::move(fetching);
        if (!response) {
            print("Error loading remote workflows: ", response.error().domain(), " ", response.error().code());
        } else {
            Result<QList<WorkflowLibraryEntry>> remote = readWorkflowLibrary(response->body);
            // An empty array reads too, so a host that sends one wins over the shipped list.
            if (remote) {
                co_return remote;
            }
            print("Error loading remote workflows: ", remote.error().domain(), " ", remote.error().code());
        }
    }
    Result<QList<WorkflowLibraryEntry>> shipped = readWorkflowLibrary(source.shipped);
    if (!shipped) {
        print("Error decoding workflows: ", shipped.error().domain(), " ", shipped.error().code());
    }
    co_return shipped;
}

QString agentCountText(qsizetype count)
{
    return countText(count, QStringLiteral("agent"));
}

const QStringList& shippedInstructionTexts()
{
    // The initialiser runs once, and C++ makes concurrent first callers wait for it. A resource
    // that cannot be opened or parsed gives an empty list, which is then kept for the life of the
    // process.
    static const QStringList texts = [] {
        QStringList found;
        QFile resource(QStringLiteral(":/workflows/AgentWorkflowsDefault.json"));
        if (!resource.open(QIODevice::ReadOnly)) {
            return found;
        }
        const Result<Json> parsed = parseJson(resource.readAll());
        if (!parsed || !parsed->is_array()) {
            return found;
        }
        for (const Json& item : *parsed) {
            const Result<Workflow> read = WorkflowCodec::importWorkflow(item, QString());
            if (!read) {
                continue;
            }
            for (const Agent& agent : read->agents) {
                // Blankness is judged on the trimmed text, but texts are stored and compared
                // untrimmed, so two that differ by a trailing space both stay.
                if (!agent.instructions.trimmed().isEmpty() && !found.contains(agent.instructions)) {
                    found.append(agent.instructions);
                }
            }
        }
        return found;
    }();
    return texts;
}

} // namespace corvane
