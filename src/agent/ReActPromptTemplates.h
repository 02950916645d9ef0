#pragma once

#include "agent/AgentTypes.h"
#include "agent/ReActTool.h"
#include "ai/tools/ActiveBrain.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {
struct Exchange;
}

namespace corvane::agent {

/// The texts the agent sends to a model: how to choose tools, how to write their parameters, how
/// to answer at the end and how to judge a follow-up. They decide the agent's behaviour, so they
/// are kept to the character; every builder is pure.
class ReActPromptTemplates
{
public:
    using ToolList = QList<std::shared_ptr<ReActTool>>;

    static QString toolSelectionSystemPrompt(
        const ActiveBrain& activeBrain, const QString& prevQuestion, const QString& conversationContext = QString());
    static QString nativeToolCallingSystemPrompt(
        const ActiveBrain& activeBrain, const QString& prevQuestion = QString());
    static QString offlineToolSelectionSystemPrompt(const ActiveBrain& activeBrain, const ToolList& tools);
    static QString toolSelectionPrompt(const QString& query, const ToolList& tools, int iterationLeft);
    static const QString& offlineToolSelectionRetryPrompt();
    static QString parameterGenerationSystemPrompt();
    static QString parameterGenerationPrompt(const QString& query, const QString& toolName, const QString& toolSchema,
        const QString& thought, const std::optional<ActiveBrain>& activeBrain,
        const QString& conversationContext = QString(), const QList<ReActAgentStep>& previousSteps = {},
        bool summarizeObservations = true);

    static QString finalAnswerSystemPrompt(
        bool hasBrainSearchResults, bool isSynthesisQuery, const std::optional<QString>& customInstructions);
    static QString finalAnswerPrompt(
        const QString& query, const QList<ReActAgentStep>& steps, const QString& conversationContext = QString());
    static QString followUpClassifierSystemPrompt();
    static QString followUpClassifierPrompt(
        const QString& query, const std::vector<Exchange>& conversationHistory, const ActiveBrain& selectedBrain);

    /// Shortens an observation for a prompt by the headings the tools write; the step keeps its
    /// whole observation.
    static QString summarizeStepObservation(const QString& observation, int maxLength);
    /// "- name: description" lines in the given order.
    static QString toolList(const ToolList& tools);
};

/// The distinct names after every "Source: " of a brain-search observation (first non-empty line
/// of each piece), in order of first appearance.
QStringList brainSearchSourceNames(const QString& observation);
/// The same sources as a model may read them: a file on this computer by its name alone, without
/// the folders that name the user; web addresses as they are.
QStringList sourceFileNames(const QString& observation);
/// The entries of a search tool's observation ("Result 1:", "Result 2 (Relevance: 0.80):"... each a
/// line of its own), so neither the header's "Results" nor a page that quotes the word is counted.
int searchResultCount(const QString& observation);

} // namespace corvane::agent
