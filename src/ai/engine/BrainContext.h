#pragma once

#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "index/document/Document.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AIProviderFactory;
class WebSearchForChat;
class WritingHost;

class RAGProgressDelegate;

/// One question to a brain, captured when it starts: the one request every feature (the chat,
/// the writing commands, the palette, the smart reply) sends to the brains' context service.
struct BrainContextRequest
{
    /// The brain as the caller names it: "websearch" asks the web, "none" or blank asks nothing.
    QString brainName;
    /// Paths the question is restricted to; empty = the whole brain.
    QStringList fileName;
    QString textSelected;
    /// The model that will receive the context: sets the token budget.
    ModelPreference modelPref;
    /// The brain's record: its index folder, embedding model and settings come from it alone.
    std::optional<BrainItemNew> brainItem;
    /// The caller's (or the brain's) token limit below the model's budget; 0 for none.
    int contextTokenSize = 0;
    std::shared_ptr<RAGProgressDelegate> progressDelegate;
    /// Earlier questions of the chat, for follow-up detection.
    QStringList recentUserQuestions;
    bool skipEntityDetection = false;
    /// The conversation asking (a chat's thread): the helper requests of the search redact in its
    /// scope, so a person keeps the placeholder the conversation gave them. None: a scope per search.
    std::optional<QString> redactionContextId;
};

/// The context of one brain question, formatted for the answer prompt.
struct BrainContextResult
{
    /// Numbered context blocks; empty when nothing was retrieved.
    QString context;
    bool isSynthesisQuery = false;
    /// Why there is no context when the brain could not be asked (missing, being indexed,
    /// cancelled): for the user, never in place of context text.
    std::optional<AppError> error;
    /// The chunks the context was made from, in order.
    DocumentList documents;
    /// What the user should know of how the context was found, beside the answer (the meaning
    /// search failed and only passages sharing the question's words were found); none when the
    /// search went as it should.
    std::optional<QString> notice;
};

/// The notice of a context found without the meaning search, whose question could not be embedded.
inline const QString meaningSearchFailedNotice = QStringLiteral(
    "The brain's meaning search failed, so this answer rests only on passages that share words with the question.");

/// The brains' context service as the layers below the retrieval pipeline reach it; the pipeline's
/// context service implements it.
class BrainContextSource
{
public:
    virtual ~BrainContextSource() = default;
    virtual QCoro::Task<BrainContextResult> getBrainContextEnhancedWithMetadata(
        BrainContextRequest request, CancelToken token = CancelToken())
        = 0;
    /// A few of the brain's passages that share words with the question, read from its own full-text store: no
    /// model is asked and nothing leaves. A question's first requests (the sorters and analysers before its search)
    /// leave before its passages are found, and hide the people the brain names in full only once the conversation
    /// has read them. None where the brain keeps no such store.
    virtual QCoro::Task<QStringList> passagesSharingWordsWith(BrainContextRequest request)
    {
        static_cast<void>(request);
        co_return QStringList();
    }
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

/// The knowledge-base context of a writing command's question: the brains' context service's
/// numbered passages, within its budget of the receiving model's context size (lowered to the
/// brain's own limit), or web context for the brain "websearch". The empty text when there is
/// nothing to retrieve, the brain has no files or it is being indexed (the user is told to wait);
/// an error when the brain's files are in the cloud and not here, or the service could not ask the
/// brain. GUI thread.
class BrainContextEntry
{
public:
    struct Services
    {
        std::shared_ptr<AIProviderFactory> providers;
        /// The brains' context service; without it no brain is asked.
        BrainContextSource* retrieval = nullptr;
        const IndexingLock* indexing = nullptr;
        CloudFileAvailability* cloud = nullptr;
        std::function<QString()> brainsDirectory;
        WebSearchForChat* web = nullptr;
        WritingHost* host = nullptr;
    };

    explicit BrainContextEntry(Services services);

    QCoro::Task<Result<QString>> getBrainContext(BrainContextRequest request);

    /// 0.55 of a context size, truncated, at most 8,000,000.
    static int budgetFor(int contextSize);

private:
    static QCoro::Task<int> modelBudget(std::shared_ptr<AIProviderFactory> providers, ModelPreference preference);

    Services m_services;
};

} // namespace corvane
