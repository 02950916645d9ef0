#pragma once

#include "chat/ChatRoutes.h"
#include "foundation/CancelToken.h"
#include "index/document/Document.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;
class ProviderRedactor;

struct CrossBrainHit
{
    QString brainName;
    Document document;
    float fusedScore = 0;

    bool operator==(const CrossBrainHit&) const = default;
};

struct CrossBrainSearchResult
{
    QList<CrossBrainHit> hits;
    /// Every brain searched, in the order chosen, whether or not it gave anything.
    QStringList brainsSearched;
};

/// One brain chosen for a search over all brains.
struct BrainSearchTarget
{
    QString name;
    /// The brain's folder key (its index folder's stem).
    QString uniqueName;
    ModelPreference embeddingPref;
    /// The brain's index folder.
    QString folder;
    /// The brain record's store key.
    QUuid objectId;

    bool operator==(const BrainSearchTarget&) const = default;
};

/// How one brain is searched. The vector search must stop its work when `token` is cancelled: a
/// brain that stalls is given up on, and its late requests must not go on costing.
class BrainRetriever
{
public:
    virtual ~BrainRetriever();
    virtual QCoro::Task<DocumentList> vectorSearch(
        BrainSearchTarget target, QString query, ModelPreference chatModel, int limit, CancelToken token)
        = 0;
    /// Full-text search of the brain's own store; the query's terms are quoted by the store.
    virtual DocumentList fullTextSearch(const BrainSearchTarget& target, const QString& query, int limit) = 0;
};

struct CrossBrainSearchServices
{
    QPointer<ObjectStore> store;
    std::shared_ptr<BrainRetriever> retriever;
    /// The name of the brain being indexed right now, if any: it is left out.
    std::function<std::optional<QString>()> brainBeingIndexed;
    QString brainsDirectory;
    /// How long one brain's vector search may take before the full-text store answers instead.
    std::chrono::milliseconds perBrainTimeout { 25000 };
    /// The program's redaction. What is found goes to the model with the text of the chat without a
    /// brain, under that chat's setting: a brain whose own setting redacts where that chat's does
    /// not is left out, so its passages never leave unredacted. None: every brain is searched.
    const ProviderRedactor* redaction = nullptr;
};

/// Answers one question against every brain at once: each brain searched in parallel with the
/// retrieval that suits it, the lists fused by reciprocal rank, and a context prompt that names
/// the brain of every context. GUI thread.
class CrossBrainSearchService
{
public:
    explicit CrossBrainSearchService(CrossBrainSearchServices services);

    /// Never fails: a brain that errs or stalls gives fewer hits. `chatModel` is the open chat's
    /// model, which decides whether online embedding services may be asked at all.
    QCoro::Task<CrossBrainSearchResult> search(
        QString query, ModelPreference chatModel, int maxPerBrain = 6, int maxTotal = 10) const;

    QList<BrainSearchTarget> targets() const;

    static QList<CrossBrainHit> fuse(const QList<std::pair<QString, DocumentList>>& perBrainResults, int maxTotal);
    static QString contextPrompt(const QList<CrossBrainHit>& hits, int tokenBudget = 8000);
    static const QString contextHeader;

private:
    QCoro::Task<DocumentList> searchBrain(
        BrainSearchTarget target, QString query, ModelPreference chatModel, int limit) const;

    CrossBrainSearchServices m_services;
};

/// The chat's cross-brain route: the question searched in every brain with the open chat's model
/// (at most 6 passages a brain, 10 in all) and the context prompt of what matched. Never fails.
QCoro::Task<chat::CrossBrainContext> crossBrainChatContext(
    std::shared_ptr<const CrossBrainSearchService> search, QString query, ModelPreference chatModel);

/// The program's retriever: a brain's retrieval pipeline (which cancels with the token) and its
/// BM25 store.
class BrainContextService;
class IndexBrainRetriever : public BrainRetriever
{
public:
    IndexBrainRetriever(std::shared_ptr<BrainContextService> retrieval, QPointer<ObjectStore> store);
    QCoro::Task<DocumentList> vectorSearch(
        BrainSearchTarget target, QString query, ModelPreference chatModel, int limit, CancelToken token) override;
    DocumentList fullTextSearch(const BrainSearchTarget& target, const QString& query, int limit) override;

private:
    std::shared_ptr<BrainContextService> m_retrieval;
    QPointer<ObjectStore> m_store;
};

} // namespace corvane
