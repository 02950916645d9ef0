/*
 * Turns a selected text and a brain name into context for a prompt. `getBrainContext` passes the
 * request through a series of guards: nothing to search, the web search, a brain being indexed,
 * then missing files; only a request that clears them all reaches retrieval. An empty string is a
 * success meaning no context to add, while a failure comes from files that are only in the cloud,
 * from the web search or from retrieval.
 */
#include "ai/engine/BrainContext.h"

#include "ai/engine/WebContext.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/AIProviderFactory.h"
#include "foundation/DebugLog.h"
#include "index/segments/TokenEstimate.h"
#include "store/BrainRecords.h"
#include "text/StringHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace brain_context_detail {

// Takes effect only for context sizes above about 14.5 million tokens, since 55% of that is
// 8,000,000.
constexpr int budgetCap = 8'000'000;
// Used when no provider can be had; it yields a budget of 2252 tokens (0.55 * 4096 = 2252.8,
// truncated).
constexpr int unknownContextSize = 4096;

// A directory bearing an index file's name does not count as that file.
bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace brain_context_detail

// When both sides carry an id, the ids alone decide, so two brains with the same name but
// different ids are not confused. The cleaned names are compared only when either id is missing.
bool isBeingIndexed(const IndexingActivity& activity, const std::optional<QUuid>& brainId, const QString& uniqueName)
{
    if (!activity.acquired) {
        return false;
    }
    if (activity.brainId && brainId) {
        return *activity.brainId == *brainId;
    }
    return removeSpecialCharsFromString(activity.uniqueName) == removeSpecialCharsFromString(uniqueName);
}

// Returns 1 when an index file is on this computer, -1 when the brain is only in the cloud, and 0
// when nothing is found or `cloud` is null.
int checkBrainFilePresence(const QString& brainsDirectory, const QString& uniqueName, CloudFileAvailability* cloud)
{
    const QString indexFolder = QDir(brainsDirectory).filePath(brainIndexFolderName(uniqueName));
    const QString indexFile = QDir(indexFolder).filePath(QStringLiteral("index.faiss"));
    const QString sqliteFile = QDir(indexFolder).filePath(QStringLiteral("docs.sqlite"));
    print("[BrainFileCheck] indexFolder exists: ", QFileInfo::exists(indexFolder));
    print("[BrainFileCheck] indexFile exists: ", QFileInfo::exists(indexFile));
    print("[BrainFileCheck] sqliteFile exists: ", QFileInfo::exists(sqliteFile));
    // Either file alone is enough for the brain to count as present.
    if (brain_context_detail::isRegularFile(indexFile) || brain_context_detail::isRegularFile(sqliteFile)) {
        return 1;
    }
    if (!cloud) {
        return 0;
    }
    // Stops at the first cloud item, so one call requests at most one download, and `docs.sqlite`
    // is tried only when `index.faiss` is not a cloud item.
    for (const QString& file : { indexFile, sqliteFile }) {
        if (cloud->isCloudItem(file)) {
            cloud->requestDownload(file);
            return -1;
        }
    }
    // A folder that is itself a cloud item also gives -1, but no download is requested for it.
    return cloud->isCloudItem(indexFolder) ? -1 : 0;
}

BrainContextEntry::BrainContextEntry(Services services)
    : m_services(std::move(services))
{ }

// Gives 55% of the context size, rounded down: 8192 gives 4505, while 20,000,000 would give
// 11,000,000 and is cut to 8,000,000.
int BrainContextEntry::budgetFor(int contextSize)
{
    const qint64 budget = qint64(0.55 * double(contextSize));
    return int(std::min<qint64>(budget, brain_context_detail::budgetCap));
}

// Parameters are taken by value so that they live in the coroutine's frame across the wait. A
// provider that cannot be created is not reported; the fallback size is used instead.
QCoro::Task<int> BrainContextEntry::modelBudget(
    std::shared_ptr<AIProviderFactory> providers, ModelPreference preference)
{
    int contextSize = brain_context_detail::unknownContextSize;
    if (providers) {
        auto creating = providers->createAIProvider(preference);
        if (Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(creating)) {
            contextSize = (*provider)->getMaxtokenFor(preference.model);
        }
    }
    print("maxTokens", contextSize);
    co_return budgetFor(contextSize);
}

QCoro::Task<Result<QString>> BrainContextEntry::getBrainContext(BrainContextRequest request)
{
    // Refers into `request`, so it must not be used once the request is moved into the retrieval
    // call.
    const QString& brainName = request.brainName;
    if (request.textSelected.isEmpty() || trimTrailingSpaces(brainName).isEmpty() || brainName == u"none") {
        print("No need extract context,as the text is empty");
        co_return QString();
    }
    const QString uniqueName = removeSpecialCharsFromString(brainName);
    // Handled before the indexing and file checks, because this name stands for a web search and
    // has no index folder to look for.
    if (brainName == u"websearch") {
        auto budgeting = modelBudget(m_services.providers, request.modelPref);
        const int allowedTokens = co_await std::move(budgeting);
        print("allowedTokens", allowedTokens);
        if (!m_services.web) {
            co_return QString();
        }
        auto searching = m_services.web->getWebSearch(request.textSelected, allowedTokens);
        co_return co_await std::move(searching);
    }
    const std::optional<BrainItemNew>& brain = request.brainItem;
    // Automatic brains take the model's whole budget; the others keep to their own limit unless
    // the caller set a lower one.
    const bool automatic = brain && brain->name && brain->name->startsWith(u"xauto");
    // With a brain limit of 3000, a request of 0 becomes 3000 and a request of 1000 stays 1000; an
    // automatic brain's 0 is passed on as it is.
    if (request.contextTokenSize == 0 && !automatic && brain && brain->contextToken > 0) {
        request.contextTokenSize = int(brain->contextToken);
    }

    // Checked before the files, since their presence says nothing about whether indexing has
    // finished writing them.
    const IndexingActivity activity = m_services.indexing ? m_services.indexing->current() : IndexingActivity();
    if (isBeingIndexed(activity, brain ? brain->brainId : std::nullopt, uniqueName)) {
        if (m_services.host) {
            m_services.host->openErrorWindow(QStringLiteral("Please wait"),
                QStringLiteral("There is another process running on a brain, please wait till it completes."),
                QString());
        }
        // The user has already been told, so the caller gets an empty context and not a second
        // error.
        co_return QString();
    }
    const QString brainsDirectory = m_services.brainsDirectory ? m_services.brainsDirectory() : QString();
    const int presence = checkBrainFilePresence(brainsDirectory, uniqueName, m_services.cloud);
    if (presence == -1) {
        const QString message
            = QStringLiteral("Your brain files are in the cloud folder but not on this computer yet. Check that the "
                             "folder is syncing, then try again.");
        if (m_services.host) {
            m_services.host->openErrorWindow(QStringLiteral("Brain file not accessible"), message, QString());
        }
        co_return Failure(QStringLiteral("BrainContext"), 1, message);
    }
    // A brain without files is not an error; the command goes on without its context.
    if (presence == 0) {
        print("[LegacyRAG] Brain has no files, returning empty context");
        co_return QString();
    }
    if (!m_services.retrieval) {
        co_return QString();
    }
    auto asking = m_services.retrieval->getBrainContextEnhancedWithMetadata(std::move(request));
    BrainContextResult result = co_await std::move(asking);
    // An error takes precedence: any context returned along with it is dropped.
    if (result.error) {
        co_return Failure(*result.error);
    }
    co_return result.context;
}

} // namespace corvane
