/*
 * Exports agent text through the chat's export code and gives back the path written. The format is
 * looked up first, so an unknown one ends the call before anything is exported.
 */
#include "agent/tools/ChatContentExporter.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace corvane::agent {

QStringList answerOutputFolders(const QString& appDirectory)
{
    // QDir takes an empty path as the current directory, so without this check the folders would
    // be looked for there.
    if (appDirectory.isEmpty()) {
        return {};
    }
    const QDir root(appDirectory);
    return { root.filePath(agentExportsFolderName), root.filePath(workflowExportsFolderName),
        root.filePath(generatedImagesFolderName) };
}

ChatContentExporter::ChatContentExporter(chat::ExportEnvironment environment)
    : m_environment(std::move(environment))
{ }

QCoro::Task<Result<std::optional<QString>>> ChatContentExporter::exportContent(
    QString format, QString text, QString instruction, ActiveBrain brain)
{
    const std::optional<chat::ExportType> type = chat::exportTypeFromRaw(format.toLower());
    if (!type) {
        co_return AppError(u"ExportError"_s, 1, u"This format cannot be exported here."_s);
    }
    // The brain is set on a copy, so one call's brain does not stay in the stored environment for
    // the next.
    chat::ExportEnvironment environment = m_environment;
    environment.brain = std::move(brain);
    auto running = chat::exportOnce(*type, environment, std::move(text), std::move(instruction), CancelToken());
    Result<QString> written = co_await std::move(running);
    if (!written) {
        co_return written.error();
    }
    co_return std::optional<QString>(*written);
}

} // namespace corvane::agent
