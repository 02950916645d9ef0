/*
 * Runs an agent's brain actions: searching a brain's passages, listing or reading its files, and
 * adding text to it. For each action in execution order it first settles which brain is meant,
 * then checks that the brain exists, then works out the redaction scope, and only then does the
 * work. The actions share one result: content is overwritten by each action, so the last one
 * decides it, while the list of brains read grows. An error in any action ends the call and
 * discards what earlier ones gathered.
 */
#include "workflow/tools/BrainToolLogic.h"

#include "foundation/Tasks.h"
#include "redaction/BrainDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace corvane {

// Numbers the passages from 1 in the order given, with a blank line between blocks; no documents
// give an empty text. Content is appended after arg() has run, so a "%1" inside a passage is left
// alone.
QString BrainToolLogic::formatContexts(const QList<WorkflowDocument>& documents)
{
    QStringList blocks;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        blocks.append(QStringLiteral("Context %1: ").arg(i + 1) + documents.at(i).content + QStringLiteral("\nSource: ")
            + documents.at(i).source);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QCoro::Task<Result<ToolResult>> BrainToolLogic::execute(ToolCall call)
{
    // A local shared pointer keeps the service alive while the coroutine is suspended.
    std::shared_ptr<WorkflowBrains> brains = m_services.brains;
    if (!brains) {
        co_return agentToolError(AgentToolErrorKind::toolUnavailable, QStringLiteral("Brains are not available here"));
    }
    ToolResult result;
    for (const AgentAction& action : sortedActions(call.agent)) {
        const JSONDictionary& c = action.configuration;
        QString brain = call.context.activeBrain;
        std::optional<QUuid> brainId = call.context.activeBrainId;
        // Only agents with these input sources may pick their own brain. For the others the
        // selected name and id in the configuration are ignored and the run's active brain is
        // used.
        const bool namesBrain = call.agent.inputSource == AgentInputSource::previousAgent
            || call.agent.inputSource == AgentInputSource::allPrevious
            || call.agent.inputSource == AgentInputSource::fixed;
        if (namesBrain) {
            if (auto chosen = configString(c, QStringLiteral("selectedBrainName")); chosen && !chosen->isEmpty()) {
                // The active id belongs to the active name, so it is kept only when the chosen
                // name is the same. Otherwise the id would point to one brain and the name to
                // another.
                brainId = *chosen == brain ? brainId : std::nullopt;
                brain = *chosen;
            }
            // A missing or malformed id parses to a null QUuid and is skipped. An id that resolves
            // overrides the chosen name; one that does not leaves the choice by name standing.
            const QUuid chosenId
                = QUuid::fromString(configString(c, QStringLiteral("selectedBrainId")).value_or(QString()));
            if (!chosenId.isNull()) {
                auto naming = brains->brainNameOf(chosenId);
                if (std::optional<QString> named = co_await std::move(naming)) {
                    brain = *named;
                    brainId = chosenId;
                }
            }
        }
        // Two brains may share a name (a rename synced from another computer): a brain known by
        // its id is that brain under its current name; only a brain without one is looked up by
        // name, which fails when the name is ambiguous.
        bool exists = false;
        if (brainId) {
            auto naming = brains->brainNameOf(*brainId);
            if (std::optional<QString> named = co_await std::move(naming)) {
                brain = *named;
                exists = true;
            } else {
                // The id no longer names a brain, so it is dropped: the name decides below, and
                // later calls are not handed a dead id.
                brainId.reset();
            }
        }
        if (!exists && !brain.isEmpty()) {
            auto checking = brains->brainExists(brain);
            exists = co_await std::move(checking);
        }
        if (!exists) {
            // The general chat runs under the name "default", which no brain of the user's has: a
            // step run from there has no brain, not a missing one.
            const bool none = brain.isEmpty() || brain.trimmed().toLower() == u"default";
            co_return agentError(AgentErrorKind::invalidConfiguration,
                none ? QStringLiteral("No brain is selected for this agent")
                     : QStringLiteral("Brain not found: ") + brain);
        }
        // Adding to a brain is not a read, so it leaves no entry in brainsRead.
        const bool reads = action.type == ActionType::searchBrain || action.type == ActionType::searchBrainFiles
            || action.type == ActionType::findBrainFiles || action.type == ActionType::readBrainFiles;
        if (reads) {
            if (!brainId) {
                auto finding = brains->brainIdOf(brain);
                brainId = co_await std::move(finding);
            }
            // Recorded before the work starts, with the id looked up when only the name was known.
            // Later steps can then weigh this brain's redaction setting.
            result.metadata.brainsRead.append(ActiveBrain(brain, brainId));
        }
        // The input may carry the text of brains the run has read: what the search sends of it to a
        // model leaves under the stricter of their setting and this brain's own.
        const ActiveBrain searchedUnder = strictestBrain(ActiveBrain(brain, brainId),
            { call.context.sendsUnder.value_or(ActiveBrain(call.context.activeBrain, call.context.activeBrainId)) },
            m_services.redaction.get());
        const QString searchScope = redactionScopeOf(searchedUnder.name, searchedUnder.id);
        const std::optional<QString> conversation
            = m_services.model ? m_services.model->conversationScope() : std::nullopt;
        switch (action.type) {
        case ActionType::searchBrain:
        case ActionType::searchBrainFiles: {
            // Clamped while still 64 bits wide, so the cast to int cannot overflow: 0 becomes 1,
            // 500 becomes 100, and a missing value gives 30.
            const int count
                = int(std::clamp<qint64>(configInt(c, QStringLiteral("maxContextsCount")).value_or(30), 1, 100));
            auto searching = brains->search(brain, brainId, call.input, count, searchScope, conversation);
            Result<QList<WorkflowDocument>> found = co_await std::move(searching);
            if (!found) {
                co_return found.error();
            }
            // Cuts the list again in case the search returned more than asked. The text and the
            // metadata use this same list, so "Context 3" is the third entry of brainContext.
            const QList<WorkflowDocument> documents = found->mid(0, count);
            result.content = formatContexts(documents);
            result.metadata.brainContext = documents;
            break;
        }
        case ActionType::findBrainFiles: {
            // Always asks for 100 passages, since many may come from the same file;
            // maxContextsCount is not read here.
            auto searching = brains->search(brain, brainId, call.input, 100, searchScope, conversation);
            Result<QList<WorkflowDocument>> found = co_await std::move(searching);
            if (!found) {
                co_return found.error();
            }
            QStringList names;
            for (const WorkflowDocument& d : *found) {
                // Keeps the first appearance of each source, so the names stay in the order of the
                // hits: a, b, a and an empty source give a and b.
                if (!d.source.isEmpty() && !names.contains(d.source)) {
                    names.append(d.source);
                }
            }
            result.content = names.join(u'\n');
            break;
        }
        case ActionType::readBrainFiles: {
            auto listing = brains->filePaths(brain, brainId);
            Result<QStringList> owned = co_await std::move(listing);
            if (!owned) {
                co_return owned.error();
            }
            // The paths that may be read: the brain's own files and those the user handed to this
            // run. Both this set and the later check use absoluteFilePath, so a relative and an
            // absolute spelling of one path match.
            QSet<QString> allowed;
            for (const QString& p : *owned) {
                allowed.insert(QFileInfo(p).absoluteFilePath());
            }
            for (const QUrl& f : call.files) {
                allowed.insert(QFileInfo(f.toLocalFile()).absoluteFilePath());
            }
            QStringList paths;
            for (const QUrl& f : call.files) {
                paths.append(f.toLocalFile());
            }
            // These paths come from the agent's stored configuration, not from the user's files
            // for this run, so they pass only if the brain owns them. Entries that are not strings
            // are skipped.
            if (call.agent.inputSource == AgentInputSource::fixed) {
                if (auto selected = c.find(QStringLiteral("selectedFiles"));
                    selected != c.end() && selected->second.arrayValue()) {
                    const JSONArray listed = *selected->second.arrayValue();
                    for (const JSONValue& v : listed) {
                        if (auto p = v.stringValue()) {
                            paths.append(*p);
                        }
                    }
                }
            }
            QStringList texts;
            // Each path adds one text in order. A refused or unreadable file adds a sentence
            // instead of ending the step, so the other files still get through.
            for (const QString& path : paths) {
                if (!allowed.contains(QFileInfo(path).absoluteFilePath())) {
                    // The refusal goes on to the next step, often a model: the file by its name only.
                    texts.append(QStringLiteral("Refused to read ") + QFileInfo(path).fileName()
                        + QStringLiteral(": not a file of this brain"));
                    continue;
                }
                // A starting value only; both branches below replace it.
                Result<QString> text = AppError(QStringLiteral("FileRead"), 1, QString());
                if (m_services.parseFile) {
                    auto parsing = m_services.parseFile(path);
                    text = co_await std::move(parsing);
                } else {
                    auto reading = offload([path]() -> Result<QString> {
                        QFile file(path);
                        if (!file.open(QIODevice::ReadOnly)) {
                            return AppError(QStringLiteral("FileRead"), 1, file.errorString());
                        }
                        // Reads at most 50 MiB (52,428,800 bytes); anything beyond that is left
                        // out without notice. The cap applies only to this plain read, not to
                        // parseFile.
                        return QString::fromUtf8(file.read(50 * 1024 * 1024));
                    });
                    text = co_await std::move(reading);
                }
                texts.append(text ? *text : QStringLiteral("No content found in ") + QFileInfo(path).fileName());
            }
            result.content = texts.join(QStringLiteral("\n\n"));
            break;
        }
        case ActionType::addToBrain: {
            // The label uses local time and carries only day, hour and minute: on the 5th at 14:07
            // it is " Workflow-05 at 14_07". Two additions within the same minute get the same
            // label.
            const QString label
                = QStringLiteral(" Workflow-") + QDateTime::currentDateTime().toString(QStringLiteral("dd 'at' HH_mm"));
            auto adding = brains->addText(brain, brainId, call.input, label);
            Result<void> added = co_await std::move(adding);
            if (!added) {
                // Only the message survives here; the kind becomes processingError, whereas failed
                // searches and listings return their error unchanged.
                co_return agentError(AgentErrorKind::processingError, added.error().message());
            }
            result.content = QStringLiteral("Content added to the brain");
            break;
        }
        default:
            // Any other action type leaves the content empty, even if an earlier action had filled
            // it; the metadata gathered so far stays.
            result.content.clear();
            break;
        }
    }
    co_return result;
}

} // namespace corvane
