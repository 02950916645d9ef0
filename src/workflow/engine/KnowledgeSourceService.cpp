/*
 * Supplies context text for an agent's prompt from a brain lookup, from stored file chunks or from
 * a web search. The brain and web providers hold only a workflow and a callback, and forward the
 * input to it. The file provider does the work itself: it settles on a list of paths, reads the
 * chunk store away from the calling thread and joins the chunks under a heading per file.
 */
#include "workflow/engine/KnowledgeSourceService.h"

#include "foundation/Tasks.h"
#include "index/document/DocumentManager.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace corvane {

BrainKnowledgeProvider::BrainKnowledgeProvider(Workflow workflow, BrainContext brainContext)
    : m_workflow(std::move(workflow))
    , m_brainContext(std::move(brainContext))
{ }

QCoro::Task<QString> BrainKnowledgeProvider::getContext(Agent, QString input)
{
    // Calling an unset `std::function` throws, so a missing callback gives an empty context
    // instead.
    if (!m_brainContext) {
        co_return QString();
    }
    auto asking = m_brainContext(m_workflow.brainName, std::move(input));
    co_return co_await std::move(asking);
}

BrainFilesKnowledgeProvider::BrainFilesKnowledgeProvider(Workflow workflow, QString brainsDirectory)
    : m_workflow(std::move(workflow))
    , m_brainsDirectory(std::move(brainsDirectory))
{ }

QString BrainFilesKnowledgeProvider::chunkStorePath() const
{
    return QDir(m_brainsDirectory)
        .filePath(brainIndexFolderName(removeSpecialCharsFromString(m_workflow.brainName)) + u'/'
            + DocumentManager::fileName);
}

QCoro::Task<QString> BrainFilesKnowledgeProvider::getContext(Agent agent, QString input)
{
    QStringList paths;
    // With a hard-coded source the input is ignored, and an absent selection becomes an empty list
    // that ends at the "No brain files selected" answer.
    if (agent.brainFilesSource == BrainFilesSource::hardCoded) {
        paths = agent.sourcesSelected.value_or(QStringList());
    } else {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(input.toUtf8(), &error);
        // The input `["a.md","b.md"]` gives two paths; `{"a":1}` parses but is refused because it
        // is not an array.
        if (error.error != QJsonParseError::NoError || !document.isArray()) {
            co_return QStringLiteral("Error reading brain files: ")
                + (error.error != QJsonParseError::NoError ? error.errorString()
                                                           : QStringLiteral("the input is not a list of paths"));
        }
        for (const QJsonValue& value : document.array()) {
            // One element that is not a string refuses the whole input, so no partial selection is
            // read.
            if (!value.isString()) {
                co_return QStringLiteral("Error reading brain files: the input is not a list of paths");
            }
            paths.append(value.toString());
        }
    }
    if (paths.isEmpty()) {
        co_return QStringLiteral("No brain files selected");
    }
    // The chunk store can be large: it is read off the GUI thread.
    auto reading = offload([store = chunkStorePath(), paths] { return DocumentManager(store).getDocuments(paths); });
    const QMap<QString, DocumentList> chunks = co_await std::move(reading);
    QString context;
    // `QMap` iterates in key order, so asking for `b.md` and then `a.md` puts `a.md` first. The
    // context number restarts at 1 for each file.
    for (auto file = chunks.cbegin(); file != chunks.cend(); ++file) {
        context += QStringLiteral("Documents from ") + file.key() + QStringLiteral(":\n\n");
        for (qsizetype i = 0; i < file.value().size(); ++i) {
            context += QStringLiteral("Context %1: ").arg(i + 1) + file.value().at(i).text() + u'\n';
        }
    }
    co_return context;
}

WebSearchKnowledgeProvider::WebSearchKnowledgeProvider(Workflow workflow, WebSearch webSearch)
    : m_workflow(std::move(workflow))
    , m_webSearch(std::move(webSearch))
{ }

QCoro::Task<QString> WebSearchKnowledgeProvider::getContext(Agent, QString input)
{
    if (!m_webSearch) {
        co_return QString();
    }
    auto searching = m_webSearch(std::move(input), allowedTokens);
    co_return co_await std::move(searching);
}

} // namespace corvane
