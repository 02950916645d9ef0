#pragma once

#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class AIProviderFactory;
class LanguageIdentifier;
class WebSearchForChat;
class WritingHost;

/// One passage a brain's retrieval returned.
struct RetrievedPassage
{
    QString pageContent;
    /// The source file or address; may be empty.
    QString source;
    /// The passage's contextual title, when the index has one.
    std::optional<QString> context;
};

/// One retrieval from a brain's vector store.
struct BrainRetrievalRequest
{
    /// The brain's folder name ("<unique name>_faiss_index_corvane" holds its index).
    QString uniqueName;
    QString question;
    /// The brain's embedding model.
    ModelPreference embedding;
    /// The model that will answer.
    ModelPreference chatModel;
    QStringList filterFilePaths;
    int allowedTokens = 0;
    double distanceThreshold = 10.0;
    /// -1: the retrieval's default number of passages.
    int topK = -1;
    bool reRank = true;
    bool useBM25 = false;
    bool skipEntityDetection = false;
};

/// The brains' retrieval as this layer needs it; the retrieval pipeline implements it.
class BrainRetrieval
{
public:
    virtual ~BrainRetrieval() = default;
    /// A brain's vector store is being written.
    virtual bool isProcessing() const = 0;
    /// The passages in the order to use them; empty when the brain's index is missing.
    virtual QCoro::Task<std::vector<RetrievedPassage>> retrieve(BrainRetrievalRequest request) = 0;
    /// The multi-step context text for a question (empty when nothing was found).
    virtual QCoro::Task<QString> enhancedContext(
        QString uniqueName, QString question, ModelPreference chatModel, std::optional<BrainItemNew> brain)
        = 0;
};

/// Which brain the indexing pipeline is working on, if any.
struct IndexingActivity
{
    bool acquired = false;
    std::optional<QUuid> brainId;
    /// The brain's unique (safe) name.
    QString uniqueName;
};

class IndexingLock
{
public:
    virtual ~IndexingLock() = default;
    virtual IndexingActivity current() const = 0;
};

/// Whether a brain is the one being indexed: by id when both sides know it, otherwise by the
/// unique name on both sides.
bool isBeingIndexed(const IndexingActivity& activity, const std::optional<QUuid>& brainId, const QString& uniqueName);

/// Brain files kept by a cloud drive that may not be on this computer yet. Linux keeps brains on
/// local disks, so the program runs without one.
class CloudFileAvailability
{
public:
    virtual ~CloudFileAvailability() = default;
    virtual bool isCloudItem(const QString& path) const = 0;
    /// Asks the drive to bring the item here; returns at once.
    virtual void requestDownload(const QString& path) = 0;
};

/// 1: the brain's vector index or full-text store is on this computer; -1: not here but a cloud
/// item (the first such file's download has been requested); 0: no index file anywhere.
int checkBrainFilePresence(const QString& brainsDirectory, const QString& uniqueName, CloudFileAvailability* cloud);

struct BrainContextEntryRequest
{
    /// The brain's name; "none" means no brain, "websearch" the web.
    QString brainName;
    /// Restrict the search to these brain files; empty for the whole brain.
    QStringList fileName;
    QString textSelected;
    /// The model that will receive the context.
    ModelPreference modelPref;
    std::optional<BrainItemNew> brainItem;
    /// The caller's token limit; 0 for none.
    int contextTokenSize = 0;
    bool skipEntityDetection = false;
};

/// The knowledge-base context of a question: the brain's passages that answer it, numbered and laid
/// out within a budget of 0.55 of the receiving model's context size (the caller's or the brain's
/// own limit when lower), or web context for the brain "websearch". The empty text when there is
/// nothing to retrieve or it may not run now; "Error" when the brain's files are in the cloud and
/// not here. GUI thread.
class BrainContextEntry
{
public:
    struct Services
    {
        std::shared_ptr<AIProviderFactory> providers;
        BrainRetrieval* retrieval = nullptr;
        const IndexingLock* indexing = nullptr;
        CloudFileAvailability* cloud = nullptr;
        std::function<QString()> brainsDirectory;
        WebSearchForChat* web = nullptr;
        WritingHost* host = nullptr;
        const LanguageIdentifier* language = nullptr;
    };

    explicit BrainContextEntry(Services services);

    QCoro::Task<QString> getBrainContext(BrainContextEntryRequest request);

    /// 0.55 of a context size, truncated, at most 8,000,000.
    static int budgetFor(int contextSize);
    /// "Context n:" blocks (with "Title:" and "Source:" parts) for the leading passages whose
    /// running estimate stays below the budget.
    static QString layoutPassages(
        const std::vector<RetrievedPassage>& passages, int budget, const LanguageIdentifier* language);

private:
    static QCoro::Task<int> modelBudget(std::shared_ptr<AIProviderFactory> providers, ModelPreference preference);

    Services m_services;
};

} // namespace corvane
