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

constexpr int budgetCap = 8'000'000;
constexpr int unknownContextSize = 4096;

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace brain_context_detail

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

int checkBrainFilePresence(const QString& brainsDirectory, const QString& uniqueName, CloudFileAvailability* cloud)
{
    const QString indexFolder = QDir(brainsDirectory).filePath(brainIndexFolderName(uniqueName));
    const QString indexFile = QDir(indexFolder).filePath(QStringLiteral("index.faiss"));
    const QString sqliteFile = QDir(indexFolder).filePath(QStringLiteral("docs.sqlite"));
    print("[BrainFileCheck] indexFolder exists: ", QFileInfo::exists(indexFolder));
    print("[BrainFileCheck] indexFile exists: ", QFileInfo::exists(indexFile));
    print("[BrainFileCheck] sqliteFile exists: ", QFileInfo::exists(sqliteFile));
    if (brain_context_detail::isRegularFile(indexFile) || brain_context_detail::isRegularFile(sqliteFile)) {
        return 1;
    }
    if (!cloud) {
        return 0;
    }
    for (const QString& file : { indexFile, sqliteFile }) {
        if (cloud->isCloudItem(file)) {
            cloud->requestDownload(file);
            return -1;
        }
    }
    return cloud->isCloudItem(indexFolder) ? -1 : 0;
}

BrainContextEntry::BrainContextEntry(Services services)
    : m_services(std::move(services))
{ }

int BrainContextEntry::budgetFor(int contextSize)
{
    const qint64 budget = qint64(0.55 * double(contextSize));
    return int(std::min<qint64>(budget, brain_context_detail::budgetCap));
}

QString BrainContextEntry::layoutPassages(
    const std::vector<RetrievedPassage>& passages, int budget, const LanguageIdentifier* language)
{
    print("GOT DOCS", int(passages.size()));
    QString context;
    qint64 total = 0;
    int number = 1;
    for (const RetrievedPassage& passage : passages) {
        total += estimateTokenCount(passage.pageContent, language);
        if (total >= budget) {
            print("Skipping passage, tokens", total);
            continue;
        }
        context += QStringLiteral("Context ") + QString::number(number++) + u':';
        if (passage.context) {
            context += QStringLiteral("Title:") + *passage.context + u'\n';
        }
        context += passage.pageContent;
        if (!passage.source.isEmpty()) {
            context += QStringLiteral("\n\nSource: ") + passage.source;
        }
        context += QStringLiteral("\n\n");
    }
    return context;
}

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

QCoro::Task<QString> BrainContextEntry::getBrainContext(BrainContextEntryRequest request)
{
    const QString& brainName = request.brainName;
    if (request.textSelected.isEmpty() || trimTrailingSpaces(brainName).isEmpty() || brainName == u"none") {
        print("No need extract context,as the text is empty");
        co_return QString();
    }
    const bool web = brainName == u"websearch";
    const QString uniqueName = removeSpecialCharsFromString(brainName);
    auto budgeting = modelBudget(m_services.providers, request.modelPref);
    int allowedTokens = co_await std::move(budgeting);
    if (web) {
        print("allowedTokens", allowedTokens);
        if (!m_services.web) {
            co_return QString();
        }
        auto searching = m_services.web->getWebSearch(request.textSelected, allowedTokens);
        co_return co_await std::move(searching);
    }
    const std::optional<BrainItemNew>& brain = request.brainItem;
    const bool automatic = brain && brain->name && brain->name->startsWith(u"xauto");
    if (request.contextTokenSize != 0) {
        allowedTokens = std::min(allowedTokens, request.contextTokenSize);
    } else if (!automatic) {
        allowedTokens = std::min(allowedTokens, brain ? int(brain->contextToken) : 0);
    }
    print("new allowedTokens QA", allowedTokens);

    const IndexingActivity activity = m_services.indexing ? m_services.indexing->current() : IndexingActivity();
    const bool indexing = isBeingIndexed(activity, brain ? brain->brainId : std::nullopt, uniqueName);
    BrainRetrieval* retrieval = m_services.retrieval;
    if (retrieval && retrieval->isProcessing() && (indexing || !request.fileName.isEmpty())) {
        if (m_services.host) {
            m_services.host->openErrorWindow(QStringLiteral("Please wait"),
                QStringLiteral("There is another process running on a brain, please wait till it completes."),
                QString());
        }
        co_return QString();
    }
    const QString brainsDirectory = m_services.brainsDirectory ? m_services.brainsDirectory() : QString();
    const int presence = checkBrainFilePresence(brainsDirectory, uniqueName, m_services.cloud);
    if (presence == -1) {
        if (m_services.host) {
            m_services.host->openErrorWindow(QStringLiteral("Brain file not accessible"),
                QStringLiteral("Your iCloud brain files might not be available to read. Check your storage.  Or try "
                               "signing out and signing in again with your iCloud account. "),
                QString());
        }
        co_return QStringLiteral("Error");
    }
    if (presence == 0) {
        print("[LegacyRAG] Brain has no files, returning empty context");
        co_return QString();
    }
    if (indexing || !retrieval) {
        co_return QString();
    }
    BrainRetrievalRequest retrievalRequest;
    retrievalRequest.uniqueName = uniqueName;
    retrievalRequest.question = request.textSelected;
    retrievalRequest.embedding = ModelPreference { brain ? brain->provider.value_or(QString()) : QString(),
        brain ? brain->model.value_or(QString()) : QString() };
    retrievalRequest.chatModel = request.modelPref;
    retrievalRequest.filterFilePaths = request.fileName;
    retrievalRequest.allowedTokens = allowedTokens;
    retrievalRequest.useBM25 = brain && brain->useBM25;
    retrievalRequest.skipEntityDetection = request.skipEntityDetection;
    auto retrieving = retrieval->retrieve(retrievalRequest);
    const std::vector<RetrievedPassage> passages = co_await std::move(retrieving);
    co_return layoutPassages(passages, allowedTokens, m_services.language);
}

} // namespace corvane
