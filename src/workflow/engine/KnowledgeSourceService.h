#pragma once

#include "workflow/WorkflowModel.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace corvane {

/// Turns an agent and its input into a context text for a model prompt. Failures come back as
/// texts, never as errors.
class KnowledgeSourceProvider
{
public:
    virtual ~KnowledgeSourceProvider() = default;
    virtual const Workflow& workflow() const = 0;
    virtual QCoro::Task<QString> getContext(Agent agent, QString input) = 0;
};

/// The knowledge a run's tools may draw on: the workflow and a provider per source kind, made on
/// first use. One per run, shared by the run's tools.
class KnowledgeSourceService
{
public:
    using Providers = std::map<KnowledgeSource, std::shared_ptr<KnowledgeSourceProvider>>;

    explicit KnowledgeSourceService(Workflow workflow)
        : m_workflow(std::move(workflow))
    { }

    const Workflow& workflow() const { return m_workflow; }
    Providers& providers()
    {
        if (!m_providers) {
            m_providers.emplace();
        }
        return *m_providers;
    }
    bool hasProviders() const { return m_providers.has_value(); }

private:
    Workflow m_workflow;
    std::optional<Providers> m_providers;
};

/// The context of the workflow's brain for the input, from the program's brain retrieval.
class BrainKnowledgeProvider : public KnowledgeSourceProvider
{
public:
    /// `brainContext` answers with the context text of a brain (by its stored name) for a text.
    using BrainContext = std::function<QCoro::Task<QString>(QString brainName, QString text)>;
    BrainKnowledgeProvider(Workflow workflow, BrainContext brainContext);
    const Workflow& workflow() const override { return m_workflow; }
    QCoro::Task<QString> getContext(Agent agent, QString input) override;

private:
    Workflow m_workflow;
    BrainContext m_brainContext;
};

/// The stored chunks of chosen files of the workflow's brain: the agent's own list, or a JSON array
/// of paths given as the input.
class BrainFilesKnowledgeProvider : public KnowledgeSourceProvider
{
public:
    BrainFilesKnowledgeProvider(Workflow workflow, QString brainsDirectory);
    const Workflow& workflow() const override { return m_workflow; }
    QCoro::Task<QString> getContext(Agent agent, QString input) override;
    QString getConfiguration(const Agent&) const { return QString(); }
    /// The brain's chunk store ("<brains>/<safe name>_faiss_index_corvane/index.json").
    QString chunkStorePath() const;

private:
    Workflow m_workflow;
    QString m_brainsDirectory;
};

/// Web search results for the input, within a token allowance.
class WebSearchKnowledgeProvider : public KnowledgeSourceProvider
{
public:
    using WebSearch = std::function<QCoro::Task<QString>(QString question, int allowedTokens)>;
    static constexpr int allowedTokens = 1000;
    WebSearchKnowledgeProvider(Workflow workflow, WebSearch webSearch);
    const Workflow& workflow() const override { return m_workflow; }
    QCoro::Task<QString> getContext(Agent agent, QString input) override;

private:
    Workflow m_workflow;
    WebSearch m_webSearch;
};

} // namespace corvane
