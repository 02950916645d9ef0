/*
 * Tests the preferences view model as a whole: its defaults, read rules and saves, the calls it
 * makes to the shell and the usage events it reports. A typical test writes raw values into the
 * fixture's settings store, builds a view model, acts on it, then looks at the store, the
 * published values and the fixture's recorders. A view model does not notice another one's saves,
 * so a saved value is often checked by building a fresh one. The recorders keep their entries
 * across calls, so tests that count entries in a loop clear them first.
 */
#include "PrefsTestSupport.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/UsageLog.h"
#include "testing/AsyncTestSupport.h"
#include "vocabulary/ColorCode.h"

#include <QElapsedTimer>

namespace corvane::test {
namespace {

using async_test::awaitResult;

// An empty optional means that the event lacks the property, which a default-made value could not
// show. The lookup never inserts, unlike operator[] on a map that can be changed.
std::optional<UsageValue> property(const UsageProperties& properties, const QString& name)
{
    const auto found = properties.constFind(name);
    return found == properties.constEnd() ? std::nullopt : std::optional<UsageValue>(found.value());
}

class PreferencesStateTest : public PrefsFixture
{
protected:
    // The log installed here is state outside the fixture, and its second function captures this
    // to fill events. The first function answers true whatever a test stores in the settings.
    PreferencesStateTest()
    {
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.push_back({ name, properties });
            }));
    }
    // Taking the log out matters because its callback holds a pointer to this object. A destructor
    // body runs before the members are destroyed, so events still exists until the log has been
    // replaced.
    ~PreferencesStateTest() override { installUsageLog(nullptr); }

    // Name and properties of each reported event, in order of arrival; tests clear it before an
    // action whose events they count.
    std::vector<std::pair<QString, UsageProperties>> events;
};

TEST_F(PreferencesStateTest, FreshSettingsGiveTheirDefaultsAndStartUpLoadsTheGeneralPane)
{
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    EXPECT_TRUE(vm->privacyTrackingAllowed.get());
    EXPECT_TRUE(vm->smartSearchRankingEnabled.get());
    EXPECT_EQ(vm->colorCode.get(), 0);
    EXPECT_FALSE(vm->colorScheme.get());
    EXPECT_EQ(vm->viewHeight.get(), 640);
    EXPECT_EQ(vm->viewWidth.get(), 960);
    EXPECT_TRUE(vm->floaterSuperCommand.get());
    for (const Published<bool>* plain : { &vm->floaterIconEnabled, &vm->launchAtLogin, &vm->stayInDocker,
             &vm->brainStorage.canSaveInIcloud, &vm->canOpenCorvaneLogin }) {
        EXPECT_FALSE(plain->get()) << "a key never written reads as false";
    }
    EXPECT_EQ(vm->supportArray.size(), 4);
    EXPECT_FALSE(vm->useriCloudID);
    EXPECT_EQ(NewPreferencesVM::tabRows().at(2).title, QStringLiteral("AI Providers"));
    // The tag is not the row's position: the row at index 2 carries 9, so one cannot be derived
    // from the other.
    EXPECT_EQ(NewPreferencesVM::tabRows().at(2).tag, QStringLiteral("9"));
    EXPECT_TRUE(alerts.banners().isEmpty());
    EXPECT_TRUE(shell.errorWindows.empty());

    tovaloEdition = true;
    std::unique_ptr<NewPreferencesVM> tovalo = makeVM();
    ASSERT_EQ(tovalo->supportArray.size(), 3);
    EXPECT_EQ(tovalo->supportArray.last().title, QStringLiteral("Discord"));
}

// Two read rules: the consent switches count only a stored Boolean (else on); the older switches
// take the plain read, where "YES", numbers and the like count too and a missing key is off.
TEST_F(PreferencesStateTest, BothBooleanReadRulesApplyToTheirKeys)
{
    struct Case
    {
        QVariant stored;
        bool consent;
        bool plain;
    };
    // The rules part where the stored type is not Boolean: the text "no" leaves consent on but the
    // plain switch off, and the number 2 turns both on. Of these rows, just the stored false turns
    // consent off.
    const Case cases[] = {
        { QVariant(), true, false },
        { QVariant(false), false, false },
        { QVariant(true), true, true },
        { QVariant(QStringLiteral("no")), true, false },
        { QVariant(QStringLiteral("YES")), true, true },
        { QVariant(QStringLiteral("1")), true, true },
        { QVariant(QStringLiteral("0")), true, false },
        { QVariant(2), true, true },
        { QVariant(0.0), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            c.stored.toString().toStdString() + " of " + (c.stored.isValid() ? c.stored.typeName() : "nothing"));
        // The first two keys follow the consent rule and the last two the plain one; giving all
        // four the same value shows the difference side by side.
        for (const char* key :
            { "privacyTrackingAllowed", "smartSearchRankingEnabled", "lanuchAtLogin", "brainStorage" }) {
            if (c.stored.isValid()) {
                ASSERT_TRUE(defaults->setValue(QString::fromLatin1(key), c.stored));
            } else {
                defaults->remove(QString::fromLatin1(key));
            }
        }
        std::unique_ptr<NewPreferencesVM> vm = makeVM();
        EXPECT_EQ(vm->privacyTrackingAllowed.get(), c.consent);
        EXPECT_EQ(vm->smartSearchRankingEnabled.get(), c.consent);
        EXPECT_EQ(vm->launchAtLogin.get(), c.plain);
        EXPECT_EQ(vm->brainStorage.canSaveInIcloud.get(), c.plain);
    }
}

TEST_F(PreferencesStateTest, ASaveInOneInstanceIsReadByTheNextAndEveryTabAssignmentEndsASavableState)
{
    std::unique_ptr<NewPreferencesVM> first = makeVM();
    std::unique_ptr<NewPreferencesVM> second = makeVM();
    first->savePrivacyTrackingAllowed(false);
    first->saveColorCode(2);
    EXPECT_TRUE(second->privacyTrackingAllowed.get()) << "instances share nothing in memory";
    EXPECT_FALSE(makeVM()->privacyTrackingAllowed.get());
    EXPECT_EQ(makeVM()->colorScheme.get(), PreferencesColorScheme::dark);

    second->canSaveData.set(true);
    // Assigning the tab its present number still clears the flag, so the clearing must not depend
    // on a changed value.
    second->setTabCount(second->tabCount.get());
    EXPECT_FALSE(second->canSaveData.get());
}

TEST_F(PreferencesStateTest, GeneralRowsWriteTheirKeyAndTellTheirService)
{
    using Row = GeneralPreferncesLumenoEnum;
    struct Case
    {
        Row row;
        const char* key; // "" writes nothing
        const char* call; // "" for none
    };
    // The two rows without a key are the slider and the drop-down, for which update stores no
    // Boolean. The other rows write under their storage key and not their case name, for example
    // dockIcon under canStayInDocker.
    const Case cases[] = {
        { Row::lanuchAtLogin, "lanuchAtLogin", "loginItem" },
        { Row::dockIcon, "canStayInDocker", "" },
        { Row::floaterIcon, "floaterStatus", "track" },
        { Row::browserURLReading, "browserURLReadingEnabled", "" },
        { Row::canOpenCorvaneLogin, "canOpenCorvaneLogin", "" },
        { Row::diffViewerIcon, "", "" },
        { Row::audioLanguage, "", "" },
        { Row::showRawData, "showRawData", "" },
        { Row::Modern, "Modern", "statusMenu" },
        { Row::agenticModeByDefault, "agenticModeByDefault", "" },
        { Row::showSourceButtonInChat, "showSourceButtonInChat", "" },
        { Row::enableNotifications, "zariDeruzNotificationsEnabled", "notifications" },
    };
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    for (const Case& c : cases) {
        SCOPED_TRACE(generalRowKey(c.row).toStdString());
        // For a row that stores nothing, comparing the whole key list also catches a write under
        // an unexpected key.
        const QStringList keysBefore = defaults->keys();
        shell.calls.clear();
        vm->update(true, c.row);
        // The first character of an empty C string is the terminator, so *c.call is false exactly
        // when no call is expected.
        EXPECT_EQ(shell.calls, *c.call ? QStringList { QString::fromLatin1(c.call) } : QStringList());
        if (std::string(c.key).empty()) {
            EXPECT_EQ(defaults->keys(), keysBefore);
            continue;
        }
        EXPECT_EQ(defaults->read<bool>(QString::fromLatin1(c.key)).valueOr(false), true);
    }
    EXPECT_TRUE(vm->floaterIconEnabled.get());
    vm->saveFloaterIcon(false);
    EXPECT_EQ(shell.calls.last(), QStringLiteral("untrack"));
    // Turning notifications off asks nothing.
    shell.calls.clear();
    vm->update(false, Row::enableNotifications);
    EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(PreferencesStateTest, ColourCodesPaneSizesAndLinks)
{
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    vm->saveColorCode(1);
    EXPECT_EQ(vm->colorScheme.get(), PreferencesColorScheme::light);
    // A code with no scheme of its own is stored unchanged, not corrected to 0; just the scheme
    // stays empty.
    vm->saveColorCode(3);
    EXPECT_EQ(readColorCode(*defaults), 3);
    EXPECT_EQ(vm->colorCode.get(), 3);
    EXPECT_FALSE(vm->colorScheme.get()) << "3 follows the desktop";

    struct Size
    {
        int tab;
        double width;
        double height;
    };
    // updateHeight takes its size from the tab set just before it. Tab 2 gives 1100 by 850, while
    // 9 and 10 share 960 by 400.
    for (const Size& size :
        { Size { 2, 1100, 850 }, Size { 1, 840, 650 }, Size { 9, 960, 400 }, Size { 10, 960, 400 } }) {
        SCOPED_TRACE(size.tab);
        vm->setTabCount(size.tab);
        vm->updateHeight();
        EXPECT_EQ(vm->viewWidth.get(), size.width);
        EXPECT_EQ(vm->viewHeight.get(), size.height);
    }

    for (const char* refused :
        { "javascript:alert(1)", "file:///etc/passwd", "mailto:someone@example.com", "https://", "" }) {
        vm->openUrl(QString::fromUtf8(refused), PreferencesButtonType::openUrl);
    }
    vm->openUrl(std::nullopt, PreferencesButtonType::openUrl);
    EXPECT_TRUE(urls.opened.empty());
    vm->openUrl(QStringLiteral("https://corvane.app/help"), PreferencesButtonType::openUrl);
    vm->openUrl(QStringLiteral("mailto:support@corvane.app"), PreferencesButtonType::openUrl);
    EXPECT_EQ(urls.opened.size(), 2u);
    vm->openUrl(QStringLiteral("https://corvane.app"), PreferencesButtonType::openDoc);
    EXPECT_EQ(urls.opened.size(), 2u) << "other kinds open nothing";
    vm->openUrl(std::nullopt, PreferencesButtonType::openOnboarding);
    vm->openUrl(std::nullopt, PreferencesButtonType::openOnboarding, 2);
    // An onboarding call without a page is recorded as -1, which keeps it apart from a call with a
    // page number.
    EXPECT_EQ(shell.onboarding, (std::vector<int> { -1, 2 }));
}

TEST_F(PreferencesStateTest, SmartRedactionMovesThroughTheSensitivityLevel)
{
    struct Case
    {
        const char* name;
        DataSensitivityLevel level;
        bool explicitChoice;
        bool value;
        DataSensitivityLevel after;
        bool redaction;
    };
    // Switching on at general raises the level to professional, and switching off at professional
    // lowers it to general, so the level and redaction keep agreeing. Where the level already fits
    // the new value, as with on at highly confidential or off at general, it stays.
    const Case cases[] = {
        { "on at highly confidential keeps it", DataSensitivityLevel::highlyConfidential, true, true,
            DataSensitivityLevel::highlyConfidential, true },
        { "on at general moves to professional", DataSensitivityLevel::general, true, true,
            DataSensitivityLevel::professional, true },
        { "off at an explicit general only switches", DataSensitivityLevel::general, true, false,
            DataSensitivityLevel::general, false },
        { "off at professional moves to general", DataSensitivityLevel::professional, false, false,
            DataSensitivityLevel::general, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->setValue(DataSensitivityStore::levelKey, rawValue(c.level));
        defaults->setValue(DataSensitivityStore::explicitKey, c.explicitChoice);
        // The separate redaction switch starts in step with the level, off at general and on
        // otherwise. It is set before the view model is built, so that the object starts from a
        // consistent state.
        redaction.setEnabled(c.level != DataSensitivityLevel::general);
        std::unique_ptr<NewPreferencesVM> vm = makeVM();
        events.clear();
        vm->saveSmartRedaction(c.value);
        EXPECT_EQ(defaults->stringValue(DataSensitivityStore::levelKey), rawValue(c.after));
        EXPECT_EQ(vm->smartRedactionEnabled.get(), c.redaction);
        EXPECT_EQ(redaction.readEnabled(), c.redaction);
        // The event is looked up by name, so the check does not depend on its place among others
        // from the same save.
        const auto toggled = std::find_if(events.begin(), events.end(),
            [](const auto& event) { return event.first == u"Settings.SmartRedaction.Toggled"; });
        ASSERT_NE(toggled, events.end());
        EXPECT_EQ(property(toggled->second, QStringLiteral("enabled")), UsageValue(c.value));
    }
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    vm->saveDataSensitivityLevel(DataSensitivityLevel::highlyConfidential);
    EXPECT_TRUE(vm->smartRedactionEnabled.get());
    EXPECT_EQ(events.back().first, QStringLiteral("Settings.DataSensitivity.Changed"));
    EXPECT_EQ(property(events.back().second, QStringLiteral("info")), UsageValue(QStringLiteral("highlyConfidential")));
}

// A second call starts the time again: the first call's shorter time no longer hides the mark.
TEST_F(PreferencesStateTest, ASecondCheckmarkRestartsItsTime)
{
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    vm->showCheckmarkFor(0);
    vm->showCheckmarkFor(60);
    QElapsedTimer elapsed;
    elapsed.start();
    // Runs the event loop for longer than the first call's zero wait. Were that timer still
    // active, it would have cleared the mark by now.
    while (elapsed.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(vm->saved.get());
    vm->showCheckmarkFor(0);
    EXPECT_TRUE(vm->saved.get()) << "shown until the event loop runs the reset";
    EXPECT_TRUE(processUntil([&] { return !vm->saved.get(); }));
}

TEST_F(PreferencesStateTest, ModelChoicesAreReadFreshAndKeysAreHandedOnWhole)
{
    std::unique_ptr<NewPreferencesVM> first = makeVM();
    const ModelPreference none = first->getEngine(QStringLiteral("accuracyRewrite"));
    EXPECT_TRUE(none.provider.isEmpty() && none.model.isEmpty()) << "an empty choice, not the default";
    first->saveEngineForFeature(
        QStringLiteral("accuracyTranslate"), QStringLiteral("OpenAI"), QStringLiteral("gpt-4o"));
    const ModelPreference read = makeVM()->getEngine(QStringLiteral("accuracyTranslate"));
    EXPECT_EQ(read.provider, QStringLiteral("OpenAI"));
    EXPECT_EQ(read.model, QStringLiteral("gpt-4o"));
    EXPECT_EQ(shell.calls.count(QStringLiteral("profile")), 1);

    first->resetAllModelsToDefault();
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        SCOPED_TRACE(feature.toStdString());
        EXPECT_FALSE(first->getEngine(feature).model.isEmpty());
    }
    // The reset must overwrite the earlier choice and not just fill the features that had none.
    EXPECT_NE(first->getEngine(QStringLiteral("accuracyTranslate")).model, QStringLiteral("gpt-4o"));

    EXPECT_TRUE(awaitResult(first->setAPIKey(std::nullopt, QStringLiteral("sk-one"), AIProviderEnum::openAI)));
    // An empty text and one of blanks are both refused with false, and the key saved before them
    // stays.
    for (const char* partial : { "", "   " }) {
        EXPECT_FALSE(awaitResult(first->setAPIKey(std::nullopt, QString::fromUtf8(partial), AIProviderEnum::openAI)));
    }
    const std::optional<ProviderMeta> stored = awaitResult(first->getAPIKey());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->apiKey, QStringLiteral("sk-one")) << "an empty field never replaces a key";
    EXPECT_TRUE(stored->chatURL.isEmpty());
}

TEST_F(PreferencesStateTest, PerApplicationSwitchesAreWrittenFirstHereAndReadBack)
{
    shell.apps = { QStringLiteral("org.gnome.gedit"), QStringLiteral("firefox") };
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    // The change is a toggle: an application without an entry becomes true here, and the same call
    // in the next view model turns it to false.
    vm->changeShortcutDisabledApps(QStringLiteral("org.gnome.gedit"));
    EXPECT_EQ(
        defaults->dictionaryValue(QStringLiteral("shortcutDisabledApps")).value(QStringLiteral("org.gnome.gedit")),
        QVariant(true));
    std::unique_ptr<NewPreferencesVM> next = makeVM();
    EXPECT_TRUE(next->shortcutDisabledApps.get().value(QStringLiteral("org.gnome.gedit")));
    // The default is true, so a result of false proves that an entry exists and holds false. A
    // default of false would also pass for a missing application.
    EXPECT_FALSE(next->shortcutDisabledApps.get().value(QStringLiteral("firefox"), true));
    next->changeShortcutDisabledApps(QStringLiteral("org.gnome.gedit"));
    EXPECT_FALSE(makeVM()->shortcutDisabledApps.get().value(QStringLiteral("org.gnome.gedit"), true));

    defaults->setValue(
        QStringLiteral("shortcutDisabledApps"), QVariantMap { { QStringLiteral("firefox"), QStringLiteral("yes") } });
    EXPECT_TRUE(makeVM()->shortcutDisabledApps.get().isEmpty()) << "a dictionary of other values changes nothing";
}

TEST_F(PreferencesStateTest, BrainUpdateReportsTellTheUserAndKeepDetailsOutOfEvents)
{
    // The error text splits at "||" into a short part and details. Without the separator there is
    // a notification, but no error window and no event.
    struct Case
    {
        const char* name;
        QString error;
        std::optional<QString> shown; // none: no error window
    };
    // A recognised error replaces the raw details with a fixed text. Details that match nothing
    // are shown to the user behind the short part, as in "Failed Details:weird thing in
    // secret.docx", file name included.
    const Case cases[] = {
        { "no details", QStringLiteral("It failed"), std::nullopt },
        { "rate limit", QStringLiteral("Failed||HTTP 429 Too Many Requests for report.pdf"),
            QStringLiteral("You have exceeded your request limit; please try again later.") },
        { "the later row wins", QStringLiteral("Failed||Stream has ended unexpectedly near $.input in secret.docx"),
            QStringLiteral(
                "Something went wrong with the input data. Please contact the creator with details. Visit the "
                "Support tab under Preferences.") },
        { "unknown", QStringLiteral("Failed||weird thing in secret.docx"),
            QStringLiteral("Failed Details:weird thing in secret.docx") },
    };
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.errorWindows.clear();
        events.clear();
        vm->updateSize(0, c.error, QStringLiteral("Corvane-Embedding"));
        EXPECT_EQ(notifications.shown().last().title, QStringLiteral("Error updating brain"));
        EXPECT_EQ(vm->brainIndexProgress.get(), 1.0);
        if (!c.shown) {
            EXPECT_TRUE(shell.errorWindows.empty());
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(shell.errorWindows.size(), 1u);
        EXPECT_EQ(shell.errorWindows[0].title, QStringLiteral("Brain update failed"));
        EXPECT_EQ(shell.errorWindows[0].message, *c.shown);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, QStringLiteral("Index Error"));
        // Iterating the properties gives their values. A file name may appear in the window the
        // user sees, but not in what is reported.
        for (const UsageValue& value : events[0].second) {
            EXPECT_FALSE(value.toString().contains(QStringLiteral("secret"))) << value.toString().toStdString();
            EXPECT_FALSE(value.toString().contains(QStringLiteral("report.pdf")));
        }
    }

    // brainId and objectId are two identities: the brain is loaded by the first, and fetched and
    // reported as shared by the second.
    BrainItemNew brain;
    brain.brainId = QUuid::createUuid();
    brain.name = QStringLiteral("Research");
    brain.iSharedWithOthers = true;
    store.viewContext().insert(brain);
    ASSERT_TRUE(store.viewContext().save());
    vm->loadBrainItem(*brain.brainId);
    ASSERT_TRUE(vm->selectedBrain.get());
    // An empty error text means success: the size is saved, and because the brain is shared, its
    // object id goes to the shell.
    vm->updateSize(4096, QString());
    EXPECT_EQ(notifications.shown().last().body,
        QStringLiteral("Your duzev arizi Research is updated. You can check the brain for the status."));
    EXPECT_EQ(store.viewContext().fetchObject<BrainItemNew>(brain.objectId)->value().size, 4096) << "the size is saved";
    EXPECT_EQ(shell.shared, std::vector<QUuid> { brain.objectId });
    vm->updateAutoLogs(QStringLiteral("synced"));
    EXPECT_EQ(store.viewContext().fetchObject<BrainItemNew>(brain.objectId)->value().autoSyncLogs,
        QStringList { QStringLiteral("synced") })
        << "a brain without a log gets one, saved";

    vm->removeCheckStatus(false, QStringLiteral("Could not remove secret.docx"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QStringLiteral("Brain.Remove.File.Failed"));
    for (const UsageValue& value : events.back().second) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("secret")));
    }
    EXPECT_EQ(shell.errorWindows.back().title, QStringLiteral("File not removed"));
}

TEST_F(PreferencesStateTest, ProgressFollowsItsBrainUntilTheRunOrTheObjectEnds)
{
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    vm->readProgressUpdates(QStringLiteral("brain-1"));
    Q_EMIT progress.progressed(QStringLiteral("brain-2"), 0.5);
    EXPECT_EQ(vm->brainIndexProgress.get(), 0.0);
    Q_EMIT progress.progressed(QStringLiteral("brain-1"), 0.42);
    EXPECT_DOUBLE_EQ(vm->brainIndexProgress.get(), 0.42);
    // A failed run ends the following and leaves the value at 0.42, whereas the successful one
    // further down sets it to 1.0.
    Q_EMIT progress.finished(QStringLiteral("brain-1"), false);
    Q_EMIT progress.progressed(QStringLiteral("brain-1"), 0.9);
    EXPECT_DOUBLE_EQ(vm->brainIndexProgress.get(), 0.42) << "a failed run stops the following";

    vm->readProgressUpdates(QStringLiteral("brain-1"));
    Q_EMIT progress.finished(QStringLiteral("brain-1"), true);
    EXPECT_EQ(vm->brainIndexProgress.get(), 1.0);
    vm->readProgressUpdates(QStringLiteral("brain-1"));
    // The object is destroyed while it is still following. The emission after it has no
    // expectation of its own: the test passes if the connection went away with the object, so that
    // no freed memory is used.
    vm.reset();
    Q_EMIT progress.progressed(QStringLiteral("brain-1"), 0.3);
}

} // namespace
} // namespace corvane::test
