/*
 * Holds the rules behind editing one brain's settings. Opening copies the brain into m_record,
 * turns it into a draft and keeps that first draft as m_loaded, the baseline for later
 * comparisons. The setters change only the draft, putting aside models that a mode switch replaces
 * so the way back can restore them. Saving validates the draft, merges it into a freshly read
 * record, stores it through the view model and then renews the baseline. One of the open calls has
 * to come before save, cancel or delete, since those act on m_record and on whether a brain is
 * being created.
 */
#include "brain/settings/BrainSettingsController.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/settings/BrainSettingsRules.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "store/ObjectStore.h"
#include "store/Predicate.h"
#include "store/Relationships.h"
#include "vocabulary/AIProviderEnum.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace corvane {

namespace brain_settings_controller_detail {

/// Keeps the check alive until its alerts are answered, whatever becomes of the sheet.
QCoro::Task<void> makeReady(std::shared_ptr<OfflineModelReadiness> readiness, QString model)
{
    // Both parameters are taken by value and so live in the coroutine's own frame; references
    // could dangle once the caller has returned, because nobody waits for this task.
    auto checking = readiness->checkOfflineModelReadiness(model, OfflineModelType::chat);
    co_await std::move(checking);
}

} // namespace brain_settings_controller_detail

namespace brain_settings_detail {

QString offlineProvider()
{
    return aiProvider::rawValue(AIProviderEnum::corvaneOffline);
}

// Decides between the two search modes throughout: an empty id and the full-text id both mean that
// no vectors are wanted.
bool isEmbeddingModel(const QString& model)
{
    return !model.isEmpty() && model != modelPreference::bm25ModelId;
}

/// Whether `path` lies strictly inside `parent`, links resolved where they exist.
bool isInside(const QString& path, const QString& parent)
{
    // The canonical path of something that does not exist is empty, so a missing folder is never
    // inside. The added slash keeps "/x/brains2" from passing as a child of "/x/brains", and keeps
    // the parent from counting as its own child.
    const QString root = QFileInfo(parent).canonicalFilePath();
    const QString inner = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !inner.isEmpty() && inner.startsWith(root + u'/');
}

} // namespace brain_settings_detail

using namespace brain_settings_detail;

const QString BrainSettingsController::emptyNameMessage = QStringLiteral("Please enter your brain name");
const QString BrainSettingsController::noLetterMessage = QStringLiteral("Add any text or numbers to Brain name");
const QString BrainSettingsController::reservedNameMessage
    = QStringLiteral("This name is reserved. Please choose another brain name");
const QString BrainSettingsController::noIndexingModelMessage
    = QStringLiteral("Choose an indexing model for the Indexed mode");
const QString BrainSettingsController::chatFeature = QStringLiteral("accuracyZazedEdod");
const QString BrainSettingsController::indexingFeature = QStringLiteral("indexingModel");
const QString BrainSettingsController::storageFolderSuffix = QStringLiteral("_faiss_index_corvane");

BrainSettingsController::BrainSettingsController(BrainSettingsServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{ }

void BrainSettingsController::openForCreate()
{
    m_creating = true;
    m_keptEmbedding.reset();
    m_cloudChat.reset();
    errorMessage.set(QString());
    // Without a view model the sheet still gets a usable draft of an empty record, though save()
    // will refuse it.
    if (!m_services.brains) {
        m_record = BrainItemNew();
        m_loaded = loadDraft(m_record);
        draft.set(m_loaded);
        return;
    }
    // "Create Brain" may have put the new brain in hand already; the brain to return to on
    // Cancel is the one selected before that.
    m_services.brains->addNewBrain();
    m_previousSelection = m_services.brains->brainCreation().selectionBeforeNewBrain();
    m_record = m_services.brains->selectedBrain.get().value_or(BrainItemNew());
    // A new brain starts on full-text search; an embedding model is a choice made in the sheet.
    m_record.model = modelPreference::bm25ModelId;
    m_record.provider = fullTextProvider();
    // The baseline is taken after the full-text model is set, so it describes the record as the
    // sheet first shows it.
    m_loaded = loadDraft(m_record);
    draft.set(m_loaded);
}

bool BrainSettingsController::openForEdit()
{
    m_creating = false;
    m_keptEmbedding.reset();
    m_cloudChat.reset();
    errorMessage.set(QString());
    if (!m_services.brains || !m_services.brains->selectedBrain.get()) {
        return false;
    }
    // A copy, so a later change of selection does not swap the brain under the open sheet.
    m_record = *m_services.brains->selectedBrain.get();
    m_loaded = loadDraft(m_record);
    draft.set(m_loaded);
    return true;
}

// Flattens the record's optional values into plain ones, with an empty string for a missing text.
// save() turns an empty chat model or provider back into no value. The same function builds the
// baseline, so the draft and m_loaded can be compared field by field.
BrainDraft BrainSettingsController::loadDraft(const BrainItemNew& brain) const
{
    BrainDraft loaded;
    loaded.name = brain.name.value_or(QString());
    // A missing or empty icon leaves the one BrainDraft starts with.
    if (!brain.systemIconBrain.value_or(QString()).isEmpty()) {
        loaded.icon = *brain.systemIconBrain;
    }
    loaded.description = brain.brainDescription.value_or(QString());
    loaded.systemMessage = brain.systemHeadline.value_or(QString());
    // Always off in the store edition, whatever the record says; save() therefore does not write
    // this field back there.
    loaded.autoSync = !m_services.storeEdition && brain.autoSync;
    loaded.redactionMode
        = brainSmartRedactionModeFromRaw(brain.smartRedactionModeRaw).value_or(BrainSmartRedactionMode::useGlobal);
    loaded.embeddingModel = brain.model.value_or(QString());
    loaded.embeddingProvider = brain.provider.value_or(QString());
    loaded.previousModel = brain.previousModel;
    // The mode is not stored but derived from the model, so a brain on full-text search or without
    // a model opens as Automatic.
    loaded.useIndexedMode = isEmbeddingModel(loaded.embeddingModel);
    loaded.chatModel = brain.defaultChatModel.value_or(QString());
    loaded.chatProvider = brain.defaultChatProvider.value_or(QString());
    loaded.processingMode = brainModeForChatProvider(brain.defaultChatProvider);
    loaded.ignoreFiles = brain.ignoreFileArray.value_or(QStringList());
    loaded.ignoreText = loaded.ignoreFiles.join(u'\n');
    return loaded;
}

QString BrainSettingsController::fullTextProvider() const
{
    return aiProvider::rawValue(m_services.storeEdition ? AIProviderEnum::tovalo : AIProviderEnum::corvane);
}

// With no lookup installed the result is an empty preference, which callers read as no preference.
ModelPreference BrainSettingsController::preference(const QString& feature) const
{
    return m_services.engineFor ? m_services.engineFor(feature) : ModelPreference();
}

// Returns the name really in the draft, so the input field can be set back to it when the text was
// cut or the brain is already stored. Cutting by graphemes keeps a character made of several code
// units whole.
QString BrainSettingsController::setName(const QString& name)
{
    if (!m_creating) {
        return draft.get().name;
    }
    const QString kept = firstGraphemes(name, brainsettings::maxNameLength);
    draft.update([&kept](BrainDraft& d) { d.name = kept; });
    return kept;
}

void BrainSettingsController::setIcon(const QString& icon)
{
    draft.update([&icon](BrainDraft& d) { d.icon = icon.isEmpty() ? QStringLiteral("folder") : icon; });
}

void BrainSettingsController::setDescription(const QString& description)
{
    draft.update([&description](BrainDraft& d) { d.description = description; });
}

void BrainSettingsController::setSystemMessage(const QString& text)
{
    draft.update([&text](BrainDraft& d) { d.systemMessage = text; });
}

void BrainSettingsController::setAutoSync(bool enabled)
{
    draft.update([enabled](BrainDraft& d) { d.autoSync = enabled; });
}

void BrainSettingsController::setRedactionMode(BrainSmartRedactionMode mode)
{
    draft.update([mode](BrainDraft& d) { d.redactionMode = mode; });
}

// Leaving Indexed puts the embedding model aside; returning looks for one in a fixed order: the
// model put aside, the model loaded with the brain, then the preference. For a brain loaded with
// "a" where the user picked "b", a trip through Automatic drafts the full-text model and comes
// back to "b", not "a".
void BrainSettingsController::setUseIndexedMode(bool indexed)
{
    BrainDraft next = draft.get();
    if (next.useIndexedMode == indexed) {
        return;
    }
    next.useIndexedMode = indexed;
    if (!indexed) {
        if (isEmbeddingModel(next.embeddingModel)) {
            m_keptEmbedding = ModelPreference { next.embeddingProvider, next.embeddingModel };
        }
        next.embeddingModel = modelPreference::bm25ModelId;
        next.embeddingProvider = fullTextProvider();
    } else if (!isEmbeddingModel(next.embeddingModel)) {
        // The vectors a brain already has were made with its own model: going back to Indexed
        // must find that model again, never the current preference.
        std::optional<ModelPreference> restored = m_keptEmbedding;
        if (!restored && isEmbeddingModel(m_loaded.embeddingModel)) {
            restored = ModelPreference { m_loaded.embeddingProvider, m_loaded.embeddingModel };
        }
        // The preference is the last resort, and is itself checked, since it may be empty or name
        // full-text search. If it fails too, the draft stays without an embedding model and save()
        // refuses it until one is chosen.
        if (!restored) {
            const ModelPreference preferred = preference(indexingFeature);
            if (isEmbeddingModel(preferred.model)) {
                restored = preferred;
            }
        }
        if (restored) {
            next.embeddingModel = restored->model;
            next.embeddingProvider = restored->provider;
        }
    }
    draft.set(next);
}

// Only entering Offline needs an engine. A brain that is already offline stays so, and gets true,
// even if the engine is gone.
bool BrainSettingsController::setProcessingMode(BrainMode mode)
{
    BrainDraft next = draft.get();
    if (mode == BrainMode::offline && next.processingMode != BrainMode::offline && !offlineAvailable()) {
        return false;
    }
    if (next.processingMode == mode) {
        return true;
    }
    next.processingMode = mode;
    if (mode == BrainMode::offline) {
        // A draft already on an on-device model keeps it, and nothing is put aside, so m_cloudChat
        // never takes an on-device model from here.
        if (next.chatProvider != offlineProvider()) {
            m_cloudChat = ModelPreference { next.chatProvider, next.chatModel };
            const QStringList models = offlineChatModels();
            QString proposed;
            const std::optional<QString> recommended
                = m_services.recommendedOfflineChatModel ? m_services.recommendedOfflineChatModel() : std::nullopt;
            // The recommendation counts only if it is among the models on offer; otherwise the
            // first one is proposed. With an empty list the chat model in the draft is left as it
            // was.
            if (recommended && models.contains(*recommended)) {
                proposed = *recommended;
            } else if (!models.isEmpty()) {
                proposed = models.first();
            }
            if (!proposed.isEmpty()) {
                next.chatModel = proposed;
                next.chatProvider = offlineProvider();
            }
        }
    } else if (next.chatProvider == offlineProvider()) {
        // A brain opened offline has no cloud model put aside. Both fields then become empty,
        // which save() stores as no value, and chatLabel() falls back to the preference.
        const ModelPreference cloud = m_cloudChat.value_or(ModelPreference());
        next.chatModel = cloud.model;
        next.chatProvider = cloud.provider;
    }
    draft.set(next);
    return true;
}

void BrainSettingsController::chooseEmbeddingModel(const QString& model, const QString& provider)
{
    draft.update([&](BrainDraft& d) {
        // Picking the same id again, even from another provider, keeps the earlier previous model.
        // Starting from "a", choosing "b" and then "c" leaves "b" here, the last id drafted rather
        // than the last one stored.
        if (d.embeddingModel != model) {
            d.previousModel
                = d.embeddingModel.isEmpty() ? std::optional<QString>() : std::optional<QString>(d.embeddingModel);
        }
        d.embeddingModel = model;
        d.embeddingProvider = provider;
    });
    // The new choice outranks a model put aside earlier; without this, a later return to Indexed
    // could bring the old one back.
    m_keptEmbedding.reset();
}

void BrainSettingsController::chooseChatModel(const QString& model, const QString& provider)
{
    draft.update([&](BrainDraft& d) {
        d.chatModel = model;
        d.chatProvider = provider;
    });
}

void BrainSettingsController::chooseOfflineChatModel(const QString& model)
{
    chooseChatModel(model, offlineProvider());
    // The task receives its own share of the service, so closing the sheet does not cut the check
    // short. Without the service the model is still taken into the draft.
    if (std::shared_ptr<OfflineModelReadiness> readiness = m_services.offlineReadiness) {
        detach(brain_settings_controller_detail::makeReady(std::move(readiness), model),
            QStringLiteral("On-device model readiness"));
    }
}

void BrainSettingsController::setIgnoreText(const QString& text)
{
    // The text stays as typed for the editor, while the cleaned list beside it is what save()
    // stores.
    draft.update([&text](BrainDraft& d) {
        d.ignoreText = text;
        d.ignoreFiles = brainsettings::cleanIgnoreList(text);
    });
}

void BrainSettingsController::addIgnoredFolders(const QStringList& folders)
{
    // Returning early matters: going on would rewrite the user's text from the cleaned list though
    // nothing was added.
    if (folders.isEmpty()) {
        return;
    }
    QStringList entries = draft.get().ignoreFiles;
    for (QString folder : folders) {
        // Trailing slashes go, so "/a/b//" becomes "/a/b". The size test leaves the root folder
        // "/" intact instead of reducing it to an empty entry.
        while (folder.size() > 1 && folder.endsWith(u'/')) {
            folder.chop(1);
        }
        entries.append(folder);
    }
    setIgnoreText(entries.join(u'\n'));
}

// The preference is only displayed, not put into the draft. It also shows while the draft is on
// full-text search, as the model that Indexed may fall back to.
QString BrainSettingsController::embeddingLabel() const
{
    const BrainDraft& d = draft.get();
    if (isEmbeddingModel(d.embeddingModel) && !d.embeddingProvider.isEmpty()) {
        return brainsettings::modelLabel(d.embeddingModel, d.embeddingProvider);
    }
    const ModelPreference preferred = preference(indexingFeature);
    if (isEmbeddingModel(preferred.model)) {
        return brainsettings::modelLabel(preferred.model, preferred.provider);
    }
    return QStringLiteral("Select an indexing model");
}

QString BrainSettingsController::chatLabel() const
{
    const BrainDraft& d = draft.get();
    if (!d.chatModel.isEmpty() && !d.chatProvider.isEmpty()) {
        return brainsettings::modelLabel(d.chatModel, d.chatProvider);
    }
    // Reached also when the draft has a model without a provider or the reverse, since a label
    // needs both.
    const ModelPreference preferred = preference(chatFeature);
    if (!preferred.model.isEmpty()) {
        return brainsettings::modelLabel(preferred.model, preferred.provider);
    }
    return QStringLiteral("Select a chat model");
}

ModelsByProvider BrainSettingsController::embeddingChoices() const
{
    if (!m_services.brains) {
        return {};
    }
    // Only a brain whose vectors exist is held to its model family; the folder is found by the
    // brain's folder key, the same one indexing writes to.
    std::optional<ModelPreference> family;
    // Tests the loaded model and not the drafted one, because the vectors on disk were made with
    // the former. A brain that names an embedding model but has no index folder yet may still
    // choose freely.
    if (!m_creating && isEmbeddingModel(m_loaded.embeddingModel)) {
        const std::optional<QString> folder = BrainItemHub::indexFolder(m_record, m_services.brainsDirectory);
        if (folder && QFileInfo(*folder).isDir()) {
            family = ModelPreference { m_loaded.embeddingProvider, m_loaded.embeddingModel };
        }
    }
    ModelsByProvider choices = m_services.brains->embeddingModelChoices(family);
    // On-device models cannot run without an engine, so they are taken off the list; erasing a
    // provider that is not listed does nothing.
    if (!offlineAvailable()) {
        choices.erase(offlineProvider());
    }
    return choices;
}

ModelsByProvider BrainSettingsController::chatChoices() const
{
    if (!m_services.brains) {
        return {};
    }
    ModelsByProvider choices = m_services.brains->chatModelChoices();
    if (!offlineAvailable()) {
        choices.erase(offlineProvider());
    }
    return choices;
}

QStringList BrainSettingsController::offlineChatModels() const
{
    if (!m_services.brains || !offlineAvailable()) {
        return {};
    }
    const ModelsByProvider choices = m_services.brains->chatModelChoices();
    // A provider without an entry gives an empty list, which setProcessingMode() takes as nothing
    // to propose.
    const auto found = choices.find(offlineProvider());
    return found == choices.end() ? QStringList() : found->second;
}

bool BrainSettingsController::offlineAvailable() const
{
    // An unset check means no engine, the opposite of the redaction switch, which counts as on
    // when unset.
    return m_services.offlineEngineInstalled && m_services.offlineEngineInstalled();
}

bool BrainSettingsController::hasFiles() const
{
    if (m_creating || !m_services.store || m_record.objectId.isNull()) {
        return false;
    }
    Result<std::optional<QList<QUuid>>> ids
        = m_services.store->viewContext().relatedIds(relationships::brainFiles, m_record.objectId);
    // A failed read, a missing value and an empty list all count as no files.
    return ids && ids->has_value() && !(*ids)->isEmpty();
}

bool BrainSettingsController::globalRedactionEnabled() const
{
    return !m_services.globalRedactionEnabled || m_services.globalRedactionEnabled();
}

bool BrainSettingsController::hasStorageFolder() const
{
    // A key only says what the folder would be called, not that it exists; storageFolderToOpen()
    // checks that.
    return !m_creating && !BrainItemHub::folderKey(m_record).isEmpty();
}

QString BrainSettingsController::storageFolderToOpen() const
{
    if (m_services.brainsDirectory.isEmpty()) {
        return QString();
    }
    // Made on demand, so that the fallback below is there to open even before a brain has been
    // indexed.
    makePrivateFolder(m_services.brainsDirectory);
    const std::optional<QString> folder = BrainItemHub::indexFolder(m_record, m_services.brainsDirectory);
    // Links are resolved before the comparison, so an index folder that is a link to somewhere
    // outside fails the test and the brains folder is opened instead.
    if (folder && QFileInfo(*folder).isDir() && isInside(*folder, m_services.brainsDirectory)) {
        return *folder;
    }
    return m_services.brainsDirectory;
}

bool BrainSettingsController::openStorageFolder()
{
    const QString folder = storageFolderToOpen();
    return !folder.isEmpty() && m_services.openFolder && m_services.openFolder(folder);
}

// Compares the draft with the baseline and reads the store last, only when the other conditions
// hold. A new provider for the same model id is enough to need a re-index; switching to Automatic
// is not, as no vectors are used then. save() asks the same question to decide whether the model
// may be stored.
bool BrainSettingsController::needsReindexConfirmation() const
{
    const BrainDraft& d = draft.get();
    return !m_creating && d.useIndexedMode && isEmbeddingModel(d.embeddingModel)
        && (d.embeddingModel != m_loaded.embeddingModel || d.embeddingProvider != m_loaded.embeddingProvider)
        && hasFiles();
}

bool BrainSettingsController::needsAdaNotice(const QString& model)
{
    return model == u"text-embedding-ada-002";
}

// Sets the switch on the brain's integrations and on the file rows reachable from its roots. The
// store must be present, which save() checks before calling. An error can come after some rows
// were already changed in the context, so the caller has to roll back.
Result<void> BrainSettingsController::applyAutoSync(const BrainItemNew& stored, bool enabled)
{
    StoreContext& context = m_services.store->viewContext();
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), stored.objectId);
    Result<QList<ExternalIntegration>> integrations = context.fetch<ExternalIntegration>(request);
    if (!integrations) {
        return integrations.error();
    }
    for (ExternalIntegration integration : *integrations) {
        integration.autoSync = enabled;
        context.update(integration);
    }
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, stored, roots);
    if (!graph) {
        return graph.error();
    }
    // Each key is handled once, so a row reachable by two paths is not repeated and a cycle cannot
    // recurse forever. Keys the graph does not hold are passed over.
    QSet<QUuid> visited;
    // A std::function rather than a plain lambda, because the body calls itself by name.
    std::function<void(const QUuid&)> visit = [&](const QUuid& key) {
        if (visited.contains(key) || !graph->contains(key)) {
            return;
        }
        visited.insert(key);
        // Rows that already have the wanted value are not opened for editing.
        if (graph->row(key).canSync != enabled) {
            graph->edit(key).canSync = enabled;
        }
        for (const QUuid& child : graph->children(key).value_or(QList<QUuid>())) {
            visit(child);
        }
    };
    for (const QUuid& root : roots) {
        visit(root);
    }
    return graph->commit(context, roots);
}

// Works in a fixed order: checks that need only the draft, then merging into the record, then the
// name check, the auto-sync change and the store. The cheap refusals come first, so they leave the
// record and the files untouched.
Result<void> BrainSettingsController::save()
{
    const BrainDraft d = draft.get();
    // Sends the same text to the sheet and to the caller, so the two cannot disagree.
    const auto refuse = [this](const QString& message) -> Result<void> {
        errorMessage.set(message);
        return AppError(QStringLiteral("Corvane.BrainSettings"), 1, message);
    };
    if (!m_services.brains) {
        return refuse(BrainViewModel::brainNotLoadedMessage);
    }
    // Only a new brain's name can have been edited, as setName() ignores changes to a stored one.
    // A name of spaces gets the first message, and one such as "--" the second.
    if (m_creating) {
        if (d.name.trimmed().isEmpty()) {
            return refuse(emptyNameMessage);
        }
        if (!brainsettings::hasLetterOrDigit(d.name)) {
            return refuse(noLetterMessage);
        }
        // The brain list hides this name, so a brain saved under it could never be found again.
        if (BrainItemHub::removeSpecialCharsFromString(d.name) == u"changeme") {
            return refuse(reservedNameMessage);
        }
    }
    // Happens when Indexed was switched on and neither an earlier model nor a preference could be
    // found.
    if (d.useIndexedMode && !isEmbeddingModel(d.embeddingModel)) {
        return refuse(noIndexingModelMessage);
    }
    errorMessage.set(QString());
    // From here on a refusal must lower this flag first, or the sheet would stay in its saving
    // state.
    isSaving.set(true);

    // The record from opening serves for a new brain, and as the fallback when the stored one
    // cannot be read.
    BrainItemNew target = m_record;
    if (!m_creating && m_services.store) {
        // Other surfaces may have changed the record (its files, its sync log) since the sheet
        // opened; only the settings the sheet shows are taken from the draft.
        Result<std::optional<BrainItemNew>> fresh
            = m_services.store->viewContext().fetchObject<BrainItemNew>(m_record.objectId);
        if (fresh && fresh->has_value()) {
            target = **fresh;
        }
    }
    if (m_creating) {
        target.name = d.name;
    }
    target.systemIconBrain = d.icon;
    target.brainDescription = d.description;
    target.systemHeadline = d.systemMessage;
    // The store edition's draft always says off, so writing it would erase the value the record
    // holds.
    if (!m_services.storeEdition) {
        target.autoSync = d.autoSync;
    }
    target.smartRedactionModeRaw = qint16(d.redactionMode);
    // Cleared before the decision, so a model left from an earlier save is not applied by a later
    // one.
    m_modelAwaitingReindex.reset();
    if (needsReindexConfirmation()) {
        // Saved now, the new model would name vectors the old one made, and a re-index refused
        // (another brain indexing) would leave them so for good.
        m_modelAwaitingReindex = ModelPreference { d.embeddingProvider, d.embeddingModel };
    } else {
        target.model = d.embeddingModel;
        target.provider = d.embeddingProvider;
        target.previousModel = d.previousModel;
    }
    // An empty choice is stored as no value, not as an empty string.
    target.defaultChatModel = d.chatModel.isEmpty() ? std::optional<QString>() : std::optional<QString>(d.chatModel);
    target.defaultChatProvider
        = d.chatProvider.isEmpty() ? std::optional<QString>() : std::optional<QString>(d.chatProvider);
    target.ignoreFileArray = d.ignoreFiles;

    // Runs for stored brains as well, and before auto-sync is applied, so a refused name leaves no
    // file changes to undo.
    const QString problem = m_services.brains->brainCreation().nameProblem(target.name);
    if (!problem.isEmpty()) {
        isSaving.set(false);
        return refuse(problem);
    }
    // Switching the brain's auto-sync is the one edit that reaches its sources and files; files
    // the user set one by one keep their choice as long as the brain's switch is left alone.
    if (!m_creating && m_services.store && !m_services.storeEdition && d.autoSync != m_loaded.autoSync) {
        if (Result<void> applied = applyAutoSync(target, d.autoSync); !applied) {
            // Drops the changes to integrations and files made before the failure, so a later save
            // in this context does not carry them along.
            m_services.store->viewContext().rollback();
            isSaving.set(false);
            return refuse(applied.error().message());
        }
    }
    Result<void> saved = m_services.brains->saveBrain(target);
    isSaving.set(false);
    // On failure the record, the baseline and the creating state are kept, so the user can correct
    // the draft and save again.
    if (!saved) {
        return refuse(saved.error().message());
    }
    // The selection is preferred because the view model may have altered the record while saving
    // it. value_or returns a temporary, which the const reference keeps alive to the end of the
    // function.
    const BrainItemNew& savedRecord = m_services.brains->selectedBrain.get().value_or(target);
    trackLog(m_creating ? QStringLiteral("Brain.Created") : QStringLiteral("Brain.Updated"),
        { { QStringLiteral("Provider"), savedRecord.provider.value_or(QString()) },
            { QStringLiteral("defaultChatModel"), savedRecord.defaultChatModel.value_or(QString()) },
            { QStringLiteral("defaultChatProvider"), savedRecord.defaultChatProvider.value_or(QString()) } });
    m_record = savedRecord;
    // The next save is measured against what was just stored. If a model was put aside for a
    // re-index, the baseline is built from the record without it while the draft still names it,
    // so the sheet goes on asking for the re-index.
    m_loaded = loadDraft(m_record);
    if (m_creating) {
        // Lowered before the signal, so receivers already see a stored brain and a cancel() that
        // follows does nothing.
        m_creating = false;
        Q_EMIT brainCreated(savedRecord.name.value_or(QStringLiteral("default")));
    } else {
        Q_EMIT brainUpdated(d.systemMessage);
    }
    return {};
}

void BrainSettingsController::cancel()
{
    // Edits of a stored brain lived only in the draft, so there is nothing to undo for them.
    if (!m_creating || !m_services.brains) {
        return;
    }
    m_creating = false;
    // The new brain only ever lived in the controller's hand: putting the earlier selection back
    // is all there is to undo.
    if (m_services.brains->newlyAddedBrain.get()) {
        if (m_previousSelection) {
            m_services.brains->selectBrain(*m_previousSelection);
        } else {
            m_services.brains->newlyAddedBrain.set(false);
            m_services.brains->selectedBrain.set(std::nullopt);
        }
    }
}

Result<void> BrainSettingsController::deleteBrain()
{
    // A brain still being created has no stored row to remove, so deleting it amounts to
    // cancelling, and brainDeleted is not sent.
    if (m_creating || !m_services.brains) {
        cancel();
        return {};
    }
    Result<void> removed = m_services.brains->removeBrain(m_record.objectId);
    // The record and draft stay as they are, so the sheet can show the message and remain usable.
    if (!removed) {
        errorMessage.set(removed.error().message());
        return removed;
    }
    print("Delete called");
    Q_EMIT brainDeleted();
    return {};
}

} // namespace corvane

#include "moc_BrainSettingsController.cpp"
