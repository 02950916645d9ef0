#pragma once

#include "agent/ReActTool.h"
#include "agent/tools/BrainToolStore.h"
#include "ai/tools/ActiveBrain.h"
#include "foundation/ModelFileNames.h"
#include "index/document/Document.h"
#include "index/vector/HybridRetrieval.h"
#include "vocabulary/ModelPreference.h"

#include <functional>
#include <memory>

namespace corvane::agent {

/// What the brain search and the brain file reader work with.
struct BrainToolServices
{
    std::shared_ptr<BrainToolStore> brains;
    /// The question search of one brain: vectors fused with full text, or the agentic full-text
    /// search alone for a brain indexed without vectors.
    std::function<QCoro::Task<DocumentList>(RetrievalRequest)> retrieve;
    /// Labels a question with a chat model; without it every question counts as "unknown".
    /// The third argument is the key the question is redacted under: the searched brain's id; the
    /// fourth the conversation whose numbering of placeholders it leaves in.
    std::function<QCoro::Task<QueryType>(
        QString, std::optional<ModelPreference>, std::optional<QString>, std::optional<QString>)>
        classify;
    /// The brain the conversation is bound to: searched when the model names none, and known by
    /// its id when the model names it (another brain may share its name). None for the general chat.
    ActiveBrain activeBrain;
    /// The chat model asked when the conversation's provider names none.
    std::function<ModelPreference()> defaultChatModel;
    /// The conversation the tools work for (its provider's scope): what a search sends of the
    /// question numbers the people in it as the conversation does. None: each request afresh.
    std::optional<QString> redactionContextId;
    /// The names the model knows files by: the results name each file so, and a name it sends
    /// back stands for its file. None: a fresh set of names for each tool.
    std::shared_ptr<ModelFileNames> fileNames;
};

struct BrainSearchInput
{
    QString query;
    std::optional<QString> brainName;
    std::optional<qint64> maxContexts;
    std::optional<double> similarityThreshold;
    std::optional<QStringList> filterFiles;
    std::optional<QString> queryType;
    static QString schema();
    static Result<BrainSearchInput> decode(const Json& object);
};

/// Finds the chunks of one brain relevant to a question and hands them back as text for the model
/// and as the answer's source chunks.
class ReActBrainSearchTool : public TypedTool<BrainSearchInput>
{
public:
    /// `activeChatModelPref` is the conversation's model, used to classify questions.
    ReActBrainSearchTool(BrainToolServices services, std::optional<ModelPreference> activeChatModelPref);
    QString name() const override;
    QString description() const override;

    /// The chunks that pass both cut-offs of the vector road: a score above 0.3, and at least
    /// `relativeThreshold` times the first chunk's score.
    static DocumentList applyRelevanceCutoffs(const DocumentList& results, double relativeThreshold = 0.35);
    /// The results for the model, each file named by `names`, never by its folders.
    static QString formatBrainResults(
        const DocumentList& results, const QString& query, const QString& brainName, ModelFileNames& names);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(BrainSearchInput input, StatusSink* status) override;

private:
    ModelPreference resolvedChatModelPreference() const;

    BrainToolServices m_services;
    std::optional<ModelPreference> m_activeChatModelPref;
};

struct BrainFileReaderInput
{
    std::optional<QString> brainName;
    QStringList filePaths;
    std::optional<qint64> maxContexts;
    static QString schema();
    static Result<BrainFileReaderInput> decode(const Json& object);
};

/// Returns the indexed text of up to three files of a brain, chunk by chunk, from the brain's
/// chunk store; the disk is never read by path.
class ReActBrainFileReaderTool : public TypedTool<BrainFileReaderInput>
{
public:
    explicit ReActBrainFileReaderTool(BrainToolServices services);
    QString name() const override;
    QString description() const override;

protected:
    QCoro::Task<Result<ReActToolResult>> execute(BrainFileReaderInput input, StatusSink* status) override;

private:
    BrainToolServices m_services;
};

} // namespace corvane::agent
