#pragma once

#include "agent/ReActTool.h"

#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::agent {

struct DiagramInput
{
    QString diagramType;
    QString content;
    static QString schema();
    static Result<DiagramInput> decode(const Json& object);
};

/// Asks the model for Mermaid code of one of sixteen diagram kinds and hands it back behind the
/// "{{mermaid}}" marker, by which the answer and the chat find diagram code.
///
/// Each call works on a fresh copy of the conversation's provider: the diagram instructions and
/// the exchange never become part of the chat's own system message or history.
class ReActDiagramTool : public TypedTool<DiagramInput>
{
public:
    explicit ReActDiagramTool(std::shared_ptr<BaseAIProvider> aiProvider);
    QString name() const override;
    QString description() const override;

    /// The sixteen kinds, lower-cased, in the order the model is told about them.
    static QStringList supportedTypes();
    /// The instructions and the prompt suffix of a lower-cased kind; nothing for an unknown kind.
    static std::optional<std::pair<QString, QString>> getDiagramInstructions(const QString& type);
    static QString diagramPrompt(const QString& content, const QString& promptSuffix);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(DiagramInput input, StatusSink* status) override;

private:
    std::shared_ptr<BaseAIProvider> m_aiProvider;
};

} // namespace corvane::agent
