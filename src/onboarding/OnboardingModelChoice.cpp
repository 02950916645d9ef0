/*
 * Holds the choice of the on-device model private mode chats with, and works out how far that
 * model has come. The chosen id is the shared state: methods look it up afresh in the runtime's
 * catalogue, so an id the catalogue lacks acts as no choice at all. A choice takes effect through
 * two separate calls, persistSelectedLocalModel for the chat and palette rows and
 * prepareSelectedModel for the load. The runtime's reports then feed the load progress, which the
 * install methods combine with state and download figures. restoreRowsBeforeOnDevice undoes the
 * first call from the rows noted there.
 */
#include "onboarding/OnboardingModelChoice.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "onboarding/OnDeviceModelHandOver.h"
#include "onboarding/OnboardingChoices.h"
#include "onboarding/OnboardingDevice.h"
#include "onboarding/OnboardingFigures.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/AIProviderEnum.h"

#include <QVariant>

#include <cmath>

namespace corvane::onboarding {

namespace {

// Plain pointers to UTF-16 literals, so the table needs no QString objects of its own;
// onboardingLocalModelCards converts them when it builds the cards.
struct ModelCardText
{
    const char16_t* id;
    const char16_t* title;
    const char16_t* subtitle;
    const char16_t* description;
    const char16_t* icon;
};

// The order here is the order of the cards. Each id must equal a catalogue id exactly, or its card
// is silently left out.
const ModelCardText modelCards[] = {
    { u"llama3.2:1b", u"Light & speedy", u"Best for older or lower-memory computers",
        u"Keeps summaries and quick answers snappy.", u"leaf.fill" },
    { u"qwen3.5:2b", u"Balanced & sharp", u"Best all-round choice for most people",
        u"Great for everyday writing, summaries, and thought-through answers.", u"bolt.fill" },
    { u"qwen3:4b", u"Deeper reasoning", u"Best for longer answers and heavier thinking",
        u"More room for analysis when your computer has the memory for it.", u"target" },
};

// Linear search by exact id. The entry is returned as a copy, so it stays valid after the list it
// came from is gone.
std::optional<OfflineModel> catalogueEntry(const OnboardingModelRuntime& runtime, const QString& id)
{
    for (const OfflineModel& model : runtime.availableModels()) {
        if (model.id == id) {
            return model;
        }
    }
    return std::nullopt;
}

// The provider's raw value marks a row as on-device; restoreRowsBeforeOnDevice tests the chat row
// against this same value.
ModelPreference offlinePreference(const OfflineModel& model)
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::corvaneOffline), model.id };
}

} // namespace

OnboardingModelChoice::OnboardingModelChoice(OnboardingModelRuntime& models, KeyValueStore& defaults,
    SyncedKeyValueStore& synced, bool tovaloEdition, const OnboardingDevice& device, const OnboardingChoices& choices,
    OnDeviceModelHandOver& handOver, QObject* parent)
    : ObservableObject(parent)
    , m_models(models)
    , m_defaults(defaults)
    , m_synced(synced)
    , m_tovaloEdition(tovaloEdition)
    , m_device(device)
    , m_choices(choices)
    , m_handOver(handOver)
{
    // Runs in the body because the recommendation reads m_models and m_device, which must be bound
    // first.
    const std::optional<OfflineModel> recommended = recommendedLocalModel();
    selectedLocalModelId.set(recommended ? recommended->id : QString());
    // The model pages show the runtime's states and downloads: its changes are this model's.
    connect(&models, &OnboardingModelRuntime::changed, this, &ObservableObject::sendWillChange);
    // Both reports carry a model id and may concern a model other than the chosen one, so they go
    // through handlers that filter before touching the progress.
    connect(&models, &OnboardingModelRuntime::loadProgress, this, &OnboardingModelChoice::handleModelLoadProgress);
    connect(&models, &OnboardingModelRuntime::loadCompleted, this, &OnboardingModelChoice::handleModelLoadCompleted);
}

std::optional<OfflineModel> OnboardingModelChoice::recommendedLocalModel() const
{
    // The model this computer's memory suits, when it can be had: a model with no download and no
    // file here is never proposed.
    const std::optional<OfflineModel> suited
        = catalogueEntry(m_models, OnboardingDevice::defaultLocalModelId(m_device.memoryGiB()));
    return suited && m_models.isObtainable(*suited) ? suited : std::nullopt;
}

QList<OnboardingLocalModelOption> OnboardingModelChoice::onboardingLocalModelCards() const
{
    const std::optional<OfflineModel> recommended = recommendedLocalModel();
    QList<OnboardingLocalModelOption> cards;
    for (const ModelCardText& text : modelCards) {
        const QString id = QString::fromUtf16(text.id);
        const std::optional<OfflineModel> model = catalogueEntry(m_models, id);
        // The list can therefore be shorter than the table, or empty when none of the models can
        // be had.
        if (!model || !m_models.isObtainable(*model)) {
            continue;
        }
        // The ids in the table differ, so at most one card is marked as recommended, and none when
        // the recommendation is empty or is not in the table.
        cards.append({ id, *model, QString::fromUtf16(text.title), QString::fromUtf16(text.subtitle),
            QString::fromUtf16(text.description), QString::fromUtf16(text.icon),
            recommended && recommended->id == id });
    }
    return cards;
}

std::optional<OfflineModel> OnboardingModelChoice::selectedLocalModel() const
{
    return catalogueEntry(m_models, selectedLocalModelId.get());
}

std::optional<ModelPreference> OnboardingModelChoice::selectedModelPreference() const
{
    // A model that cannot be had answers nothing.
    const std::optional<OfflineModel> model = selectedLocalModel();
    if (!model || !m_models.isObtainable(*model)) {
        return std::nullopt;
    }
    return offlinePreference(*model);
}

void OnboardingModelChoice::persistSelectedLocalModel()
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // A row on a model that can never load leaves the chat and the palette answering nothing,
    // over whatever the user had chosen for them.
    if (!model || !m_models.isObtainable(*model)) {
        return;
    }
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    // Noted only once: on a second call, say after switching to another on-device model, the rows
    // may already hold the first one, and noting them again would lose the user's own choice.
    if (!m_rowsBeforeOnDevice) {
        // A row already on-device is noted as empty, so restoring it falls back to the default
        // instead of putting the on-device model back.
        const auto ownChoice = [](std::optional<ModelPreference> row) {
            return row && !modelPreference::isCorvaneOffline(*row) ? row : std::nullopt;
        };
        m_rowsBeforeOnDevice = RowsBeforeOnDevice { ownChoice(storage.getSelection(DataSensitivityStore::chatFeature)),
            ownChoice(storage.getSelection(DataSensitivityStore::paletteFeature)) };
    }
    // A model still to be downloaded may never arrive: until it is here, the rows keep the
    // provider that answers them.
    m_handOver.awaitModel(*model);
}

bool OnboardingModelChoice::isChatAwaitingSelectedModel() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // A wait for a different model than the one now chosen does not count.
    return model && m_handOver.awaitedModelId() == model->id;
}

void OnboardingModelChoice::restoreRowsBeforeOnDevice()
{
    // Comes before the early return below: a hand-over still waiting could otherwise put the
    // on-device model on the rows after the user has left private mode.
    m_handOver.forget();
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    const std::optional<ModelPreference> chat = storage.getSelection(DataSensitivityStore::chatFeature);
    // A chat row on another provider stands, and the palette row and the noted rows are left alone
    // too. An empty chat row goes on and gets filled.
    if (chat && chat->provider != aiProvider::rawValue(AIProviderEnum::corvaneOffline)) {
        return;
    }
    // The on-device model this onboarding put on the rows goes, and what the user had there comes
    // back: the default stands only where they had nothing of their own.
    const ModelPreference preference = storage.getDefaultModelPreference();
    // Copied out before the reset. If chat held X and the palette nothing, chat gets X back and
    // the palette the default; if nothing was ever noted, both fall back to the default.
    const RowsBeforeOnDevice before = m_rowsBeforeOnDevice.value_or(RowsBeforeOnDevice {});
    m_rowsBeforeOnDevice.reset();
    storage.saveSelection(before.chat.value_or(preference), DataSensitivityStore::chatFeature);
    const std::optional<ModelPreference> palette = storage.getSelection(DataSensitivityStore::paletteFeature);
    // The palette is judged on its own, so another provider chosen there survives even when the
    // chat row was just replaced.
    if (!palette || modelPreference::isCorvaneOffline(*palette)) {
        storage.saveSelection(before.palette.value_or(preference), DataSensitivityStore::paletteFeature);
    }
}

void OnboardingModelChoice::prepareSelectedModel()
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    if (!model) {
        return;
    }
    mlxModelLoadProgress.set(0.0);
    const OfflineModelState state = m_models.state(model->id);
    const bool busy = state == OfflineModelState::loading || state == OfflineModelState::loaded;
    // The same model already loading or loaded is not due. The same model in the error state is
    // not busy, so it is due again, which is how a retry starts a new load.
    const bool due = !localModelPreparationStarted.get() || m_lastPreparedLocalModelId != model->id || !busy;
    if (!due) {
        return;
    }
    localModelPreparationStarted.set(true);
    m_lastPreparedLocalModelId = model->id;
    // A model the runtime is already loading or holding is only recorded as prepared, without a
    // second load.
    if (!busy) {
        print(QStringLiteral("[Onboarding] Preparing the chosen on-device model"));
        m_models.loadModel(*model);
    }
}

bool OnboardingModelChoice::matchesSelectedModel(const QString& modelId) const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // The empty check comes first because a model without a file name would otherwise match a
    // report that names nothing.
    return model && !modelId.isEmpty() && (modelId == model->id || modelId == model->modelFileName);
}

void OnboardingModelChoice::handleModelLoadProgress(const QString& modelId, const QVariant& progress)
{
    if (!matchesSelectedModel(modelId)) {
        return;
    }
    double value = 0;
    // Only numeric types are read. QVariant would also convert text, but here a string "0.5"
    // counts as 0, while an integer 1 gives 1.0.
    switch (progress.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        value = progress.toDouble();
        break;
    default:
        break;
    }
    // NaN and infinity become 0, so the figures built on this value get a finite number.
    mlxModelLoadProgress.set(std::isfinite(value) ? value : 0.0);
}

void OnboardingModelChoice::handleModelLoadCompleted(const QString& modelId)
{
    if (matchesSelectedModel(modelId)) {
        // Sets the full value itself, since the last progress report may have stopped short of 1.
        mlxModelLoadProgress.set(1.0);
    }
}

OfflineModelState OnboardingModelChoice::localModelState() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // No chosen model reads as not downloaded, which spares the callers a case of their own.
    return model ? m_models.state(model->id) : OfflineModelState::notDownloaded;
}

bool OnboardingModelChoice::isSelectedLocalModelReady() const
{
    return localModelState() == OfflineModelState::loaded;
}

std::optional<QString> OnboardingModelChoice::failedLocalModelName() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // The model is tested before its id is used, so the order of these conditions matters.
    if (m_choices.selectedPrivacyMode.get() != OnboardingPrivacyMode::privateMode || !model
        || m_models.state(model->id) != OfflineModelState::error) {
        return std::nullopt;
    }
    return model->name;
}

double OnboardingModelChoice::localModelInstallProgress() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    const std::optional<OfflineDownloadProgress> download = model ? m_models.downloadProgress(model->id) : std::nullopt;
    return figures::installProgress(
        localModelState(), download, localModelPreparationStarted.get(), mlxModelLoadProgress.get());
}

std::optional<QString> OnboardingModelChoice::localModelFailureReason() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // The reason is asked for only in the error state, so one left from an earlier failure does
    // not show during a retry.
    return model && localModelState() == OfflineModelState::error ? m_models.failureReason(model->id) : std::nullopt;
}

QString OnboardingModelChoice::localModelInstallStatusLine() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return figures::installStatus(
        localModelState(), model ? m_models.downloadProgress(model->id) : std::nullopt, localModelFailureReason());
}

QString OnboardingModelChoice::localModelInstallProgressLine() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // Uses the same fraction localModelInstallProgress returns, so the text and the shown progress
    // agree.
    return figures::installProgressLine(
        model, model ? m_models.downloadProgress(model->id) : std::nullopt, localModelInstallProgress());
}

QString OnboardingModelChoice::localModelInstallFootnote() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return figures::installFootnote(
        localModelState(), model ? m_models.downloadProgress(model->id) : std::nullopt, localModelInstallProgress());
}

bool OnboardingModelChoice::shouldShowInlineModelProgress() const
{
    // Ready means loaded, so this also holds after a failed load and when no model is chosen.
    return m_choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode && !isSelectedLocalModelReady();
}

} // namespace corvane::onboarding

#include "moc_OnboardingModelChoice.cpp"
