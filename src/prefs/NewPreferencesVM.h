#pragma once

#include "ai/factory/ModelLists.h"
#include "foundation/Observable.h"
#include "prefs/BrainStorageSwitch.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferencesServices.h"
#include "prefs/ToneEditing.h"
#include "redaction/DataSensitivity.h"
#include "store/Entities.h"
#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/ModelPreference.h"

#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

namespace corvane {

class FeatureModelStorage;
struct ProviderMeta;

/// What a button hands to `openUrl`; only `openUrl`, `openOnboarding` and `saveTone` mean
/// something to the preferences.
enum class PreferencesButtonType
{
    moveNextPage,
    openUrl,
    closeWindow,
    openSettings,
    openOnboarding,
    openPdf,
    openDoc,
    addUrl,
    loadNotion,
    loadObsidian,
    loadRoam,
    saveBrain,
    saveTone,
    chatBrain,
    openImage,
    openOthers,
    loadAudio,
    moveDoublePage,
    emptyButton,
};

enum class PreferencesColorScheme
{
    light,
    dark,
};

/// The preferences state behind the preference panes and several other screens: every general
/// setting loaded from its key with its default and saved back with its follow-up, the per-feature
/// model choice and provider keys, tone editing, brain reports and indexing progress, the
/// per-application shortcut switches and the move of brain data between the cloud folder and the
/// local one.
///
/// There is no shared instance: each screen makes its own (cheap; it installs no global
/// observers), and instances meet only through the stored keys. GUI thread.
class NewPreferencesVM : public ObservableObject
{
    Q_OBJECT
public:
    struct Row
    {
        QString title;
        QString value;
        bool operator==(const Row&) const = default;
    };
    struct Tab
    {
        QString title;
        QString symbol;
        QString tag;
        bool operator==(const Tab&) const = default;
    };

    static const QList<Row>& featureRows();
    static const QList<Tab>& tabRows();
    static QList<Row> supportRows(bool tovaloEdition);
    static QStringList getEngineArray() { return { QStringLiteral("OpenAI"), QStringLiteral("Claude") }; }

    NewPreferencesVM(PreferencesServices services, int tabCount = 0, QObject* parent = nullptr);
    ~NewPreferencesVM() override;

    // ---- state (published) ----
    Published<int> tabCount { this, 0 };
    Published<double> viewHeight { this, 640 };
    Published<double> viewWidth { this, 960 };
    Published<int> colorCode { this, 0 };
    Published<std::optional<PreferencesColorScheme>> colorScheme { this };
    Published<AIProviderEnum> selectedEngine { this, AIProviderEnum::openAI };
    Published<std::optional<BrainItemNew>> selectedBrain { this };
    Published<double> brainIndexProgress { this, 0.0 };
    Published<bool> isLoading { this, false };
    Published<bool> imageTextExtraction { this, false };
    Published<QList<ToneItem>> tones { this };
    Published<QString> selectedToneTitle { this };
    Published<QString> selectedExampleOne { this };
    Published<QString> selectedExampleTwo { this };
    Published<bool> showAsRewriteTone { this, true };
    /// Whether the tone being edited may be saved now; recomputed on every edit.
    Published<bool> canSaveData { this, false };
    Published<bool> saved { this, false };
    Published<QMap<QString, bool>> shortcutDisabledApps { this };
    Published<bool> privacyTrackingAllowed { this, true };
    Published<bool> smartSearchRankingEnabled { this, true };
    Published<bool> smartRedactionEnabled { this, true };
    Published<DataSensitivityLevel> dataSensitivityLevel { this, defaultDataSensitivityLevel };
    Published<bool> floaterIconEnabled { this, true };
    Published<bool> floaterSuperCommand { this, true };
    Published<bool> autoSyncBrain { this, false };
    Published<bool> launchAtLogin { this, true };
    Published<bool> stayInDocker { this, true };
    Published<bool> canOpenCorvaneLogin { this, true };
    /// Where brain data is kept, and its move between the cloud folder and this computer.
    BrainStorageSwitch brainStorage { *this, m_services };

    /// The signed-in cloud user's record name; none here (the cloud layer is local only).
    std::optional<QString> useriCloudID;
    QList<Row> supportArray;

    /// Sets the pane; every assignment (the same value too) ends a savable state.
    void setTabCount(int tab);

    // ---- settings ----
    void updateHeight();
    /// http and https addresses only (and the program's own "mailto:" links).
    void openUrl(const std::optional<QString>& urlString, PreferencesButtonType buttonType,
        std::optional<int> onboardingSeries = std::nullopt);
    /// The one theme write: stores "ColorCode" (the shell follows it) and publishes it.
    void saveColorCode(int value);
    void getColorCode();
    void savePrivacyTrackingAllowed(bool value);
    void isPrivacyTrackingAllowed();
    void saveFloaterSuperCommand(bool value);
    void saveFloaterIcon(bool value);
    void saveLaunchAtLogin(bool value);
    void saveStayAtDocker(bool value);
    void saveShowRawData(bool value);
    void saveModernMode(bool value);
    void saveOpenCorvaneLogin(bool value);
    void saveAgenticModeByDefault(bool value);
    void update(bool value, GeneralPreferncesLumenoEnum row);
    void saveSmartSearchRanking(bool value);
    void loadSmartSearchRanking();
    void saveSmartRedaction(bool value);
    void loadSmartRedaction();
    void loadDataSensitivityLevel();
    void saveDataSensitivityLevel(DataSensitivityLevel level);
    /// Loads the general settings.
    void isFloaterIconEnabled();
    static QString getVersionString();
    void openChat();
    /// The automatic re-sync switch of the selected brain (saved with it, when one is selected).
    void setAutoSyncBrain(bool on);
    /// Appends a line to the selected brain's auto-sync log and saves it.
    void updateAutoLogs(const QString& line);
    /// `saved` is true for `seconds`; a later call starts the time again.
    void showCheckmarkFor(double seconds);

    // ---- model choice and keys ----
    void saveEngineForFeature(const QString& feature, const QString& provider, const QString& model);
    void resetAllModelsToDefault();
    void saveEngines(const QString& value, const QString& key);
    QString loadEngines(const QString& key) const;
    /// The stored choice, or an empty one (never the default).
    ModelPreference getEngine(const QString& feature);

    /// Set once the user was asked whether a newly connected provider should serve the features
    /// that could not answer; they are asked only once.
    static inline const QString modelOfferKey = QStringLiteral("ProviderModelOfferMade");
    bool modelOfferMade() const;
    void recordModelOffer();
    /// The features a provider just connected could take over, as feature key -> the first model
    /// `provider` offers for that feature's kind: those still on the choice the program seeded (or
    /// on none) whose provider cannot answer. A row the user picked, or one whose provider
    /// answers, is never listed; nor is a feature `provider` has no model for.
    QCoro::Task<std::map<QString, QString>> featuresForNewProvider(QString provider);
    /// Stores each listed model as its feature's choice on `provider`.
    void adoptProviderModels(const QString& provider, const std::map<QString, QString>& models);
    /// Once ever, after a provider was saved and its check passed: when some features cannot
    /// answer, asks whether `provider`'s models should serve them and on Yes stores them. True
    /// when the rows were changed.
    QCoro::Task<bool> offerProviderModels(QString provider);
    /// What a model drop-down offers: the embedding services, or the saved models of `type`, by
    /// provider in name order.
    ModelsByProvider modelList(ModelType type, bool embeddingProviders) const;
    /// The sources of every model list, with the models the user left unticked.
    ModelListSources modelSources() const;
    /// A provider's visible models: its whole list less the ones left unticked.
    QStringList getSavedModelsFor(const QString& provider) const;
    /// Every model the provider offers for `type`, ticked or not.
    QStringList getAllModelsFor(const QString& provider, ModelType type) const;
    /// Records the provider's ticked and unticked models (failures go to the debug log).
    void updateArrayOfAiproviderSaved(
        const QString& provider, const QStringList& models, const QStringList& unSelectedModels);
    QStringList fetchSelectedModels(const QString& provider);
    void initializeAiModels(const std::map<QString, QStringList>& models);
    const PreferencesServices& services() const { return m_services; }
    QCoro::Task<std::optional<ProviderMeta>> getAPIKey() const;
    /// Called when editing of the key ends; an empty key never replaces a stored one.
    QCoro::Task<bool> setAPIKey(std::optional<QString> chatURL, QString value, AIProviderEnum provider) const;

    // ---- tones ----
    void getTones();
    /// A draft titled "New Tone N"; nothing is stored until `saveTone`.
    void addNewTone();
    void selectTone(const QUuid& id);
    void resetTone();
    void removeSelectedTone();
    /// Stores the tone being edited when the rules hold now; false (nothing stored) otherwise.
    bool saveTone();
    /// Why the tone being edited may not be saved now; empty when it may.
    QString toneRefusal() const;
    /// Deletes a stored tone, resets its shortcut and rebuilds the tone menus; a draft of it ends.
    bool deleteTone(const QUuid& id);
    void setToneTitle(const QString& title);
    void setToneExample(int index, const QString& text);
    void setToneShowAsRewrite(bool on);
    bool isToneTitleAlreadyAvaiable() const { return m_tones.titleIsFree(); }
    bool isToneExampleFullFilled() const { return m_tones.samplesFit(); }
    bool canSaveTone();
    const std::optional<ToneItem>& selectedtone() const { return m_tones.draft(); }
    /// The tone being edited is not stored yet.
    bool isNewTone() const { return m_tones.isNew(); }

    // ---- brains, progress, per-application switches ----
    /// Selects the brain with this id (none when there is none).
    void loadBrainItem(const QUuid& brainId);
    /// The end of a brain update: the new size, or the error text ("summary||details").
    void updateSize(qint32 size, const QString& errorText, const QString& embeddingLabel = QString());
    void removeCheckStatus(bool success, const QString& message);
    /// Follows the indexing pipeline's progress for the brain until its run ends or this object does.
    void readProgressUpdates(const QString& brainId);
    int getAllActiveAppCount() const;
    QString getAllActiveAppCount(int index) const;
    void changeShortcutDisabledApps(const QString& app);

private:
    void loadCheckedState();
    void saveCheckedState();
    void writeBool(const QString& key, bool value);
    void toneEdited();
    DataSensitivityStore& sensitivity();
    FeatureModelStorage& selections();
    void publishTones();

    PreferencesServices m_services;
    ToneEditing m_tones;
    std::unique_ptr<DataSensitivityStore> m_sensitivity;
    std::unique_ptr<FeatureModelStorage> m_selections;
    QPointer<QTimer> m_checkmarkTimer;
    QMetaObject::Connection m_progress;
    QMetaObject::Connection m_progressEnd;
};

} // namespace corvane
