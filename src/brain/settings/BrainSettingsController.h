#pragma once

#include "ai/factory/ModelLists.h"
#include "brain/settings/BrainDraft.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class BrainViewModel;
class ObjectStore;
class OfflineModelReadiness;

/// What the brain settings sheet is built over.
struct BrainSettingsServices
{
    QPointer<BrainViewModel> brains;
    /// The main store the brain controller saves to; the sheet reads a brain's files and sources here.
    QPointer<ObjectStore> store;
    /// Where brain index folders live.
    QString brainsDirectory;
    /// The per-feature model choice ("indexingModel", "accuracyZazedEdod"); empty when none is stored.
    std::function<ModelPreference(const QString& feature)> engineFor;
    /// The global redaction switch, read without recording anything.
    std::function<bool()> globalRedactionEnabled;
    /// An on-device engine is installed, so the on-device models can run.
    std::function<bool()> offlineEngineInstalled;
    /// The on-device chat model recommended for this machine, if any.
    std::function<std::optional<QString>()> recommendedOfflineChatModel;
    /// Makes an on-device model chosen in the sheet usable (download, load, or why it must wait).
    std::shared_ptr<OfflineModelReadiness> offlineReadiness;
    /// Opens a folder in the file manager; false when nothing could.
    std::function<bool(const QString& folder)> openFolder;
    /// The store edition: no auto-sync, and "Tovalo" names the full-text-only provider.
    bool storeEdition = false;
};

/// The brain settings sheet without its widgets: it loads the brain in hand into a `BrainDraft`,
/// applies the sheet's rules to the draft as the user edits, and commits it through the brain
/// controller on save. Creating puts a new, unsaved brain in the controller's hand; nothing of it
/// is stored before a save succeeds. Main thread.
class BrainSettingsController : public ObservableObject
{
    Q_OBJECT
public:
    static const QString emptyNameMessage;
    static const QString noLetterMessage;
    static const QString reservedNameMessage;
    static const QString noIndexingModelMessage;
    static const QString chatFeature;
    static const QString indexingFeature;
    static const QString storageFolderSuffix;

    explicit BrainSettingsController(BrainSettingsServices services, QObject* parent = nullptr);

    Published<BrainDraft> draft { this };
    /// The line above the sheet's buttons; empty when there is nothing to say.
    Published<QString> errorMessage { this };
    Published<bool> isSaving { this, false };

    /// Puts a new brain in the controller's hand and starts a draft of it.
    void openForCreate();
    /// Starts a draft of the selected brain; false when none is selected.
    bool openForEdit();
    bool isCreating() const { return m_creating; }
    /// The brain as it was loaded (for a new brain, the unsaved record).
    const BrainItemNew& record() const { return m_record; }

    // Edits of the draft; none of them reaches the store.
    /// Keeps at most 30 characters; returns the name kept. A stored brain keeps its name.
    QString setName(const QString& name);
    void setIcon(const QString& icon);
    void setDescription(const QString& description);
    void setSystemMessage(const QString& text);
    void setAutoSync(bool enabled);
    void setRedactionMode(BrainSmartRedactionMode mode);
    /// Automatic <-> Indexed. Indexed keeps an embedding model the brain had (also across a trip
    /// through Automatic), else takes the "indexingModel" preference; an empty preference leaves
    /// the model to be chosen.
    void setUseIndexedMode(bool indexed);
    /// Online <-> Offline. Offline is refused (false) while no on-device engine is installed; it
    /// proposes the recommended on-device chat model; going back online restores the cloud model.
    bool setProcessingMode(BrainMode mode);
    void chooseEmbeddingModel(const QString& model, const QString& provider);
    void chooseChatModel(const QString& model, const QString& provider);
    /// Takes an on-device chat model into the draft and, without waiting, sets about making it
    /// usable: the download offer, the load, or why it must wait.
    void chooseOfflineChatModel(const QString& model);
    void setIgnoreText(const QString& text);
    /// Appends folders to the ignore list, duplicates kept.
    void addIgnoredFolders(const QStringList& folders);

    // What the sections show.
    QString embeddingLabel() const;
    QString chatLabel() const;
    /// The embedding models the picker offers: every service's for a brain without vectors, else
    /// those of its model family.
    ModelsByProvider embeddingChoices() const;
    ModelsByProvider chatChoices() const;
    QStringList offlineChatModels() const;
    bool offlineAvailable() const;
    /// The brain holds file rows, so its embedding model is locked.
    bool hasFiles() const;
    bool globalRedactionEnabled() const;
    /// A stored brain with a folder name gets the "Open storage folder" link.
    bool hasStorageFolder() const;
    /// The folder the link opens: the brain's index folder when it exists inside the brains
    /// folder, else the brains folder; nothing without a brains folder.
    QString storageFolderToOpen() const;
    bool openStorageFolder();
    /// Saving changes the embedding model of a brain that already holds files, whose vectors
    /// would then not match: the user is asked to re-index.
    bool needsReindexConfirmation() const;
    static bool needsAdaNotice(const QString& model);

    /// Checks the name, commits the draft through the brain controller and reports the event. The
    /// error, when any, is also in `errorMessage`. A new embedding model for a brain that holds
    /// files is not saved here: the record keeps the model its vectors were made with until a
    /// re-index with the new one starts (`modelAwaitingReindex`).
    Result<void> save();
    /// The embedding model the last save put aside for the re-index to apply; nothing when none.
    const std::optional<ModelPreference>& modelAwaitingReindex() const { return m_modelAwaitingReindex; }
    /// Drops the draft; a new brain leaves nothing behind.
    void cancel();
    Result<void> deleteBrain();

Q_SIGNALS:
    void brainCreated(const QString& name);
    void brainUpdated(const QString& systemMessage);
    void brainDeleted();

private:
    BrainDraft loadDraft(const BrainItemNew& brain) const;
    QString fullTextProvider() const;
    ModelPreference preference(const QString& feature) const;
    Result<void> applyAutoSync(const BrainItemNew& stored, bool enabled);

    BrainSettingsServices m_services;
    BrainItemNew m_record;
    BrainDraft m_loaded;
    bool m_creating = false;
    std::optional<QUuid> m_previousSelection;
    /// The embedding model put aside by a switch to Automatic.
    std::optional<ModelPreference> m_keptEmbedding;
    /// The cloud chat model put aside by a switch to Offline.
    std::optional<ModelPreference> m_cloudChat;
    std::optional<ModelPreference> m_modelAwaitingReindex;
};

} // namespace corvane
