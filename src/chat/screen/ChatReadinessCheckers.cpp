/*
 * Answers the readiness questions of the chat screen from the disk, the provider health checks and
 * the on-device model runtime. Brain files are looked for on a worker thread, using facts gathered
 * beforehand. Embedding questions, first or repeated, meet in embeddingVerdict, which judges
 * on-device models through the callbacks built by offlineReadinessServices and passes other known
 * providers to the health object. An empty optional means no problem, and it is also the answer
 * when there is nothing to judge with.
 */
#include "chat/screen/ChatReadinessCheckers.h"

#include "ai/offline/OfflineRuntime.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace corvane {

namespace readiness_checkers_detail {

const QString fullTextModel = QStringLiteral("bm25-full-text-search");

// The offer lives until its alert is answered, whatever screen asked for it.
QCoro::Task<void> offerHeld(std::shared_ptr<OfflineModelReadiness> offers, EmbeddingReadiness readiness)
{
    // The shared pointer is a by-value parameter, so the coroutine frame owns it and the offers
    // object stays alive while this is suspended.
    auto offering = offers->offerEmbeddingAction(std::move(readiness));
    co_await std::move(offering);
}

// A coroutine of its own rather than a capturing lambda: the closure may be gone when the load
// resumes.
QCoro::Task<bool> loadHeld(std::weak_ptr<OfflineRuntime> runtime, OfflineModel model)
{
    // Locked once and held across the await, so the runtime cannot be destroyed in the middle of a
    // load. If it is already gone, the load counts as failed.
    const std::shared_ptr<OfflineRuntime> held = runtime.lock();
    if (!held || !held->states) {
        co_return false;
    }
    auto loading = held->states->loadModel(std::move(model));
    co_return co_await std::move(loading);
}

} // namespace readiness_checkers_detail

using namespace readiness_checkers_detail;

/// What the checks of on-device models reach of the runtime, which may be gone by then.
OfflineModelReadinessServices offlineReadinessServices(std::weak_ptr<OfflineRuntime> runtime, AlertService* alerts)
{
    // Each callback keeps a weak pointer and locks it per call, so the returned services never
    // prolong the runtime's life. Once it is gone they answer as if nothing were there: no models,
    // not downloaded, not obtainable, no failure text, not available.
    OfflineModelReadinessServices readiness;
    readiness.getAllModels = [runtime](OfflineModelType type) {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        return held ? held->catalogue.models(type) : std::vector<OfflineModel>();
    };
    readiness.getState = [runtime](const QString& modelId) {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        return held && held->states ? held->states->getState(modelId) : OfflineModelState::notDownloaded;
    };
    readiness.loadModel = [runtime](OfflineModel model) {
        return loadHeld(runtime, std::move(model));
    };
    readiness.fetchModel = [runtime](OfflineModel model, OfflineModelReadinessServices::FetchProgress progress) {
        return OfflineRuntime::fetchModelFiles(runtime, std::move(model), std::move(progress));
    };
    readiness.isObtainable = [runtime](const OfflineModel& model) {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        return held && held->catalogue.isObtainable(model);
    };
    readiness.loadFailure = [runtime](const QString& modelId) -> std::optional<QString> {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        if (!held || !held->states) {
            return std::nullopt;
        }
        // The failure text is copied into the result while held still keeps the states alive.
        const auto& failures = held->states->lastLoadErrorByModel();
        const auto found = failures.find(modelId);
        return found != failures.end() ? std::optional<QString>(found->second) : std::nullopt;
    };
    readiness.alerts = alerts;
    // Unlike the callbacks, the preparation list is taken once, now. If the runtime is already
    // gone it stays empty, and followEmbeddingPreparation then answers false.
    if (const std::shared_ptr<OfflineRuntime> held = runtime.lock()) {
        readiness.preparations = held->preparations;
    }
    readiness.runtimeAvailable = [runtime] {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        return held && held->runtime.isAvailable();
    };
    return readiness;
}

ChatReadinessCheckers::ChatReadinessCheckers(ChatReadinessSources sources, ProviderHealth& health)
    : m_sources(std::move(sources))
    , m_health(&health)
{ }

bool ChatReadinessCheckers::isKnownProvider(const QString& provider) const
{
    return aiProvider::fromRaw(provider).has_value();
}

std::optional<QString> ChatReadinessCheckers::brainFolderVerdict(
    const QString& brainsDirectory, const ChatBrainFileFacts& facts)
{
    // Comes first because such a brain would otherwise be reported for a folder it has no need of.
    if (facts.instructionOnly) {
        return std::nullopt;
    }
    const QDir folder(QDir(brainsDirectory).filePath(brainIndexFolderName(facts.safeName)));
    // An empty stem is refused by itself, since a folder name built from it would not identify a
    // brain.
    if (facts.safeName.isEmpty() || !folder.exists()) {
        return QStringLiteral("Brain directory is missing. Please re-index this brain.");
    }
    // A full-text brain needs only docs.sqlite; any other model, an empty one included, needs both
    // index files.
    const QStringList required = facts.model == fullTextModel
        ? QStringList { QStringLiteral("docs.sqlite") }
        : QStringList { QStringLiteral("index.faiss"), QStringLiteral("index.json") };
    for (const QString& file : required) {
        // The first missing file is the one named: with both index files gone, the message speaks
        // of index.faiss. A directory with the right name does not count as the file.
        if (!QFileInfo(folder.filePath(file)).isFile()) {
            return QStringLiteral("Brain file '%1' is missing from brain directory. Please re-index this brain.")
                .arg(file);
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::brainFiles(QString brainName)
{
    // A supplied isGeneralChat decides alone, so the name "default" has no special meaning then.
    // Without it, "Default" and "DEFAULT" match too.
    const bool general = m_sources.isGeneralChat
        ? m_sources.isGeneralChat(brainName)
        : brainName.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0;
    if (general) {
        co_return std::nullopt;
    }
    // The record is read here, on the GUI thread that owns the store; only the disk is visited
    // off it.
    std::optional<ChatBrainFileFacts> facts = m_sources.brainFacts ? m_sources.brainFacts(brainName) : std::nullopt;
    if (!facts) {
        // With no stored record the folder stem is derived from the name. The model stays empty,
        // so the vector index files are the ones looked for.
        facts = ChatBrainFileFacts { removeSpecialCharsFromString(brainName), {}, false };
    }
    // The directory and the facts are copied into the closure, so the worker thread reads neither
    // m_sources nor this object.
    auto looking = offload(
        [directory = m_sources.brainsDirectory, facts = *facts] { return brainFolderVerdict(directory, facts); });
    co_return co_await std::move(looking);
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::chatProvider(QString raw)
{
    const std::optional<AIProviderEnum> provider = aiProvider::fromRaw(raw);
    // An unrecognised name, or a health object that is gone (the QPointer is then null), yields no
    // banner rather than an error.
    if (!provider || !m_health) {
        co_return std::nullopt;
    }
    auto checking = m_health->checkChat(*provider);
    co_return co_await std::move(checking);
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::embeddingProvider(QString raw, QString model)
{
    return embeddingVerdict(std::move(raw), std::move(model), false);
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::recheckEmbeddingProvider(QString raw, QString model)
{
    return embeddingVerdict(std::move(raw), std::move(model), true);
}

bool ChatReadinessCheckers::isRetiredEmbeddingModel(const QString& model) const
{
    // Depends on the edition as well as the model, so the same model name can be retired in one
    // edition and not in the other.
    return m_health && ProviderHealth::isTovaloDeprecatedAda(m_health->tovaloEdition(), model);
}

bool ChatReadinessCheckers::followEmbeddingPreparation(
    const QString& raw, const QString& model, std::function<void(std::optional<QString>)> update)
{
    const OfflineModelReadinessServices& offline = m_sources.offline;
    // Only on-device models are prepared here. Without a list, a model name or a listener there is
    // nothing to follow, and false tells the caller so.
    if (aiProvider::fromRaw(raw) != AIProviderEnum::corvaneOffline || !offline.preparations || model.isEmpty()
        || !update) {
        return false;
    }
    // A model that is ready is judged as a fresh check would judge it. The list is not held by
    // its own watches.
    OfflineModelReadinessServices judged = offline;
    judged.preparations.reset();
    judged.alerts.clear();
    // The callback captures copies and not this object, so it does not depend on the checkers'
    // lifetime. Steps before ready, failures included, are worded from the step itself; ready is
    // judged from the model's state at that moment.
    return offline.preparations->follow(
        model, [judged, model, update = std::move(update)](const ModelPreparation& step) {
            if (step.step == ModelPreparation::Step::ready) {
                update(OfflineModelReadiness::embeddingReadiness(judged, model).text);
                return;
            }
            update(OfflineModelReadiness::embeddingPreparationText(step));
        });
}

// Shared by the first check and the re-check, which differ only in force. The order of the tests
// decides who judges: no health object gives no verdict, then come unknown providers, then
// on-device models, and the rest go to the health object.
QCoro::Task<std::optional<QString>> ChatReadinessCheckers::embeddingVerdict(QString raw, QString model, bool force)
{
    // ChatReadiness passes a missing model as an empty string; here it becomes "no model" again.
    const std::optional<QString> brainModel = model.isEmpty() ? std::nullopt : std::optional(model);
    const std::optional<AIProviderEnum> provider = aiProvider::fromRaw(raw);
    if (!m_health) {
        co_return std::nullopt;
    }
    if (!provider) {
        // An unknown provider is not judged, but a retired model is refused whatever names it.
        co_return ProviderHealth::isTovaloDeprecatedAda(m_health->tovaloEdition(), brainModel)
            ? std::optional(ProviderHealth::tovaloAdaDeprecatedMessage)
            : std::nullopt;
    }
    // A retired model is kept out of this branch even under the on-device provider, so no download
    // or start is offered for it; it goes on to checkEmbedding.
    if (*provider == AIProviderEnum::corvaneOffline
        && !ProviderHealth::isTovaloDeprecatedAda(m_health->tovaloEdition(), brainModel)) {
        EmbeddingReadiness readiness = OfflineModelReadiness::embeddingReadiness(m_sources.offline, brainModel);
        // The offer never holds up the verdict: the banner shows while the user decides.
        if (m_sources.offers && readiness.action != EmbeddingReadiness::Action::none) {
            // The offer gets a copy, because the text is still needed for the verdict returned
            // below. Detached, it runs on after this coroutine has finished.
            detach(offerHeld(m_sources.offers, readiness), QStringLiteral("Offering an indexing model"));
        }
        co_return readiness.text;
    }
    // force matters only on this path; the on-device branch above judges afresh at each call.
    auto checking = m_health->checkEmbedding(*provider, brainModel, force);
    co_return co_await std::move(checking);
}

} // namespace corvane
