#include "app/IndexingComposition.h"
#include "app/AppEnvironment.h"

#include "ai/engine/AIEngine.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SavedConnectionEmbedder.h"
#include "ai/provider/ProviderRedactor.h"
#include "audio/SpeechModelCatalogue.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/FilePreviews.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/ParserLimits.h"
#include "brain/indexing/WebPageChecks.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/NotificationCenter.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "ingest/ParseScheduler.h"
#include "integrations/IntegrationChangeChecks.h"
#include "integrations/IntegrationSources.h"
#include "mainwindow/IndexingMenuModel.h"
#include "platform/desktop/Thumbnail.h"
#include "redaction/BrainDirectory.h"
#include "store/IntegrationTokens.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"

#include <QBuffer>
#include <QThread>

namespace corvane {

namespace {
// The preview box of a brain file, in pixels at the usual scale.
constexpr QSize previewBox { 300, 300 };

QHash<QString, QByteArray> previewPngs(ThumbnailGenerator& generator, const QStringList& paths, CancelToken stop)
{
    QHash<QString, QByteArray> pngs;
    const QHash<QString, QImage> images = generator.thumbnails(paths, previewBox, std::move(stop));
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        QByteArray png;
        QBuffer buffer(&png);
        if (buffer.open(QIODevice::WriteOnly) && it.value().save(&buffer, "PNG")) {
            // The buffer grew by doubling, and the picture may wait for its run's end.
            png.squeeze();
            pngs.insert(it.key(), std::move(png));
        }
    }
    return pngs;
}

/// Writes the pictures into the brain's rows of the main store, one field each, in a context of
/// their own so nothing else the window has pending is saved with them.
class PreviewRowsWriter
{
public:
    explicit PreviewRowsWriter(std::shared_ptr<StoreStacks> stores)
        : m_stores(std::move(stores))
    { }

    // A context for each group, never kept: the writer may outlive the store it wrote to.
    void write(const QList<FilePreviews::Picture>& pictures)
    {
        ObjectStore* main = m_stores ? m_stores->mainIfMade() : nullptr;
        if (!main) {
            return;
        }
        const std::unique_ptr<StoreContext> context = main->newBackgroundContext();
        for (const FilePreviews::Picture& picture : pictures) {
            context->updateField<BrainFiles>(picture.key, "nsPreviewData", std::optional<QByteArray>(picture.png));
        }
        if (Result<void> saved = context->save(); !saved) {
            print("Previews were not saved, code ", saved.error().code());
        }
    }

private:
    std::shared_ptr<StoreStacks> m_stores;
};

// A coroutine of its own, not a capturing lambda: the request outlives the call that started it.
QCoro::Task<Result<QString>> askChatModelForMeetingSummary(std::shared_ptr<AIProviderFactory> providers,
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults, QString instructions,
    QString transcript, QString redactionBrain)
{
    if (!providers || !synced) {
        co_return Failure(
            integrationError(IntegrationError::Unsupported, QStringLiteral("No chat model is available.")));
    }
    // The model the user chose for chat writes the summaries.
    FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
    ModelPreference model = storage.getDefaultChatModel();
    if (model.model.isEmpty() || model.provider.isEmpty()) {
        model = storage.getDefaultModelPreference();
    }
    auto asking = askModelOnce(
        std::move(providers), model, std::move(instructions), std::move(transcript), 0.2, std::move(redactionBrain));
    co_return co_await std::move(asking);
}
} // namespace

std::shared_ptr<SavedConnectionEmbedder> IndexingComposition::savedConnectionEmbedder()
{
    AppEnvironment& e = m_environment;
    if (!e.embeddings) {
        e.ensureHttp();
        e.embeddings = std::make_shared<SavedConnectionEmbedder>(
            SavedConnectionEmbedder::Services { e.http, e.platform.secrets, e.synced, e.embeddingEndpoints });
    }
    return e.embeddings;
}

namespace indexing_composition_detail {

QCoro::Task<Result<QStringList>> textsAsSent(std::weak_ptr<ProviderRedactor> redactor,
    std::weak_ptr<SavedConnectionEmbedder> embedder, QStringList texts, QString scope, ModelPreference model)
{
    std::optional<QUrl> root;
    if (const std::shared_ptr<SavedConnectionEmbedder> held = embedder.lock()) {
        auto resolving = held->userServerRoot(model);
        Result<std::optional<QUrl>> resolved = co_await std::move(resolving);
        if (!resolved) {
            co_return resolved.error();
        }
        root = std::move(*resolved);
    }
    auto sending = embeddingTextsToSend(
        std::move(redactor), std::move(texts), std::move(scope), std::move(model), std::move(root));
    co_return co_await std::move(sending);
}

mainwindow::FileIndexing::Status menuStatus(FileIndexingStage stage)
{
    switch (stage) {
    case FileIndexingStage::queued:
        return mainwindow::FileIndexing::Status::queued;
    case FileIndexingStage::beginIndexing:
        return mainwindow::FileIndexing::Status::beginIndexing;
    case FileIndexingStage::indexingDone:
        return mainwindow::FileIndexing::Status::indexingDone;
    }
    return mainwindow::FileIndexing::Status::queued;
}

} // namespace indexing_composition_detail

IndexingSessions::SentTexts IndexingComposition::sentEmbeddingTexts()
{
    AppEnvironment& e = m_environment;
    return [held = std::weak_ptr<ProviderRedactor>(e.redactor),
               embedder = std::weak_ptr<SavedConnectionEmbedder>(savedConnectionEmbedder())](
               QStringList texts, QString scope, ModelPreference model) {
        return indexing_composition_detail::textsAsSent(
            held, embedder, std::move(texts), std::move(scope), std::move(model));
    };
}

void IndexingComposition::compose()
{
    AppEnvironment& e = m_environment;
    std::shared_ptr<UserDefaults> settings = e.defaults;
    e.ensureBrainPaths();
    e.ensureHttp();
    if (!e.embeddingPacer) {
        e.embeddingPacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
    }
    // The service's own limit paces the brain's batches, not the cautious default; set before the
    // embedder copies the endpoints.
    e.embeddingEndpoints.rateLimitFeed
        = [pacer = e.embeddingPacer](const ModelPreference& preference, QMap<QString, QString> headers, bool local) {
              pacer->updateRateLimitFromHeaders(preference, headers, local);
          };
    if (!e.indexingProgress) {
        e.indexingProgress = std::make_shared<mainwindow::IndexingMenuModel>();
    }
    // A service that asks the run to wait is waited for, and the progress card says so meanwhile.
    e.embeddingEndpoints.rateLimit.notice
        = [card = std::weak_ptr<mainwindow::IndexingMenuModel>(e.indexingProgress)](const RateLimitWait& wait) {
              if (std::shared_ptr<mainwindow::IndexingMenuModel> shown = card.lock()) {
                  shown->showWait(wait);
              }
          };
    std::shared_ptr<Embedder> embedder = savedConnectionEmbedder();
    auto sessions = std::make_shared<IndexingSessions>(
        e.brainPaths->getBrainsDirectory(), [embedder](const ModelPreference&) { return embedder; }, e.embeddingPacer);
    // A brain's chunks leave under its redaction setting, as its chat requests do; the chunk
    // store keeps them as written.
    sessions->setSentTexts(sentEmbeddingTexts(),
        [held = std::weak_ptr<ProviderRedactor>(e.redactor)](
            const QString& scope, const ModelPreference& model) { prepareEmbeddingTexts(held, scope, model); });
    e.indexing = std::make_shared<IndexingRunServices>();
    std::shared_ptr<mainwindow::IndexingMenuModel> progress = e.indexingProgress;
    e.indexing->fileProgress = [progress](const QString& path, const std::optional<QString>& displayName,
                                   FileIndexingStage stage, const QString& failure) {
        progress->updateFileIndexingStatus(path, displayName, indexing_composition_detail::menuStatus(stage), failure);
    };
    // The end of a run is announced: whoever waits for it (the chat that started it, the brain's
    // notice) observes it, so nothing built later has to be written back into the pipeline.
    if (!e.notifications) {
        e.notifications = std::make_shared<NotificationCenter>();
    }
    std::shared_ptr<NotificationCenter> notices = e.notifications;
    e.indexing->hub = std::make_shared<IndexingHub>(
        IndexingHubServices { sessions, e.synced, [notices, progress](const IndexingRunEnd& end) {
                                 // The next run starts with a fresh card.
                                 progress->endRun();
                                 notices->post(AppEnvironment::indexingRunEndedNotice, QVariant::fromValue(end));
                             } });
    if (e.parsers) {
        indexing::applyParserLimits(*e.parsers->services().scheduler, QThread::idealThreadCount());
    }
    e.indexing->parsers = std::make_shared<ParserCaller>(e.parsers);
    // Pages, videos and files on the web, and HTML files, are read by the document e.parsers' web
    // reader under its limits; a page's date tells the next run whether it changed.
    indexing::connectWebParsers(*e.indexing, e.parsers);
    // Connected sources (Notion, note-app folders, ...) are read through their own sources.
    IntegrationSourceServices sourceServices { e.http, e.parsers, {}, e.notionBaseUrl };
    sourceServices.secrets = e.platform.secrets.get();
    // The OAuth client of Google sign-in is a setting; without one Drive says it is not configured.
    sourceServices.drive.clientId = settings ? settings->stringValue(QStringLiteral("GoogleDriveClientID")) : QString();
    sourceServices.drive.clientSecret
        = settings ? settings->stringValue(QStringLiteral("GoogleDriveClientSecret")) : QString();
    sourceServices.driveApiBase = e.driveApiBase;
    if (!e.driveTokenUrl.isEmpty()) {
        sourceServices.drive.tokenUrl = e.driveTokenUrl;
    }
    std::shared_ptr<FilePathHub> paths = e.ensureBrainPaths();
    sourceServices.meetings.brainsDirectory = [paths] {
        return paths->getBrainsDirectory();
    };
    // A transcript is the brain's text: it leaves under that brain's redaction setting.
    sourceServices.meetings.summarize = [providers = e.providerFactory, synced = e.synced, settings](
                                            QString instructions, QString transcript, ActiveBrain brain) {
        return askChatModelForMeetingSummary(providers, synced, settings, std::move(instructions),
            std::move(transcript), redactionScopeOf(brain.name, brain.id));
    };
    e.integrationSources = std::make_shared<IntegrationSources>(std::move(sourceServices));
    e.indexing->parsers->setIntegrationParserFactory(e.integrationSources->parserFactory());
    // Notion pages and Drive files tell the run whether they changed; web pages as before.
    e.indexing->checks = std::make_shared<IntegrationChangeChecks>(e.indexing->checks, e.integrationSources);
    e.indexing->credentials = std::make_shared<IntegrationCredentials>(e.platform.secrets.get());
    // The pictures of indexed files are drawn after each file is indexed and never in its way: by
    // as many workers as the machine carries starts of the office suite, each start with a
    // profile of its own, so a folder of documents is not drawn one core at a time.
    const int drawers = ImageFileThumbnails::conversionsTheMachineCarries();
    auto thumbnails = std::make_shared<ImageFileThumbnails>(
        ImageFileThumbnails::installedOfficeSuite(), std::chrono::seconds(60), drawers);
    auto rows = std::make_shared<PreviewRowsWriter>(e.stores);
    e.indexing->previews = std::make_shared<FilePreviews>(
        [thumbnails](
            const QStringList& paths, CancelToken stop) { return previewPngs(*thumbnails, paths, std::move(stop)); },
        [rows](const QString&, const QList<FilePreviews::Picture>& pictures) { rows->write(pictures); }, 24, drawers);
    // Where the user never chose a speech model the one installed with the program transcribes, as
    // the speech settings show it chosen; an empty choice would leave every recording untranscribed.
    e.indexing->speechModel = [settings] {
        const QString chosen = settings ? settings->stringValue(speechModelKey) : QString();
        return chosen.isEmpty() ? builtInSpeechModelName : chosen;
    };
}

} // namespace corvane
