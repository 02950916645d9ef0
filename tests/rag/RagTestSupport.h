/*
 * Supplies the building blocks the retrieval and ranking tests share: chunks, a brain written to
 * disk, a recorder of progress calls, and helpers for scripted chat replies and recorded chat
 * requests. buildBrain goes through the index's own store, adding the documents and then saving
 * them, so a search reads real files. RecordingProgress turns each callback into a line of text in
 * `calls`, which lets a test compare a whole run as one list.
 */
#pragma once

#include "HashingEmbedder.h"
#include "ai/ProviderTestSupport.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"
#include "rag/RAGProgress.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <vector>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace corvane::test {

inline Document chunkOf(const QString& id, const QString& text, const QString& source, qint64 position)
{
    Document document;
    document.id = id;
    document.content.page_content = text;
    document.content.metadata.source = source;
    document.position = position;
    // Taken from the text given here, so a test that replaces the text afterwards keeps the old
    // hash unless it sets this again.
    document.md5 = chunkMd5(text);
    return document;
}

/// Writes a brain's three stores into `folder` with the index's own store, as indexing would.
inline void buildBrain(const QString& folder, const QMap<QString, DocumentList>& bySource,
    const ModelPreference& preference, std::shared_ptr<Embedder> embedder)
{
    VectorStore::Options options;
    options.preference = preference;
    options.pacer = std::make_shared<EmbeddingRateLimiterManager>(
        EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
    auto store = VectorStore::open(folder, options);
    // The batch has to finish before the save. A failed ASSERT returns from this helper alone, so
    // the calling test goes on unless it checks HasFatalFailure itself.
    ASSERT_TRUE(async_test::awaitResult(store->addDocumentsBatch(bySource, embedder)).ok());
    ASSERT_TRUE(store->saveLocal().ok());
}

inline QStringList idsOf(const DocumentList& documents)
{
    QStringList ids;
    for (const Document& document : documents) {
        ids.append(document.id);
    }
    return ids;
}

/// Every call a progress panel would receive, one line each ("start", "started hybridSearch",
/// "skipped queryExpansion: Disabled", "completed reranking", "complete", "fail: …").
class RecordingProgress : public RAGProgressDelegate
{
public:
    static QString stepName(RAGStepType step)
    {
        switch (step) {
        case RAGStepType::queryClassification:
            return QStringLiteral("queryClassification");
        case RAGStepType::queryExpansion:
            return QStringLiteral("queryExpansion");
        case RAGStepType::hybridSearch:
            return QStringLiteral("hybridSearch");
        case RAGStepType::deduplication:
            return QStringLiteral("deduplication");
        case RAGStepType::reranking:
            return QStringLiteral("reranking");
        case RAGStepType::rse:
            return QStringLiteral("rse");
        case RAGStepType::aiGeneration:
            return QStringLiteral("aiGeneration");
        // Leaves the switch for the return below it, which gives the function a value on every
        // path.
        case RAGStepType::complete:
            break;
        }
        return QStringLiteral("complete");
    }

    void ragPipelineDidStart(const QString&) override { calls << QStringLiteral("start"); }
    void ragPipelineStepStarted(RAGStepType step) override { calls << QStringLiteral("started ") + stepName(step); }
    void ragPipelineStepCompleted(RAGStepType step, const std::optional<RAGStepDetails>& d) override
    {
        calls << QStringLiteral("completed ") + stepName(step);
        // Repeated completions of a step replace its details but add another line to `calls`. A
        // key holding an empty optional means completed without details; a missing key means not
        // completed.
        details[stepName(step)] = d;
    }
    void ragPipelineStepSkipped(RAGStepType step, const QString& reason) override
    {
        calls << QStringLiteral("skipped ") + stepName(step) + QStringLiteral(": ") + reason;
    }
    void ragPipelineDidComplete() override { calls << QStringLiteral("complete"); }
    void ragPipelineDidFail(const QString& reason) override { calls << QStringLiteral("fail: ") + reason; }

    /// How many times the run ended (complete or failed); exactly one for every run.
    int endings() const
    {
        // `complete` is compared whole because lines such as `completed rse` begin with the same
        // letters.
        return int(std::count_if(
            calls.begin(), calls.end(), [](const QString& c) { return c == u"complete" || c.startsWith(u"fail: "); }));
    }

    QStringList calls;
    QMap<QString, std::optional<RAGStepDetails>> details;
};

/// A whole chat-completions reply holding `content`, escaped as JSON needs.
inline QByteArray chatReply(const QString& content)
{
    // A braced list made up entirely of string-and-value pairs becomes an object, and other lists
    // become arrays: the extra braces around the message make `choices` an array with one object.
    const nlohmann::json body = { { "choices",
        { { { "message", { { "role", "assistant" }, { "content", content.toStdString() } } },
            { "finish_reason", "stop" } } } } };
    return QByteArray::fromStdString(body.dump());
}

/// The text of the last user message of a recorded chat request.
inline QString lastUserText(const RecordedRequest& request)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString());
    QString text;
    // Each user message overwrites the text, so the last one stays; with no user message the
    // result is empty.
    for (const auto& message : body["messages"]) {
        if (message["role"] != "user") {
            continue;
        }
        // Context may travel as content blocks; the text is their concatenation.
        if (message["content"].is_array()) {
            // Drops an earlier message's text before the blocks are appended.
            text.clear();
            for (const auto& block : message["content"]) {
                // A block with no text adds nothing.
                text += QString::fromStdString(block.value("text", std::string()));
            }
        } else {
            text = QString::fromStdString(message["content"].get<std::string>());
        }
    }
    return text;
}

} // namespace corvane::test
