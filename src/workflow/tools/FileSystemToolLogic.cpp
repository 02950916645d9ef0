/*
 * Carries out read and write actions in order and gathers one text line per file, joined at the
 * end into the step's content. A write checks the folder, then creates a stamped file from the
 * step's input. A read first lists candidate paths by the agent's input source, tags each with its
 * origin, and lets the policy decide before readText opens it. Failed writes and unsupported
 * actions end the call with an error, whereas a refused or unreadable file becomes a line and the
 * loop goes on.
 */
#include "workflow/tools/FileSystemToolLogic.h"

#include "foundation/Tasks.h"
#include "workflow/tools/FileAccessPolicy.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace file_system_tool_detail {

QCoro::Task<Result<QString>> readText(ToolServices services, QString path)
{
    // A configured parser takes over for every file; without one the bytes are decoded as UTF-8 in
    // a worker.
    if (services.parseFile) {
        auto parsing = services.parseFile(path);
        co_return co_await std::move(parsing);
    }
    auto reading = offload([path]() -> Result<QString> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return AppError(fileAccessErrorDomain, 4, file.errorString());
        }
        return QString::fromUtf8(file.readAll());
    });
    co_return co_await std::move(reading);
}

} // namespace file_system_tool_detail

using namespace file_system_tool_detail;

QStringList FileSystemToolLogic::splitPaths(const QString& text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

QCoro::Task<Result<ToolResult>> FileSystemToolLogic::execute(ToolCall call)
{
    // Without a shared policy a default one applies, with its cap of 50 MiB per file.
    const std::shared_ptr<FileAccessPolicy> policy
        = m_services.files ? m_services.files : std::make_shared<FileAccessPolicy>();
    // The lines go on to the next step, often a model: they name each file by its name, never by the
    // folders of this computer; the written files travel whole as artifacts.
    QStringList lines;
    ToolResult result;
    for (const AgentAction& action : call.agent.actions) {
        const QString path = configString(action.configuration, QStringLiteral("path")).value_or(QString());
        if (action.type == ActionType::write) {
            // For a write, the configured path is the folder; the file name is made here.
            auto folder = policy->checkWriteFolder(path, call.trusted);
            if (!folder) {
                co_return agentError(AgentErrorKind::invalidConfiguration, folder.error().message());
            }
            // The stamp is only exact to the second: two write actions in the same second ask for
            // the same name, and writeNewFile gives the later one "_1".
            const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
            const QByteArray bytes = call.input.toUtf8();
            const QString target = *folder;
            // Captured by value, so the work holds its own copies while this coroutine is
            // suspended.
            auto writing = offload([target, stamp, bytes] {
                return FileAccessPolicy::writeNewFile(
                    target, QStringLiteral("Corvane_Agent_") + stamp, QStringLiteral(".txt"), bytes);
            });
            Result<QString> written = co_await std::move(writing);
            if (!written) {
                co_return agentError(AgentErrorKind::processingError, written.error().message());
            }
            lines.append(QStringLiteral("Successfully wrote to ") + QFileInfo(*written).fileName());
            result.metadata.fileArtifacts.append(QUrl::fromLocalFile(*written));
            continue;
        }
        if (action.type != ActionType::read) {
            co_return agentError(AgentErrorKind::unsupportedAction,
                QStringLiteral("Action type ") + actionCaseName(action.type)
                    + QStringLiteral(" not supported by FileSystemTool"));
        }
        QList<std::pair<QString, PathOrigin>> paths;
        switch (call.agent.inputSource) {
        case AgentInputSource::initial:
            for (const QUrl& file : call.files) {
                paths.append({ file.toLocalFile(), PathOrigin::droppedFile });
            }
            break;
        case AgentInputSource::previousAgent:
            // The origin tag matters: checkRead refuses agent output whatever the trust, so this
            // source yields a refusal line and no content.
            paths.append({ call.input.trimmed(), PathOrigin::agentOutput });
            break;
        case AgentInputSource::dynamic: {
            QString text = path;
            // Placeholders count from 1: "{{1}}" is the first file handed to the run, "{{3}}" the
            // last one supported. With two files, "{{3}}" stays in the text as written.
            for (int i = 0; i < std::min<qsizetype>(3, call.files.size()); ++i) {
                text.replace(QStringLiteral("{{%1}}").arg(i + 1), call.files.at(i).toLocalFile());
            }
            for (const QString& p : splitPaths(text)) {
                // A path filled in from a placeholder still passes in an untrusted workflow,
                // because checkRead compares configured paths with the run's files too.
                paths.append({ p, PathOrigin::configuration });
            }
            break;
        }
        case AgentInputSource::fixed:
            for (const QString& p : splitPaths(path)) {
                paths.append({ p, PathOrigin::configuration });
            }
            break;
        // No paths are taken from this source, so the read adds no lines.
        case AgentInputSource::allPrevious:
            break;
        }
        for (const auto& [p, origin] : paths) {
            auto allowed = policy->checkRead(p, origin, call.files, call.trusted);
            if (!allowed) {
                lines.append(allowed.error().message());
                continue;
            }
            // Reads the canonical path that was checked, while the lines below show the name as it
            // was given.
            auto reading = readText(m_services, *allowed);
            Result<QString> text = co_await std::move(reading);
            if (!text) {
                lines.append(QStringLiteral("No content found in ") + QFileInfo(p).fileName());
                continue;
            }
            lines.append(QStringLiteral("Content from ") + QFileInfo(p).fileName() + QStringLiteral(":\n\n") + *text);
        }
    }
    result.content = lines.join(u'\n');
    co_return result;
}

} // namespace corvane
