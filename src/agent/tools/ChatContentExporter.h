#pragma once

#include "agent/tools/ReActServiceTools.h"
#include "chat/export/Exporter.h"

namespace corvane::agent {

/// The agent's exports through the chat export's exporters: the same formats, rewrite, names and
/// folder as the reply's export sheet. A format without an exporter is refused with a readable
/// error; a failed export writes no file and gives its failure.
class ChatContentExporter : public ContentExporter
{
public:
    /// The environment's pointers must outlive the exporter.
    explicit ChatContentExporter(chat::ExportEnvironment environment);

    QCoro::Task<Result<std::optional<QString>>> exportContent(
        QString format, QString text, QString instruction, ActiveBrain brain) override;

private:
    chat::ExportEnvironment m_environment;
};

} // namespace corvane::agent
