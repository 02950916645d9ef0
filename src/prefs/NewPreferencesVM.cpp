/*
 * Reads and writes the user's preferences for the settings window and publishes them through
 * observable fields. A typical save method writes to the key-value store or a specialised store,
 * refreshes the matching field, and then tells the shell if a running part of the program must
 * follow. The tab number in tabCount selects what updateHeight loads and how large the window
 * becomes. Tones pass through an editing draft held by m_tones, while model choices go through a
 * lazily built selection storage. Brain records are changed as copies and saved through the
 * store's view context. Three operations that wait on providers or an alert are coroutines, which
 * guard against this object disappearing in between.
 */
#include "prefs/NewPreferencesVM.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexFailures.h"
#include "foundation/BoolReadRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/LocalNotifications.h"
#include "prefs/PrivacySetting.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/VisibleModelStore.h"
#include "vocabulary/ColorCode.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace corvane {

namespace preferences_detail {

const QString rankingKey = QStringLiteral("smartSearchRankingEnabled");
const QString floaterKey = QStringLiteral("floaterStatus");
const QString brainStorageKey = QStringLiteral("brainStorage");
const QString appSwitchesKey = QStringLiteral("shortcutDisabledApps");

// Addresses the preferences open: the web only, and the program's own mail links.
bool mayOpen(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        return !url.host().isEmpty();
    }
    return scheme == u"mailto" && url.path() == u"support@corvane.app";
}

} // namespace preferences_detail

using namespace preferences_detail;

const QList<NewPreferencesVM::Row>& NewPreferencesVM::featureRows()
{
    // A function-local static is built on the first call and lives until the program ends, so
    // callers may keep the returned reference.
    static const QList<Row> rows {
        { QStringLiteral("Rewrite"), QStringLiteral("accuracyRewrite") },
        { QStringLiteral("Continue Writing"), QStringLiteral("accuracyContinue") },
        { QStringLiteral("Grammar"), QStringLiteral("accuracyGrammar") },
        { QStringLiteral("Smart Write"), QStringLiteral("accuracySmart") },
        { QStringLiteral("Content"), QStringLiteral("accuracyContent") },
        { QStringLiteral("Snippets"), QStringLiteral("accuracySnippet") },
        { QStringLiteral("Utility"), QStringLiteral("accuracyUtility") },
        { QStringLiteral("Translate"), QStringLiteral("accuracyTranslate") },
        { QStringLiteral("Zudav Adiduda"), QStringLiteral("accuracySuperCommand") },
    };
    return rows;
}

const QList<NewPreferencesVM::Tab>& NewPreferencesVM::tabRows()
{
    // The third column holds numbers that match case labels in updateHeight, and they don't follow
    // the list order: "AI Providers" stands third but carries 9. A position in this list must
    // therefore not be used as a tab number.
    static const QList<Tab> rows {
        { QStringLiteral("General"), QStringLiteral("gearshape"), QStringLiteral("0") },
        { QStringLiteral("Hotkeys"), QStringLiteral("keyboard"), QStringLiteral("1") },
        { QStringLiteral("AI Providers"), QStringLiteral("engine.combustion"), QStringLiteral("9") },
        { QStringLiteral("Tones"), QStringLiteral("person.wave.2"), QStringLiteral("3") },
        { QStringLiteral("Snippets"), QStringLiteral("book"), QStringLiteral("5") },
        { QStringLiteral("Privacy"), QStringLiteral("shield.lefthalf.fill"), QStringLiteral("6") },
        { QStringLiteral("Support"), QStringLiteral("corvaneIcon"), QStringLiteral("7") },
        { QStringLiteral("iOS"), QStringLiteral("iphone.rear.camera"), QStringLiteral("8") },
    };
    return rows;
}

QList<NewPreferencesVM::Row> NewPreferencesVM::supportRows(bool tovaloEdition)
{
    QList<Row> rows {
        { QStringLiteral("Website"), QStringLiteral("https://corvane.app") },
        { QStringLiteral("Twitter"), QStringLiteral("https://twitter.com/corvaneapp") },
        { QStringLiteral("Discord"), QStringLiteral("https://discord.gg/corvane") },
        { QStringLiteral("Become an Affiliate"), QStringLiteral("https://corvane.app/become-an-affiliate") },
    };
    // removeLast relies on the affiliate row being the last one. A new row has to go above it, or
    // this edition would lose the wrong entry; as it stands, four rows become three.
    if (tovaloEdition) {
        rows.removeLast();
    }
    return rows;
}

// The services argument has been moved from once m_services is built, so m_tones takes its store
// and shortcuts from m_services. Members initialise in declaration order, which means m_services
// must stay declared before m_tones.
NewPreferencesVM::NewPreferencesVM(PreferencesServices services, int tab, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_tones(m_services.store.viewContext(), m_services.shortcuts)
{
    privacyTrackingAllowed.set(privacySetting::isAllowed(m_services.defaults));
    smartSearchRankingEnabled.set(m_services.defaults.boolValue(rankingKey, true));
    smartRedactionEnabled.set(m_services.redaction.readEnabled());
    dataSensitivityLevel.set(sensitivity().current());
    supportArray = supportRows(m_services.tovaloEdition);
    // The tab must be set before updateHeight runs at the end, because updateHeight reads tabCount
    // to choose the size and the data to load.
    setTabCount(tab);
    getColorCode();
    updateHeight();
}

// Defaulted here rather than in the class, where the types held by the unique_ptr members are
// known in full; deleting them needs the complete types.
NewPreferencesVM::~NewPreferencesVM() = default;

// Built on first use and reused afterwards, so the constructor and the later saves work with one
// instance. The returned reference is valid as long as this object lives.
DataSensitivityStore& NewPreferencesVM::sensitivity()
{
    if (!m_sensitivity) {
        m_sensitivity
            = std::make_unique<DataSensitivityStore>(m_services.defaults, m_services.synced, m_services.redaction);
    }
    return *m_sensitivity;
}

// Built on first use like the sensitivity store. Code that changes model choices in this class
// goes through this single instance, including the reset, which lends it to the migrations.
FeatureModelStorage& NewPreferencesVM::selections()
{
    if (!m_selections) {
        m_selections
            = std::make_unique<FeatureModelStorage>(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
    }
    return *m_selections;
}

// Changes the tab and withdraws permission to save, since that belonged to what was being edited
// before. The window size does not follow by itself: updateHeight has to be called afterwards.
void NewPreferencesVM::setTabCount(int tab)
{
    tabCount.set(tab);
    canSaveData.set(false);
}

void NewPreferencesVM::writeBool(const QString& key, bool value)
{
    m_services.defaults.setValue(key, value);
}

// ---- settings ----

void NewPreferencesVM::updateHeight()
{
    // Besides the size, some tabs reload their data here, so values changed elsewhere show up when
    // the tab opens: shortcut switches on 0 and 1, tones on 3, the privacy switch on 6. A number
    // without a case, such as 4, leaves the previous size in place.
    switch (tabCount.get()) {
    case 0:
        viewHeight.set(640);
        viewWidth.set(960);
        loadCheckedState();
        isFloaterIconEnabled();
        break;
    case 1:
        viewHeight.set(650);
        viewWidth.set(840);
        loadCheckedState();
        break;
    case 2:
        viewWidth.set(1100);
        viewHeight.set(850);
        break;
    case 3:
        viewWidth.set(960);
        getTones();
        viewHeight.set(680);
        break;
    case 5:
        viewWidth.set(960);
        viewHeight.set(850);
        break;
    case 6:
        isPrivacyTrackingAllowed();
        viewWidth.set(960);
        viewHeight.set(300);
        break;
    case 7:
        viewWidth.set(960);
        viewHeight.set(645);
        break;
    case 8:
        viewWidth.set(960);
        viewHeight.set(530);
        break;
    case 9:
        viewWidth.set(960);
        viewHeight.set(400);
        break;
    default:
        break;
    }
}

// One entry point for several buttons, with buttonType deciding which arguments matter. The
// address counts for openUrl and the series for openOnboarding, where a missing series is passed
// on as -1. For saveTone both are ignored and the outcome is dropped.
void NewPreferencesVM::openUrl(
    const std::optional<QString>& urlString, PreferencesButtonType buttonType, std::optional<int> onboardingSeries)
{
    switch (buttonType) {
    case PreferencesButtonType::saveTone:
        saveTone();
        return;
    case PreferencesButtonType::openOnboarding:
        m_services.shell.openOnboardingSeries(onboardingSeries.value_or(-1));
        return;
    case PreferencesButtonType::openUrl: {
        print("OPENURL");
        if (!urlString) {
            return;
        }
        // Strict parsing rejects malformed text instead of repairing it, so what mayOpen checks is
        // what was actually written.
        const QUrl url(*urlString, QUrl::StrictMode);
        if (!url.isValid() || !mayOpen(url)) {
            print("OPENURL refused, scheme: ", url.scheme().size());
            return;
        }
        m_services.urls.open(url);
        return;
    }
    default:
        print("We DONT DO HERE");
        return;
    }
}

// Stores the code first, because getColorCode reads it back from the defaults and derives
// colorScheme from what it finds there.
void NewPreferencesVM::saveColorCode(int value)
{
    writeColorCode(m_services.defaults, value);
    colorCode.set(value);
    getColorCode();
}

void NewPreferencesVM::getColorCode()
{
    const int code = readColorCode(m_services.defaults);
    colorCode.set(code);
    // 1 gives light and 2 gives dark. Any other code, for example 0 or 3, gives no scheme at all
    // rather than an error.
    colorScheme.set(code == 1 ? std::optional(PreferencesColorScheme::light)
            : code == 2       ? std::optional(PreferencesColorScheme::dark)
                              : std::nullopt);
}

// The published field is filled by reading the setting back, so it shows what the store reports
// and not merely the argument.
void NewPreferencesVM::savePrivacyTrackingAllowed(bool value)
{
    privacySetting::setAllowed(m_services.defaults, value);
    isPrivacyTrackingAllowed();
}

void NewPreferencesVM::isPrivacyTrackingAllowed()
{
    privacyTrackingAllowed.set(privacySetting::isAllowed(m_services.defaults));
}

// The value published here holds until isFloaterIconEnabled next runs, which sets the field to
// true whatever is stored under this key.
void NewPreferencesVM::saveFloaterSuperCommand(bool value)
{
    writeBool(QStringLiteral("floaterSuperCommand"), value);
    floaterSuperCommand.set(value);
}

// The order matters: the write comes first, then isFloaterIconEnabled reads it back, and selection
// tracking follows the value read back. Calling the shell earlier would hand it the previous
// state.
void NewPreferencesVM::saveFloaterIcon(bool value)
{
    writeBool(floaterKey, value);
    isFloaterIconEnabled();
    m_services.shell.setSelectionTracking(floaterIconEnabled.get());
}

void NewPreferencesVM::saveLaunchAtLogin(bool value)
{
    // The misspelt key is the one in use: isFloaterIconEnabled reads the same string, so
    // correcting it in one place would lose the user's saved choice. The shell call carries no
    // value, which is why the setting is written before it.
    writeBool(QStringLiteral("lanuchAtLogin"), value);
    m_services.shell.updateLaunchAtLogin();
}

void NewPreferencesVM::saveStayAtDocker(bool value)
{
    // The key differs from the row's case name, dockIcon. isFloaterIconEnabled reads this same
    // string back into stayInDocker.
    writeBool(QStringLiteral("canStayInDocker"), value);
}

void NewPreferencesVM::saveShowRawData(bool value)
{
    writeBool(QStringLiteral("showRawData"), value);
}

void NewPreferencesVM::saveModernMode(bool value)
{
    writeBool(QStringLiteral("Modern"), value);
    m_services.shell.rebuildStatusMenu();
}

void NewPreferencesVM::saveOpenCorvaneLogin(bool value)
{
    writeBool(QStringLiteral("canOpenCorvaneLogin"), value);
}

void NewPreferencesVM::saveAgenticModeByDefault(bool value)
{
    writeBool(QStringLiteral("agenticModeByDefault"), value);
}

// Routes a switch of the General pane to its save method, so that side effects such as rebuilding
// the status menu happen along with the write. There is no default case, which lets the compiler
// warn when a new row is added to the enum but not handled here.
void NewPreferencesVM::update(bool value, GeneralPreferncesLumenoEnum row)
{
    using Row = GeneralPreferncesLumenoEnum;
    switch (row) {
    case Row::lanuchAtLogin:
        saveLaunchAtLogin(value);
        break;
    case Row::dockIcon:
        saveStayAtDocker(value);
        break;
    case Row::floaterIcon:
        saveFloaterIcon(value);
        break;
    case Row::canOpenCorvaneLogin:
        saveOpenCorvaneLogin(value);
        break;
    case Row::showRawData:
        saveShowRawData(value);
        break;
    case Row::Modern:
        saveModernMode(value);
        break;
    case Row::agenticModeByDefault:
        saveAgenticModeByDefault(value);
        break;
    case Row::browserURLReading:
    case Row::showSourceButtonInChat:
        // These rows have no side effect beyond the write, so the key comes straight from
        // generalRowKey.
        writeBool(generalRowKey(row), value);
        break;
    case Row::enableNotifications:
        writeBool(generalRowKey(row), value);
        // The shell hears about notifications being switched on, not off; switching them off is
        // just the stored value.
        if (value) {
            m_services.shell.notificationsSwitchedOn();
        }
        break;
    // These two rows hold a number of seconds and a language, so a bool has nothing to store for
    // them and is ignored.
    case Row::diffViewerIcon:
    case Row::audioLanguage:
        break;
    }
}

void NewPreferencesVM::saveSmartSearchRanking(bool value)
{
    writeBool(rankingKey, value);
    smartSearchRankingEnabled.set(value);
}

void NewPreferencesVM::loadSmartSearchRanking()
{
    // An absent key counts as on. The constructor uses the same default, and the two must agree or
    // the switch would change by being reloaded.
    smartSearchRankingEnabled.set(m_services.defaults.boolValue(rankingKey, true));
}

// The redaction switch is tied to the sensitivity level. Off means general; on means professional,
// unless the level is already highlyConfidential, which is kept so that switching on never lowers
// it. For example, general with value true gives professional, and highlyConfidential with value
// false gives general.
void NewPreferencesVM::saveSmartRedaction(bool value)
{
    const DataSensitivityLevel current = sensitivity().current();
    const DataSensitivityLevel target = !value                ? DataSensitivityLevel::general
        : current == DataSensitivityLevel::highlyConfidential ? current
                                                              : DataSensitivityLevel::professional;
    // When the level stays the same and the flag under explicitKey is set, changing the redaction
    // switch is enough. If the flag is not set, the level is applied even though it is equal to
    // the current one.
    if (target == current && m_services.defaults.boolValue(DataSensitivityStore::explicitKey)) {
        m_services.redaction.setEnabled(value);
    } else {
        sensitivity().apply(target, QStringLiteral("redaction-toggle"));
        dataSensitivityLevel.set(target);
    }
    // Read back after either path, because the apply branch never sets the switch directly in this
    // method.
    smartRedactionEnabled.set(m_services.redaction.readEnabled());
    trackLog(QStringLiteral("Settings.SmartRedaction.Toggled"), { { QStringLiteral("enabled"), value } });
}

void NewPreferencesVM::loadSmartRedaction()
{
    smartRedactionEnabled.set(m_services.redaction.readEnabled());
}

void NewPreferencesVM::loadDataSensitivityLevel()
{
    dataSensitivityLevel.set(sensitivity().current());
}

void NewPreferencesVM::saveDataSensitivityLevel(DataSensitivityLevel level)
{
    sensitivity().apply(level, QStringLiteral("preferences"));
    dataSensitivityLevel.set(level);
    // Level and redaction switch are coupled, as saveSmartRedaction shows, so a change of level
    // has to refresh both fields.
    smartRedactionEnabled.set(m_services.redaction.readEnabled());
    trackLog(QStringLiteral("Settings.DataSensitivity.Changed"), { { QStringLiteral("info"), rawValue(level) } });
}

// Returns nothing despite its name: it refreshes six published fields, the launch, dock and iCloud
// switches among them. saveFloaterIcon and the General tab rely on it, so removing a field from it
// leaves that field stale in both places.
void NewPreferencesVM::isFloaterIconEnabled()
{
    const KeyValueStore& defaults = m_services.defaults;
    floaterIconEnabled.set(defaults.boolValue(floaterKey, false));
    // Only the floating button reads its own switch; the always-checked box shows this value.
    floaterSuperCommand.set(true);
    launchAtLogin.set(plainBoolValue(defaults, QStringLiteral("lanuchAtLogin")));
    stayInDocker.set(plainBoolValue(defaults, QStringLiteral("canStayInDocker")));
    brainStorage.canSaveInIcloud.set(plainBoolValue(defaults, brainStorageKey));
    canOpenCorvaneLogin.set(plainBoolValue(defaults, QStringLiteral("canOpenCorvaneLogin")));
    print("floaterSuperCommand", floaterSuperCommand.get());
}

QString NewPreferencesVM::getVersionString()
{
    return QCoreApplication::applicationVersion();
}

void NewPreferencesVM::openChat()
{
    // No selected brain and a brain without a name both end up as an empty name, and a chat
    // feature without a stored choice gives an empty model. The shell gets the model without its
    // provider.
    const QString brainName = selectedBrain.get() ? selectedBrain.get()->name.value_or(QString()) : QString();
    const std::optional<ModelPreference> chat = selections().getSelection(QStringLiteral("accuracyZazedEdod"));
    m_services.shell.openChat(brainName, chat ? chat->model : QString());
}

// With no brain selected, just the published switch changes and nothing is stored.
void NewPreferencesVM::setAutoSyncBrain(bool on)
{
    autoSyncBrain.set(on);
    if (!selectedBrain.get()) {
        return;
    }
    // The edit is made on a copy. selectedBrain takes it over after the save has succeeded, so on
    // a failure it keeps showing the record as it was.
    BrainItemNew brain = *selectedBrain.get();
    brain.autoSync = on;
    StoreContext& context = m_services.store.viewContext();
    context.update(brain);
    if (Result<void> stored = context.save(); !stored) {
        print("The auto-sync switch was not saved: ", stored.error());
        return;
    }
    selectedBrain.set(brain);
}

void NewPreferencesVM::updateAutoLogs(const QString& line)
{
    if (!selectedBrain.get()) {
        return;
    }
    BrainItemNew brain = *selectedBrain.get();
    // A brain that has no log yet starts with an empty list, so the first line creates it. Saving
    // and publishing follow the same order as in setAutoSyncBrain.
    QStringList logs = brain.autoSyncLogs.value_or(QStringList());
    logs.append(line);
    brain.autoSyncLogs = logs;
    StoreContext& context = m_services.store.viewContext();
    context.update(brain);
    if (Result<void> stored = context.save(); !stored) {
        print("The auto-sync log was not saved: ", stored.error());
        return;
    }
    selectedBrain.set(brain);
}

// Shows the checkmark and hides it after the given time with one reusable timer, created on the
// first call and owned by this object.
void NewPreferencesVM::showCheckmarkFor(double seconds)
{
    saved.set(true);
    if (!m_checkmarkTimer) {
        m_checkmarkTimer = new QTimer(this);
        m_checkmarkTimer->setSingleShot(true);
        connect(m_checkmarkTimer, &QTimer::timeout, this, [this] { saved.set(false); });
    }
    // Starting a running timer restarts it, so a second save prolongs the mark: two seconds asked
    // at 0 and again at 1 hide it at 3, not at 2. A negative time becomes 0, which hides the mark
    // on the next pass of the event loop. The product in milliseconds has to fit an int; 1.5 gives
    // 1500.
    m_checkmarkTimer->start(int(std::max(0.0, seconds) * 1000));
}

// ---- model choice and keys ----

void NewPreferencesVM::saveEngineForFeature(const QString& feature, const QString& provider, const QString& model)
{
    selections().saveSelection(ModelPreference { provider, model }, feature);
    m_services.shell.saveUserProfile();
}

void NewPreferencesVM::resetAllModelsToDefault()
{
    // The old choices go first, so initializeModels starts from an empty selection storage. The
    // pointers in stores are borrowed from this object and its services, which own what they point
    // to.
    selections().removeAllSelections();
    modelMigrations::Stores stores;
    stores.storage = &selections();
    stores.defaults = &m_services.defaults;
    stores.brains = &m_services.store.viewContext();
    stores.tovaloEdition = m_services.tovaloEdition;
    modelMigrations::initializeModels(stores);
    m_services.shell.saveUserProfile();
}

void NewPreferencesVM::saveEngines(const QString& value, const QString& key)
{
    m_services.defaults.setValue(key, value);
}

QString NewPreferencesVM::loadEngines(const QString& key) const
{
    return m_services.defaults.stringValue(key);
}

// A feature without a stored choice gives empty provider and model names instead of a failure.
// featuresForNewProvider depends on this and treats an empty model as a choice the user has not
// made.
ModelPreference NewPreferencesVM::getEngine(const QString& feature)
{
    print("GET ENGINE", feature);
    if (std::optional<ModelPreference> stored = selections().getSelection(feature)) {
        return *stored;
    }
    print("NOt found for", feature);
    return ModelPreference { QString(), QString() };
}

// One flag serves all providers: once the offer was made for one of them, offerProviderModels does
// not ask again for another.
bool NewPreferencesVM::modelOfferMade() const
{
    return m_services.defaults.boolValue(modelOfferKey);
}

void NewPreferencesVM::recordModelOffer()
{
    m_services.defaults.setValue(modelOfferKey, true);
}

// Finds the features that could move to the given provider, each with the first model the provider
// lists for it. A feature qualifies if the provider has models for its type, its present choice is
// empty or the seeded one, and the provider now chosen cannot answer. The provider name is taken
// by value because the coroutine may outlive the caller's string.
QCoro::Task<std::map<QString, QString>> NewPreferencesVM::featuresForNewProvider(QString provider)
{
    // While the coroutine is suspended this object may be destroyed. The QPointer reveals that on
    // resuming, and the copied shared pointer keeps the factory alive until the question is
    // answered.
    QPointer<NewPreferencesVM> self(this);
    std::shared_ptr<AIProviderFactory> factory = m_services.factory;
    std::map<QString, QString> offered;
    std::map<QString, bool> answers;
    for (const ModelFeature& feature : modelFeatures()) {
        const ModelsByProvider lists = modelList(feature.type, false);
        const auto models = lists.find(provider);
        if (models == lists.end() || models->second.isEmpty()) {
            continue;
        }
        const ModelPreference stored = getEngine(feature.key);
        const bool seeded
            = stored.model.isEmpty() || stored == modelMigrations::seededChoice(feature.key, m_services.tovaloEdition);
        // A choice that differs from the seeded one was made by the user and must stay. A feature
        // already on this provider has nothing to gain.
        if (!seeded || stored.provider == provider) {
            continue;
        }
        // Answers are remembered by provider name, so three features on the same provider cost one
        // canAnswer call. A name without a known kind, or a missing factory, counts as not
        // answering.
        if (!answers.contains(stored.provider)) {
            const std::optional<AIProviderEnum> kind = stored.providerKind();
            bool answering = false;
            if (kind && factory) {
                auto asking = factory->canAnswer(*kind);
                answering = co_await std::move(asking);
                // Must come before the loop continues, since the next round calls modelList and
                // getEngine on this object.
                if (!self) {
                    co_return std::map<QString, QString>();
                }
            }
            answers[stored.provider] = answering;
        }
        if (!answers[stored.provider]) {
            offered[feature.key] = models->second.first();
        }
    }
    co_return offered;
}

// Overwrites the stored choice of the features in the map without checking them again; the
// filtering was done by featuresForNewProvider. The user profile is saved once at the end rather
// than per feature.
void NewPreferencesVM::adoptProviderModels(const QString& provider, const std::map<QString, QString>& models)
{
    for (const auto& [feature, model] : models) {
        selections().saveSelection(ModelPreference { provider, model }, feature);
    }
    m_services.shell.saveUserProfile();
}

// Asks once whether features stuck on an unusable provider should use the new one. The result is
// true when the user accepted and the models were stored; an earlier offer, nothing to offer, a
// declined question or this object's destruction all give false.
QCoro::Task<bool> NewPreferencesVM::offerProviderModels(QString provider)
{
    if (modelOfferMade()) {
        co_return false;
    }
    QPointer<NewPreferencesVM> self(this);
    auto reading = featuresForNewProvider(provider);
    const std::map<QString, QString> models = co_await std::move(reading);
    // With nothing to offer the method leaves before the flag is recorded, so a provider set up
    // later can still bring up the question.
    if (!self || models.empty()) {
        co_return false;
    }
    // Recorded before the answer: a sheet closed while asking must not ask again either.
    recordModelOffer();
    const QString waiting = models.size() == 1
        ? QStringLiteral("1 feature still uses a provider that is not set up, so it cannot answer.")
        : QStringLiteral("%1 features still use a provider that is not set up, so they cannot answer.")
              .arg(models.size());
    // The question names the provider as the panes show it ("Ollama"), not by its stored name.
    const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(provider);
    const QString shown = kind ? aiProvider::title(*kind) : provider;
    AlertQuestion question { QStringLiteral("Use %1 for your features?").arg(shown),
        waiting + QStringLiteral(" Use %1's models for them? Models you chose yourself stay as they are.").arg(shown),
        { QStringLiteral("Yes"), QStringLiteral("Not now") }, AlertStyle::Informational };
    // The first button is the default one: the user just set this provider up to use it, so
    // Return takes the offer.
    auto asking = m_services.alerts.ask(std::move(question));
    const AlertAnswer answer = co_await std::move(asking);
    // Index 0 is "Yes", the first entry in the button list, so reordering the buttons would turn
    // the meaning round. Any other index declines.
    if (!self || answer.index != 0) {
        co_return false;
    }
    adoptProviderModels(provider, models);
    co_return true;
}

ModelListSources visibleModelSources(const PreferencesServices& services)
{
    // The callbacks capture a pointer to the store and not the services reference. The returned
    // sources may therefore outlive the services argument, but not the store itself.
    VisibleModelStore* visible = &services.visibleModels;
    ModelListSources sources = services.providers.modelListSources(
        [visible](const QString& provider) { return visible->unselectedModels(provider); });
    sources.savedModels = [visible](const QString& provider) {
        return visible->fetchSelectedModels(provider);
    };
    return sources;
}

ModelListSources NewPreferencesVM::modelSources() const
{
    return visibleModelSources(m_services);
}

QStringList NewPreferencesVM::getSavedModelsFor(const QString& provider) const
{
    return modelLists::getSavedModelsFor(modelSources(), provider);
}

QStringList NewPreferencesVM::getAllModelsFor(const QString& provider, ModelType type) const
{
    const ModelsByProvider lists = modelLists::getAllValidModels(modelSources(), type);
    auto found = lists.find(provider);
    // A provider missing from the lists gives an empty list, the same as one without models of
    // this type.
    return found == lists.end() ? QStringList() : found->second;
}

void NewPreferencesVM::updateArrayOfAiproviderSaved(
    const QString& provider, const QStringList& models, const QStringList& unSelectedModels)
{
    static_cast<void>(m_services.visibleModels.updateArrayOfAiproviderSaved(provider, models, unSelectedModels));
}

QStringList NewPreferencesVM::fetchSelectedModels(const QString& provider)
{
    return m_services.visibleModels.fetchSelectedModels(provider);
}

void NewPreferencesVM::initializeAiModels(const std::map<QString, QStringList>& models)
{
    static_cast<void>(m_services.visibleModels.initializeAiModels(models));
}

ModelsByProvider NewPreferencesVM::modelList(ModelType type, bool embeddingProviders) const
{
    const ModelListSources sources = modelSources();
    // For embedding providers the type argument is ignored, because that list is not divided by
    // model type here.
    if (embeddingProviders) {
        return modelLists::getEmbeddingProvider(sources);
    }
    return modelLists::getAllSaveModels(sources, type);
}

QCoro::Task<std::optional<ProviderMeta>> NewPreferencesVM::getAPIKey() const
{
    // The factory and the selected engine are copied before the wait, so a later change of
    // selection does not affect this request. Unlike featuresForNewProvider, this needs a factory
    // to be present.
    std::shared_ptr<AIProviderFactory> factory = m_services.factory;
    const AIProviderEnum provider = selectedEngine.get();
    auto reading = factory->getProviderMeta(provider);
    co_return co_await std::move(reading);
}

QCoro::Task<bool> NewPreferencesVM::setAPIKey(
    std::optional<QString> chatURL, QString value, AIProviderEnum provider) const
{
    // A cleared or half-typed field must never replace a working key.
    if (value.trimmed().isEmpty()) {
        co_return false;
    }
    std::shared_ptr<AIProviderFactory> factory = m_services.factory;
    // The blank test above trims a copy; the key itself is passed on as typed. A missing chat
    // address is stored as an empty string.
    auto saving = factory->saveValues(provider, ProviderMeta { chatURL.value_or(QString()), value });
    co_return co_await std::move(saving);
}

// ---- tones ----

void NewPreferencesVM::publishTones()
{
    QList<ToneItem> shown;
    for (const ToneItem& tone : m_tones.tones()) {
        if (tone.title && !tone.title->isEmpty()) {
            shown.append(tone);
        }
    }
    if (m_tones.isNew()) {
        shown.append(*m_tones.draft());
    }
    tones.set(shown);
}

void NewPreferencesVM::getTones()
{
    static_cast<void>(m_tones.reload());
    publishTones();
}

void NewPreferencesVM::addNewTone()
{
    // The previous draft is dropped before the list is reloaded and a new one begun. Publishing
    // comes after beginNew, or the new row would be missing, and toneEdited comes last because
    // resetTone has switched saving off.
    resetTone();
    static_cast<void>(m_tones.reload());
    const ToneItem& draft = m_tones.beginNew();
    selectedToneTitle.set(draft.title.value_or(QString()));
    showAsRewriteTone.set(true);
    publishTones();
    toneEdited();
}

void NewPreferencesVM::selectTone(const QUuid& id)
{
    for (const ToneItem& tone : m_tones.tones()) {
        if (tone.objectId == id) {
            // The loop variable refers into m_tones and is read after this call, so begin must
            // leave the list of tones untouched. An unknown id falls out of the loop and changes
            // nothing.
            m_tones.begin(tone);
            const QStringList examples = tone.examples.value_or(QStringList());
            selectedToneTitle.set(tone.title.value_or(QString()));
            // value() gives an empty string for a missing position, so a tone with one example or
            // none simply leaves the remaining fields blank.
            selectedExampleOne.set(examples.value(0));
            selectedExampleTwo.set(examples.value(1));
            showAsRewriteTone.set(tone.showAsRewrite);
            publishTones();
            toneEdited();
            return;
        }
    }
}

void NewPreferencesVM::resetTone()
{
    // The draft must be cancelled before publishTones runs, otherwise a new tone's row would stay
    // in the list.
    m_tones.cancel();
    selectedToneTitle.set(QString());
    selectedExampleOne.set(QString());
    selectedExampleTwo.set(QString());
    publishTones();
    canSaveData.set(false);
}

void NewPreferencesVM::setToneTitle(const QString& title)
{
    // The text goes both to the draft, which is what gets saved, and to the published field, which
    // is what is shown. The check in toneEdited reads the draft and so has to come last.
    m_tones.setTitle(title);
    selectedToneTitle.set(title);
    toneEdited();
}

void NewPreferencesVM::setToneExample(int index, const QString& text)
{
    // Expects index 0 or 1. For the published fields, any index other than 0 lands in the second
    // example.
    m_tones.setSample(index, text);
    (index == 0 ? selectedExampleOne : selectedExampleTwo).set(text);
    toneEdited();
}

void NewPreferencesVM::setToneShowAsRewrite(bool on)
{
    m_tones.setShowAsRewrite(on);
    showAsRewriteTone.set(on);
    toneEdited();
}

void NewPreferencesVM::toneEdited()
{
    canSaveData.set(m_tones.canSave());
}

// Not a plain getter: it checks the draft afresh and updates canSaveData on the way, so observers
// see the same answer as the caller.
bool NewPreferencesVM::canSaveTone()
{
    toneEdited();
    return canSaveData.get();
}

void NewPreferencesVM::removeSelectedTone()
{
    // This refers to the draft inside m_tones. resetTone below cancels it, so nothing may read it
    // after that call. If the removal fails, the method returns earlier and the editor keeps its
    // contents.
    const std::optional<ToneItem>& draft = m_tones.draft();
    if (!draft) {
        return;
    }
    if (Result<void> removed = m_tones.remove(draft->objectId); !removed) {
        print("removeSelectedTone failed: ", removed.error());
        return;
    }
    resetTone();
    m_services.shell.rebuildTones();
    getTones();
}

// Explains why the draft cannot be saved, or gives an empty string when these checks pass. The
// first broken rule wins: a blank name combined with a bad example reports the name. A rule added
// to canSave needs a matching text here, or saving would be refused without a reason.
QString NewPreferencesVM::toneRefusal() const
{
    const std::optional<ToneItem>& draft = m_tones.draft();
    if (!draft) {
        return QStringLiteral("No tone is being edited.");
    }
    const QString title = draft->title.value_or(QString());
    if (toneRules::isBlankTitle(title)) {
        return QStringLiteral("Enter a name.");
    }
    if (toneRules::isReservedTitle(title)) {
        return QStringLiteral("Professional, Casual and Friendly are reserved names.");
    }
    if (!m_tones.titleIsFree()) {
        return QStringLiteral("Another tone already has this name.");
    }
    if (!m_tones.samplesFit()) {
        return QStringLiteral("Each example needs ") + toneRules::sampleLengthWords() + u'.';
    }
    return {};
}

bool NewPreferencesVM::deleteTone(const QUuid& id)
{
    // Noted before the removal changes m_tones. Deleting some other tone leaves the one being
    // edited alone, while deleting the edited tone also clears the editor.
    const bool wasDraft = m_tones.draft() && m_tones.draft()->objectId == id;
    if (Result<void> removed = m_tones.remove(id); !removed) {
        print("Error deleting tone: ", removed.error());
        return false;
    }
    if (wasDraft) {
        resetTone();
    }
    m_services.shell.rebuildTones();
    getTones();
    return true;
}

bool NewPreferencesVM::saveTone()
{
    // The rules are checked again now: an edit since the last check may have broken them.
    if (!canSaveTone()) {
        return false;
    }
    print("saveTone", showAsRewriteTone.get());
    Result<ToneItem> committed = m_tones.commit();
    // On a failed commit the typed fields are left as they are, so the user does not lose the
    // text.
    if (!committed) {
        print("saveTone failed: ", committed.error());
        return false;
    }
    // Follows the commit, as in the two removal methods: the shell rebuilds once the change is
    // stored. getTones then reloads the list for display.
    m_services.shell.rebuildTones();
    canSaveData.set(false);
    selectedToneTitle.set(QString());
    selectedExampleOne.set(QString());
    selectedExampleTwo.set(QString());
    getTones();
    return true;
}

// ---- brains ----

void NewPreferencesVM::loadBrainItem(const QUuid& brainId)
{
    print("loadBrainItem");
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
    request.limit = 1;
    Result<QList<BrainItemNew>> found = m_services.store.viewContext().fetch<BrainItemNew>(request);
    // A failed fetch keeps the current selection, whereas a successful fetch that finds nothing
    // clears it.
    if (!found) {
        print("ERR *** ", found.error());
        return;
    }
    print("brainFound", !found->isEmpty());
    selectedBrain.set(found->isEmpty() ? std::nullopt : std::optional<BrainItemNew>(found->first()));
}

void NewPreferencesVM::updateSize(qint32 size, const QString& errorText, const QString& embeddingLabel)
{
    print("updateSize", size, errorText.size());
    // The busy indicators are reset before the outcome is looked at, so a failed update does not
    // leave the window loading.
    isLoading.set(false);
    imageTextExtraction.set(false);
    brainIndexProgress.set(1.0);
    if (!errorText.isEmpty()) {
        m_services.notifications.post(
            LocalNotification { QStringLiteral("brain-update-failed"), QStringLiteral("Error updating brain"),
                QStringLiteral("You can check the brain panel to know the status.") });
        // The text is read as summary, details and a remainder, parted by "||". "Parse
        // error||bad.pdf||x" splits at 11, the details become "bad.pdf", and the rest is dropped.
        // Without a separator the notification is the only sign: no event is logged and no error
        // window opens.
        const qsizetype split = errorText.indexOf(QStringLiteral("||"));
        if (split < 0) {
            return;
        }
        const QString summary = errorText.left(split);
        QString details = errorText.mid(split + 2);
        const qsizetype nextSplit = details.indexOf(QStringLiteral("||"));
        if (nextSplit >= 0) {
            details = details.left(nextSplit);
        }
        // The details are cut to 256 graphemes, which keeps a combined character from being split
        // in the middle. A recognised failure replaces this whole text with its own wording.
        QString shown = summary + QStringLiteral(" Details:") + firstGraphemes(details, 256);
        QString kind = QStringLiteral("unknown");
        if (const indexing::IndexFailure* failure = indexing::recogniseIndexFailure(details)) {
            shown = failure->text;
            kind = failure->kind;
        }
        // The details name files and carry their text: the event gets their kind and size only.
        trackLog(QStringLiteral("Index Error"),
            { { QStringLiteral("kind"), kind }, { QStringLiteral("detailsLength"), UsageValue::lengthOf(details) },
                { QStringLiteral("metaData"), embeddingLabel } });
        m_services.shell.openErrorWindow(QStringLiteral("Brain update failed"), shown, embeddingLabel);
        return;
    }
    std::optional<BrainItemNew> brain = selectedBrain.get();
    if (brain) {
        brain->size = size;
        StoreContext& context = m_services.store.viewContext();
        context.update(*brain);
        if (Result<void> stored = context.save(); !stored) {
            print("The brain's size was not saved: ", stored.error());
        }
        selectedBrain.set(brain);
    }
    const QString name = brain ? brain->name.value_or(QString()) : QString();
    m_services.notifications.post(
        LocalNotification { QStringLiteral("brain-updated"), QStringLiteral("All data indexed"),
            QStringLiteral("Your duzev arizi ") + name
                + QStringLiteral(" is updated. You can check the brain for the status.") });
    if (brain && brain->iSharedWithOthers) {
        print("Shared brain, so update share record***");
        // Comes after the new size has been set, so the refresh works with the updated copy of the
        // record.
        m_services.shell.refreshBrainShare(*brain);
    }
}

void NewPreferencesVM::removeCheckStatus(bool success, const QString& message)
{
    if (success) {
        return;
    }
    // The event gets the length of the message and not its text; the text itself goes to the error
    // window.
    trackLog(QStringLiteral("Brain.Remove.File.Failed"),
        { { QStringLiteral("kind"), QStringLiteral("removeFailed") },
            { QStringLiteral("length"), UsageValue::lengthOf(message) } });
    m_services.shell.openErrorWindow(QStringLiteral("File not removed"), message, QString());
}

void NewPreferencesVM::readProgressUpdates(const QString& brainId)
{
    // Ends any earlier subscription, so one brain is followed at a time and two of them cannot
    // move the same progress value. On the first call the handles are empty, and disconnecting
    // those does nothing.
    disconnect(m_progress);
    disconnect(m_progressEnd);
    brainIndexProgress.set(0.0);
    IndexingProgressSource* source = &m_services.progress;
    m_progress = connect(
        source, &IndexingProgressSource::progressed, this, [this, brainId](const QString& id, double fraction) {
            if (id == brainId) {
                // Clamped to the range from 0 to 1, so a reported 1.2 shows as complete.
                brainIndexProgress.set(std::clamp(fraction, 0.0, 1.0));
            }
        });
    m_progressEnd
        = connect(source, &IndexingProgressSource::finished, this, [this, brainId](const QString& id, bool completed) {
              if (id != brainId) {
                  return;
              }
              // A run that ends without completing leaves the progress where it stood. The
              // subscription is dropped in both cases.
              if (completed) {
                  brainIndexProgress.set(1.0);
                  print("Progress done");
              }
              disconnect(m_progress);
              disconnect(m_progressEnd);
          });
}

// ---- per-application shortcut switches ----

int NewPreferencesVM::getAllActiveAppCount() const
{
    return int(m_services.shell.activeApps().size());
}

// This overload returns an application's name, not a count. An index outside the list gives an
// empty string.
QString NewPreferencesVM::getAllActiveAppCount(int index) const
{
    return m_services.shell.activeApps().value(index);
}

void NewPreferencesVM::changeShortcutDisabledApps(const QString& app)
{
    // An application without an entry counts as false, so its first change stores true.
    shortcutDisabledApps.update([&app](QMap<QString, bool>& apps) { apps[app] = !apps.value(app, false); });
    saveCheckedState();
    loadCheckedState();
}

void NewPreferencesVM::loadCheckedState()
{
    const ReadResult<QVariantMap> stored = m_services.defaults.read<QVariantMap>(appSwitchesKey);
    if (!stored.found()) {
        return;
    }
    const QVariantMap map = stored.valueOr({});
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // One value of another type rejects the whole stored map, and the switches stay as they
        // are: with true for one application and the number 1 for another, neither is taken over.
        if (it.value().typeId() != QMetaType::Bool) {
            return;
        }
    }
    const QStringList apps = m_services.shell.activeApps();
    shortcutDisabledApps.update([&](QMap<QString, bool>& switches) {
        for (const QString& app : apps) {
            // Active applications missing from the stored map are set to false, so each of them
            // has an entry after a successful load.
            switches[app] = map.value(app, false).toBool();
        }
    });
}

void NewPreferencesVM::saveCheckedState()
{
    print("Saving state of active apps");
    QVariantMap map;
    const QMap<QString, bool>& switches = shortcutDisabledApps.get();
    for (auto it = switches.cbegin(); it != switches.cend(); ++it) {
        // Inserting a bool makes a variant of type Bool, which is exactly what loadCheckedState
        // demands; storing numbers or text here would make it reject the map.
        map.insert(it.key(), it.value());
    }
    m_services.defaults.setValue(appSwitchesKey, map);
}

} // namespace corvane

#include "moc_NewPreferencesVM.cpp"
