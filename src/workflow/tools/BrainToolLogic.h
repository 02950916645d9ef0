#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// What the brain tool needs of the brains: existence, search, their files and adding text.
class WorkflowBrains
{
public:
    virtual ~WorkflowBrains() = default;
    virtual QCoro::Task<bool> brainExists(QString brain) = 0;
    /// The current name of the brain with this id; none when no brain has it.
    virtual QCoro::Task<std::optional<QString>> brainNameOf(QUuid brainId) = 0;
    /// The id of the brain a name names; none when no brain has it.
    virtual QCoro::Task<std::optional<QUuid>> brainIdOf(QString brain) = 0;
    /// Passages for `query`, best first, from the brain with `brainId` when there is one (two
    /// brains may share a name), else from the brain `brain` names. What the search sends of the
    /// query to a model leaves under the setting `redactionScope` keys (`redactionScopeOf`), its
    /// placeholders numbered as the run's `conversation` numbers them (none: afresh).
    virtual QCoro::Task<Result<QList<WorkflowDocument>>> search(QString brain, std::optional<QUuid> brainId,
        QString query, int maxDocuments, QString redactionScope, std::optional<QString> conversation)
        = 0;
    /// The paths of the files the brain holds: the brain with `brainId` when there is one, else
    /// the brain `brain` names.
    virtual QCoro::Task<Result<QStringList>> filePaths(QString brain, std::optional<QUuid> brainId) = 0;
    /// Adds text to the brain with `brainId` when there is one, else to the brain `brain` names;
    /// fails when nothing was added.
    virtual QCoro::Task<Result<void>> addText(QString brain, std::optional<QUuid> brainId, QString text, QString label)
        = 0;
};

/// Searches, reads and adds to a brain. The brain is the run's active one unless the configuration
/// names another: by id ("selectedBrainId", so a renamed brain is still found), else by name
/// ("selectedBrainName"); a brain that does not exist is an error. Files are read
/// only when they belong to that brain or were handed to the run.
class BrainToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    static QString formatContexts(const QList<WorkflowDocument>& documents);
};

} // namespace corvane
