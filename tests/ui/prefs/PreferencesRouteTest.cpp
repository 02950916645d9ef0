// The preferences route and its general panes, offscreen over the preferences state, temporary
// stores, recording doubles and a scripted server on 127.0.0.1 for every download.
// Screenshots: "artifacts/preferences-<pane>-{light,dark}.png" for each of the twelve panes.
#include "ui/prefs/PreferencesRoute.h"
#include "audio/SpeechModelCatalogue.h"
#include "desktop/ShortcutNames.h"
#include "foundation/HttpClient.h"
#include "foundation/UsageLog.h"
#include "platform/InMemoryClipboard.h"
#include "prefs/PrefsTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/QuietSecrets.h"
#include "testing/ScriptedServer.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/AppearancePane.h"
#include "ui/prefs/GeneralPanes.h"
#include "ui/prefs/OfflineAIPane.h"
#include "ui/prefs/PreferenceLumenoIOSView.h"
#include "ui/prefs/PrivacyPane.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/prefs/ShortcutsPane.h"
#include "ui/prefs/SupportPane.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/ViewChecks.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace corvane::ui {
namespace {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;

// A property that is not there reads as an empty string, so comparing it with a non-empty text
// fails instead of crashing.
QString property(const UsageProperties& properties, const QString& name)
{
    const auto found = properties.constFind(name);
    return found == properties.constEnd() ? QString() : found->toString();
}

// Encodes a plain 40 by 40 picture in memory, so the scripted server can send a real PNG without a
// file on disk.
QByteArray pngBytes(QColor color)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// What the main window owns for the route: its selection and background style.
class RouteHost : public ObservableObject
{
public:
    Published<PreferenceLeftSideType> selection { this, PreferenceLeftSideType::general };
    Published<QString> themeStyle { this, u"Solid"_s };
};

// Builds the whole route over the stores and doubles of the base fixture, with a local server
// behind its downloads. Tests pick a pane through the host's selection, click in it and then check
// the stores, the recorded usage events, the opened links or the calls made to the shell. The
// services are put together anew for each route, so conditions such as an installed engine are set
// first and a new route is made afterwards.
class PreferencesRouteTest : public test::PrefsFixture
{
protected:
    // The scripted answers are in place before a test can make a route, because panes start their
    // downloads as they open. The speech catalogue takes its address from the server, which is
    // possible here because the server is declared before it and so is constructed first.
    PreferencesRouteTest()
        : speech(*defaults, dir.filePath(u"AudioModels"_s), server.url(u"/models/"_s), nullptr)
    {
        // Three videos in a fixed order: the first title is long enough to need shortening, the
        // other two fit as they are.
        server.on("GET", u"/YoutubeVideoLinks.json"_s,
            test::ScriptedResponse::json(R"([{"id":"1","title":"Getting started with a rather long title that wraps )"
                                         R"(over more than two lines of the narrow column","urlforvideo":"one"},)"
                                         R"({"id":"2","title":"Brains","urlforvideo":"two"},)"
                                         R"({"id":"3","title":"Snippets","urlforvideo":"three"}])"));
        test::ScriptedResponse picture;
        picture.body = pngBytes(QColor(0x6E, 0x6C, 0xA8));
        picture.headers = { { "Content-Type", "image/png" } };
        // Only video "one" has a thumbnail on the server. Cards "two" and "three" have no scripted
        // picture, which the support test uses to check the placeholder.
        server.on("GET", u"/vi/one/maxresdefault.jpg"_s, picture);
        server.on("GET", u"/qr.png"_s, picture);
        // The log is installed for the whole process, and its callback holds a pointer to this
        // fixture. The destructor therefore has to remove it before the list of events goes away.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.push_back({ name, properties });
            }));
    }
    ~PreferencesRouteTest() override
    {
        // The provider panes read saved connections through the keychain; those reads end first.
        test::waitForQuietSecrets(secrets);
        // From here on nothing can call back into this fixture. The members, including the event
        // list the callback appends to, are destroyed after this body has run.
        installUsageLog(nullptr);
        QApplication::setPalette(palette);
    }

    // Reads engineInstalled and qrPath at the moment of the call. Changing either of them affects
    // the next route made and not the services already handed to an existing one.
    PreferencesRouteServices routeServices()
    {
        return PreferencesRouteServices { services(), http, clipboard, speech, DeviceInfo(device()), engineInstalled,
            server.url(u"/YoutubeVideoLinks.json"_s), server.baseUrl(), server.url(qrPath) };
    }

    // Fixed facts replace those of the real machine, so the offline pane shows the same values
    // everywhere: 16777216 kB divided by 1024 twice is the 16.0 GB expected there. The returned
    // function captures nothing and does not depend on the fixture staying alive.
    DeviceInfo::Source device() const
    {
        return [] {
            DeviceFacts facts;
            facts.architecture = u"x86_64"_s;
            facts.cpuInfo = u"model name\t: Test CPU 9000\nflags\t\t: avx2\n"_s;
            facts.memInfo = u"MemTotal:       16777216 kB\n"_s;
            return facts;
        };
    }

    // The fixed size keeps the screenshots comparable. The route is bound to the shared host and
    // opens on the pane the host has selected at that time; a second route made in the same test
    // is bound to the same host.
    std::unique_ptr<PreferenceLumenoView> makeRoute()
    {
        auto route = std::make_unique<PreferenceLumenoView>(
            routeServices(), PreferencesRouteHost { host.selection, host.themeStyle, QPointer<QObject>(&host), {} });
        route->resize(1180, 780);
        route->show();
        QCoreApplication::processEvents();
        return route;
    }

    // Selects the pane through the host, as another screen would, and returns it as the expected
    // type. If a different pane is showing, the expectation fails and the result is null, so a
    // caller that goes on without its own ASSERT would dereference null.
    template<typename Pane> Pane* open(PreferenceLumenoView& route, PreferenceLeftSideType pane)
    {
        host.selection.set(pane);
        QCoreApplication::processEvents();
        auto* shown = qobject_cast<Pane*>(route.pane());
        EXPECT_NE(shown, nullptr) << title(pane).toStdString();
        return shown;
    }

    // Keeps the order of recording and keeps duplicates, so callers can count how often an event
    // was sent.
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& [name, properties] : events) {
            names << name;
        }
        return names;
    }

    // Static, so it can be passed as a plain function to the helper that takes both screenshots.
    static void applyLook(bool dark)
    {
        applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), dark);
    }

    test::ScriptedServer server;
    HttpClient http;
    InMemoryClipboard clipboard;
    SpeechModelCatalogue speech;
    bool engineInstalled = false;
    // Set this before making a route: the address of the code is fixed when the services are put
    // together.
    QString qrPath = u"/qr.png"_s;
    RouteHost host;
    std::vector<std::pair<QString, UsageProperties>> events;
    // Saved while the fixture is constructed, before a test can apply a look, and put back by the
    // destructor.
    QPalette palette = QApplication::palette();
};

TEST_F(PreferencesRouteTest, TheListShowsTwelvePanesAndTheHostsSelectionPicksThePane)
{
    auto route = makeRoute();
    QStringList titles;
    for (PreferenceLeftRow* row : route->paneList()->rows()) {
        titles << row->text();
    }
    EXPECT_EQ(titles,
        (QStringList { u"General"_s, u"Privacy"_s, u"Offline AI"_s, u"Appearance"_s, u"AI Providers"_s,
            u"Model Settings"_s, u"Tone"_s, u"Shortcuts"_s, u"Snippets"_s, u"Audio"_s, u"Support"_s, u"iOS"_s }));
    EXPECT_NE(qobject_cast<PreferenceLumenoGeneralView*>(route->pane()), nullptr);

    PreferenceLeftRow* privacy = route->paneList()->row(PreferenceLeftSideType::privacy);
    // A click on a row does not switch the pane by itself alone: the new selection must also
    // arrive in the host, since that is the value other screens read and set.
    QTest::mouseClick(privacy, Qt::LeftButton);
    EXPECT_EQ(host.selection.get(), PreferenceLeftSideType::privacy);
    EXPECT_NE(qobject_cast<PreferenceLumenoPrivacyView*>(route->pane()), nullptr);
    EXPECT_TRUE(privacy->isSelected());
    EXPECT_EQ(privacy->textColor(), AssetColor::activeTextLumeno().current());
    EXPECT_FALSE(route->paneList()->row(PreferenceLeftSideType::general)->isSelected());

    // Another screen opens a pane by setting the host's selection.
    host.selection.set(PreferenceLeftSideType::audio);
    QCoreApplication::processEvents();
    ASSERT_NE(qobject_cast<PreferenceLumenoAudioView*>(route->pane()), nullptr);
    // The tutorial list exists only beside the support pane. The right column itself keeps a width
    // of 198 here without it.
    EXPECT_EQ(route->videoList(), nullptr);
    EXPECT_EQ(route->rightColumn()->width(), 198);

    // The same selection again keeps the pane (and whatever the user was doing in it).
    QWidget* audio = route->pane();
    host.selection.set(PreferenceLeftSideType::audio);
    // Compares the pointers, since a pane rebuilt with the same type would look alike yet lose its
    // state.
    EXPECT_EQ(route->pane(), audio);
}

TEST_F(PreferencesRouteTest, SupportShowsTheTutorialColumnWhichGoesWithIt)
{
    auto route = makeRoute();
    open<PreferenceLumenoSupportView>(*route, PreferenceLeftSideType::support);
    YouTubeWebViewList* videos = route->videoList();
    ASSERT_NE(videos, nullptr);
    // The list comes from the server, so the cards appear some time after the pane has opened.
    ASSERT_TRUE(processEventsUntil([&] { return videos->cards().size() == 3; }));
    QStringList ids;
    for (YouTubeThumbnailCard* card : videos->cards()) {
        ids << card->video().urlforvideo;
    }
    EXPECT_EQ(ids, (QStringList { u"one"_s, u"two"_s, u"three"_s }));
    YouTubeThumbnailCard* first = videos->cards().first();
    ASSERT_TRUE(processEventsUntil([&] { return first->imageLoaded(); }));
    EXPECT_FALSE(videos->cards()[1]->imageLoaded()) << "a thumbnail the server lacks keeps its placeholder";
    // One line break means two lines, and the ellipsis at the end shows that the rest of the title
    // was cut. "Brains" fits and must come back unchanged.
    EXPECT_EQ(first->shownTitle().count(u'\n'), 1) << "a long title takes two lines";
    EXPECT_TRUE(first->shownTitle().endsWith(u"…"_s));
    EXPECT_EQ(videos->cards()[1]->shownTitle(), u"Brains");

    QTest::mouseClick(videos->cards()[1], Qt::LeftButton);
    // The link carries the urlforvideo value of the card, here "two", while the usage event
    // carries the title, "Brains".
    ASSERT_FALSE(urls.opened.empty());
    EXPECT_EQ(urls.opened.back(), QUrl(u"https://www.youtube.com/watch?v=two"_s));
    EXPECT_EQ(events.back().first, u"SupportTab Youtube Video");
    EXPECT_EQ(property(events.back().second, u"info"_s), u"Brains");

    host.selection.set(PreferenceLeftSideType::general);
    QCoreApplication::processEvents();
    EXPECT_EQ(route->videoList(), nullptr);
    EXPECT_EQ(route->rightColumn()->width(), 198);
}

TEST_F(PreferencesRouteTest, EveryPaneOpensWithoutWritingASettingAndIsShotInBothLooks)
{
    auto route = makeRoute();
    // Watches the store for the whole loop and is emptied before each pane, so a write is blamed
    // on the pane that made it.
    QSignalSpy writes(defaults.get(), &KeyValueStore::changed);
    for (PreferenceLeftSideType pane : allPreferencePanes()) {
        SCOPED_TRACE(title(pane).toStdString());
        writes.clear();
        host.selection.set(pane);
        QCoreApplication::processEvents();
        if (pane == PreferenceLeftSideType::support) {
            // Waits for the cards so that they are in the screenshot. The result is not checked,
            // as the support test covers the download itself.
            processEventsUntil([&] { return route->videoList() && route->videoList()->cards().size() == 3; });
        }
        if (pane == PreferenceLeftSideType::iOS) {
            auto* mobile = qobject_cast<PreferenceLumenoIOSView*>(route->pane());
            ASSERT_NE(mobile, nullptr);
            // Any end state will do: the wait is there so that the shot does not catch the code
            // halfway through loading.
            processEventsUntil([&] { return mobile->qrState() != PreferenceLumenoIOSView::QrState::loading; });
        }
        // Collects the first argument of each change signal, so a failure names what was written
        // and not merely that something was.
        QStringList written;
        for (const QList<QVariant>& write : writes) {
            written << write.first().toString();
        }
        EXPECT_TRUE(written.isEmpty()) << written.join(u", "_s).toStdString();
        // The title becomes the file name in lower case with hyphens, so "Offline AI" gives
        // "preferences-offline-ai".
        const QString name = u"preferences-"_s + title(pane).toLower().replace(u' ', u'-');
        corvane::test::view_checks::bothLooks(route.get(), name, applyLook);
    }
}

TEST_F(PreferencesRouteTest, GeneralSwitchesWriteOnlyTheUsersChangeAndRunTheirFollowUps)
{
    using Row = GeneralPreferncesLumenoEnum;
    // Stored before the route is made, so the switch must come up checked from the store, and the
    // click in the first row of the table turns it off.
    defaults->setValue(u"lanuchAtLogin"_s, true);
    auto route = makeRoute();
    auto* general = open<PreferenceLumenoGeneralView>(*route, PreferenceLeftSideType::general);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->rows().size(), 10) << "the audio language has its own pane";
    EXPECT_EQ(general->row(Row::audioLanguage), nullptr);
    EXPECT_EQ(general->row(Row::dockIcon), nullptr) << "no dock here to keep an icon in";
    EXPECT_TRUE(general->row(Row::lanuchAtLogin)->toggle()->isChecked());
    struct Case
    {
        // The row to click, the key its switch writes and the exact list of shell calls that must
        // follow. An empty list means that the setting is stored and nothing else is triggered.
        Row row;
        const char16_t* key;
        QStringList followUps;
    };
    const Case cases[] = {
        { Row::lanuchAtLogin, u"lanuchAtLogin", { u"loginItem"_s } },
        { Row::floaterIcon, u"floaterStatus", { u"track"_s } },
        { Row::Modern, u"Modern", { u"statusMenu"_s } },
        { Row::showRawData, u"showRawData", {} },
        { Row::enableNotifications, u"zariDeruzNotificationsEnabled", { u"notifications"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        // Emptied before each click, because the comparison afterwards is with the complete list:
        // a call left from the row before would count as an extra follow-up.
        shell.calls.clear();
        ToggleSwitch* toggle = general->row(c.row)->toggle();
        const bool before = toggle->isChecked();
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ(defaults->read<bool>(QString::fromUtf16(c.key)).valueOr(before), !before);
        EXPECT_EQ(shell.calls, c.followUps);
    }
}

// The switch that thins out the status menu names the menu it thins out: the status item's, or,
// on a desktop without a status area, the main window's ☰ menu that holds the same entries.
TEST_F(PreferencesRouteTest, TheStatusMenuSwitchNamesTheMenuThisDesktopShows)
{
    for (const bool area : { true, false }) {
        SCOPED_TRACE(area ? "status area" : "none");
        // Set before the route is made, so each pass builds its labels for one kind of desktop.
        shell.statusArea = area;
        auto route = makeRoute();
        auto* general = open<PreferenceLumenoGeneralView>(*route, PreferenceLeftSideType::general);
        ASSERT_NE(general, nullptr);
        LumenoGeneralActionView* row = general->row(GeneralPreferncesLumenoEnum::Modern);
        ASSERT_NE(row, nullptr);
        QStringList words;
        // Gathers the text of all labels in the row, so the test does not depend on which of them
        // names the menu. Exactly one of the two wordings may appear in each pass.
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            words << label->text();
        }
        const QString shown = words.join(u" | ");
        EXPECT_EQ(shown.contains(u"from the Status Menu"), area) << shown.toStdString();
        EXPECT_EQ(shown.contains(u"☰"), !area) << shown.toStdString();
    }
}

TEST_F(PreferencesRouteTest, TheDiffSecondsFieldStoresWholeSecondsUpToTen)
{
    // 3.75 must read as 3: the fraction is dropped and not rounded, which would give 4.
    defaults->setValue(u"diffTimeout"_s, 3.75);
    auto route = makeRoute();
    auto* general = open<PreferenceLumenoGeneralView>(*route, PreferenceLeftSideType::general);
    QLineEdit* field = general->row(GeneralPreferncesLumenoEnum::diffViewerIcon)->secondsField();
    EXPECT_EQ(field->text(), u"3") << "the classic slider's number reads as whole seconds";
    struct Step
    {
        const char* typed;
        const char* shown;
        // No value means that the key is gone from the store, which the last two steps keep apart
        // from a stored 0.
        std::optional<qint64> stored;
    };
    // Typed a key at a time, as the user does: "11" stops at the first 1.
    const Step steps[]
        = { { "7a", "7", 7 }, { "11", "1", 1 }, { "010", "10", 10 }, { "", "", std::nullopt }, { "0", "0", 0 } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        field->selectAll();
        // Clears the field first, so each step is typed into an empty one. In the step with no
        // text this key press does all the work, since nothing is typed after it.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(step.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(step.shown));
        const ReadResult<qint64> stored = defaults->read<qint64>(u"diffTimeout"_s);
        EXPECT_EQ(stored.found() ? std::optional(stored.value) : std::nullopt, step.stored);
    }
}

TEST_F(PreferencesRouteTest, TheAudioPaneShowsTheStoredLanguageAndStoresAChoice)
{
    // A stored text that the picker does not show as a language: it displays Auto-detect but
    // leaves the stored text alone, as the check after closing the list proves.
    defaults->setValue(u"previousSelectedAudioLanguage"_s, u"english"_s);
    auto route = makeRoute();
    auto* audio = open<PreferenceLumenoAudioView>(*route, PreferenceLeftSideType::audio);
    LumenoLanguageActionView* picker = audio->languageRow()->languagePicker();
    EXPECT_EQ(picker->displayText(), u"Auto-detect");
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    ASSERT_TRUE(picker->isOpen());
    ASSERT_EQ(picker->list()->count(), 33);
    EXPECT_EQ(picker->list()->item(0)->text(), u"Auto-detect");
    picker->toggle();
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(defaults->stringValue(u"previousSelectedAudioLanguage"_s), u"english") << "closing chooses nothing";
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    // The list is asked for again after reopening and not kept from the first time, since closing
    // may have ended the earlier one.
    QListWidget* list = picker->list();
    const QList<QListWidgetItem*> ukrainian = list->findItems(u"Ukrainian"_s, Qt::MatchExactly);
    ASSERT_EQ(ukrainian.size(), 1);
    // A list widget receives its mouse events through its viewport, so the click goes there, in
    // the coordinates of the item's own rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(ukrainian.first()).center());
    EXPECT_EQ(defaults->stringValue(u"previousSelectedAudioLanguage"_s), u"Ukrainian");
    EXPECT_EQ(picker->displayText(), u"Ukrainian");
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(route->pane()->findChild<QWidget*>(u"engineNote"_s)) << "the note names the engine";
}

TEST_F(PreferencesRouteTest, AppearanceStoresTheThemeAndTheBackground)
{
    // 5 is not the code of any choice: the button falls back to "System", but the popup marks
    // nothing, so the user is not shown a choice that was never made.
    defaults->setValue(u"ColorCode"_s, qint64(5));
    auto route = makeRoute();
    auto* appearance = open<PreferenceLumenoAppearanceView>(*route, PreferenceLeftSideType::appearance);
    EXPECT_EQ(appearance->themeButton()->text(), u"System");
    QTest::mouseClick(appearance->themeButton(), Qt::LeftButton);
    LumenoApperancePopUpView* popup = appearance->themePopup();
    ASSERT_NE(popup, nullptr);
    for (QPushButton* choice : popup->choices()) {
        EXPECT_FALSE(choice->isChecked()) << "a code out of range marks no choice";
    }
    // The second choice stores code 2, and the button text must follow at once. The popup
    // disappears through the event loop, hence the wait further down.
    QTest::mouseClick(popup->choices()[1], Qt::LeftButton);
    EXPECT_EQ(defaults->intValue(u"ColorCode"_s), 2);
    EXPECT_EQ(appearance->themeButton()->text(), u"Dark");
    EXPECT_TRUE(processEventsUntil([&] { return !appearance->themePopup(); }));

    EXPECT_TRUE(appearance->backgroundButtons()[0]->isChecked());
    // Asks whether the note would show if the pane did, which leaves the state of the windows
    // above it out of the answer.
    EXPECT_FALSE(appearance->backgroundNote()->isVisibleTo(appearance));
    QTest::mouseClick(appearance->backgroundButtons()[1], Qt::LeftButton);
    EXPECT_EQ(host.themeStyle.get(), u"Transparent");
    EXPECT_EQ(defaults->stringValue(u"interfaceTheme"_s), u"Transparent");
    EXPECT_TRUE(appearance->backgroundNote()->isVisibleTo(appearance));
    // A style that neither button stands for, set from outside the pane, must leave both of them
    // unchecked instead of keeping the last one marked.
    host.themeStyle.set(u"Glass"_s);
    EXPECT_FALSE(appearance->backgroundButtons()[0]->isChecked());
    EXPECT_FALSE(appearance->backgroundButtons()[1]->isChecked());
}

TEST_F(PreferencesRouteTest, PrivacyFollowsALevelChosenElsewhereWithoutRecordingARedactionToggle)
{
    auto route = makeRoute();
    auto* privacy = open<PreferenceLumenoPrivacyView>(*route, PreferenceLeftSideType::privacy);
    // The state of a fresh installation: storage is off, while events, ranking and redaction are
    // on and the second card, Professional Work, is selected.
    EXPECT_FALSE(privacy->storageSwitch()->isChecked());
    EXPECT_TRUE(privacy->eventsSwitch()->isChecked());
    EXPECT_TRUE(privacy->rankingSwitch()->isChecked());
    EXPECT_TRUE(privacy->redactionSwitch()->isChecked());
    EXPECT_TRUE(privacy->cards()[1]->isSelected());
    EXPECT_EQ(privacy->statusLine()->text(), SensitivityCard::statusText(DataSensitivityLevel::professional));

    // The onboarding (another owner of the level) chooses General Work.
    DataSensitivityStore elsewhere(*defaults, synced, redaction);
    // Drops what was recorded while the pane opened, so the checks below see only events from the
    // level changes.
    events.clear();
    elsewhere.apply(DataSensitivityLevel::general, u"onboarding"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(privacy->cards()[0]->isSelected());
    EXPECT_FALSE(privacy->cards()[1]->isSelected());
    EXPECT_FALSE(privacy->redactionSwitch()->isChecked());
    // The redaction switch has moved to follow the level, and not because the user clicked it.
    // Recording a toggle here would report an action nobody took.
    EXPECT_FALSE(eventNames().contains(u"Settings.SmartRedaction.Toggled"_s));

    QTest::mouseClick(privacy->redactionSwitch(), Qt::LeftButton);
    EXPECT_TRUE(privacy->cards()[1]->isSelected()) << "turning redaction on picks Professional Work";
    EXPECT_TRUE(eventNames().contains(u"Settings.SmartRedaction.Toggled"_s));
    QTest::mouseClick(privacy->cards()[2], Qt::LeftButton);
    EXPECT_EQ(dataSensitivityLevelFromRaw(defaults->stringValue(DataSensitivityStore::levelKey)),
        DataSensitivityLevel::highlyConfidential);
    // Since the list was emptied the level has changed three times: to General Work from outside,
    // to Professional Work through the redaction switch and to the highest level by a card. An
    // event of this name may appear once among them.
    EXPECT_EQ(eventNames().count(u"Settings.DataSensitivity.Changed"_s), 1);

    QTest::mouseClick(privacy->eventsSwitch(), Qt::LeftButton);
    // The fallback is true, so a click that stored nothing would fail the check.
    EXPECT_FALSE(defaults->boolValue(u"privacyTrackingAllowed"_s, true));
}

TEST_F(PreferencesRouteTest, TheStorageSwitchMovesOnlyWhenTheStorageDoes)
{
    auto route = makeRoute();
    auto* privacy = open<PreferenceLumenoPrivacyView>(*route, PreferenceLeftSideType::privacy);
    // An empty brains folder: nothing to move, the new place is stored at once and a restart asked.
    QTest::mouseClick(privacy->storageSwitch(), Qt::LeftButton);
    EXPECT_TRUE(defaults->boolValue(u"brainStorage"_s));
    EXPECT_TRUE(privacy->storageSwitch()->isChecked());
    // The question about the restart is asked through the event loop, after the setting has
    // already been stored.
    ASSERT_TRUE(processEventsUntil([&] { return !alerts.questions().isEmpty(); }));
    EXPECT_EQ(alerts.questions().last().title, u"Restart Corvane to apply sync changes");

    // Brains there: the sheet asks first; Cancel keeps the stored place and the switch.
    ASSERT_TRUE(QDir().mkpath(cloudFolder() + u"/brain-one"_s));
    QTest::mouseClick(privacy->storageSwitch(), Qt::LeftButton);
    EXPECT_TRUE(privacy->storageSwitch()->isChecked()) << "the switch waits for the move";
    ASSERT_TRUE(processEventsUntil([&] { return privacy->migrationSheet() != nullptr; }));
    MigrationProcessView* sheet = privacy->migrationSheet();
    EXPECT_EQ(sheet->message(), u"We need to migrate all your brains to Local Storage");
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // Cancelling takes the sheet away later, through the event loop. The stored place and the
    // switch must then both be as they were before the second click.
    EXPECT_TRUE(processEventsUntil([&] { return privacy->migrationSheet() == nullptr; }));
    EXPECT_TRUE(defaults->boolValue(u"brainStorage"_s));
    EXPECT_TRUE(privacy->storageSwitch()->isChecked());
}

TEST_F(PreferencesRouteTest, AShortcutIsRecordedAndClearedAndTheMenuShortcutsRebuildTheMenu)
{
    auto route = makeRoute();
    auto* pane = open<HotkeyPreferncesCallerView>(*route, PreferenceLeftSideType::shortcuts);
    ASSERT_EQ(pane->labels().size(), 15);
    EXPECT_EQ(pane->labels().first(), u"Floater menu (Deprecated)");
    EXPECT_EQ(pane->labels()[7], u"Write blog");
    EXPECT_EQ(pane->unavailableNote(), nullptr);
    // Labels and recorders run in the same order, so index 7 is "Write blog" in both. Its default,
    // Ctrl+Shift+B, shows without anything having been recorded by the test.
    EXPECT_EQ(pane->recorders()[7]->field()->keySequence(),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B)))
        << "a fresh installation shows the defaults";

    const QKeyCombination chord(Qt::MetaModifier | Qt::AltModifier, Qt::Key_K);
    shell.calls.clear();
    // Calls the recorder directly with a finished chord, which leaves key handling to the next
    // test. This shortcut also appears in the status menu, so a change must rebuild that menu
    // once.
    pane->recorders()[1]->record(chord);
    EXPECT_EQ(shortcuts::superCmdShortcut.current(*defaults), chord);
    EXPECT_EQ(shell.calls, QStringList { u"statusMenu"_s });
    // Clearing is itself recorded: the shortcut has no chord but still counts as set by the user,
    // so a default cannot come back in its place.
    pane->recorders()[1]->record(std::nullopt);
    EXPECT_EQ(shortcuts::superCmdShortcut.current(*defaults), std::nullopt) << "a cleared shortcut stays off";
    EXPECT_TRUE(shortcuts::superCmdShortcut.isRecorded(*defaults));
    shell.calls.clear();
    pane->recorders()[4]->record(chord);
    EXPECT_EQ(shortcuts::hotKeySmart.current(*defaults), chord);
    // This recorder stores its chord too, but the status menu has no need to be rebuilt for it.
    EXPECT_TRUE(shell.calls.isEmpty());

    // Before a dot, the name is the fixture's member; in the lines above, before a double colon,
    // it is the namespace, because that lookup skips variables. The flag is set before the new
    // route is made, so its pane comes up with the note.
    shortcuts.isActive = false;
    auto waylandRoute = makeRoute();
    auto* wayland = open<HotkeyPreferncesCallerView>(*waylandRoute, PreferenceLeftSideType::shortcuts);
    EXPECT_NE(wayland->unavailableNote(), nullptr);
}

// Keys pressed in a recorder, as the user records them: the chord typed is the one stored and shown
// again, and a modifier pressed on its own leaves the stored shortcut as it was.
TEST_F(PreferencesRouteTest, AChordTypedIntoARecorderIsStoredAsTyped)
{
    auto route = makeRoute();
    auto* pane = open<HotkeyPreferncesCallerView>(*route, PreferenceLeftSideType::shortcuts);
    ASSERT_EQ(pane->labels()[5], u"Fix grammar");
    QKeySequenceEdit* field = pane->recorders()[5]->field();
    pane->window()->show();
    field->setFocus(Qt::MouseFocusReason);
    const QKeyCombination typed(Qt::ControlModifier | Qt::AltModifier, Qt::Key_G);

    QTest::keyPress(field, Qt::Key_Control);
    QTest::keyRelease(field, Qt::Key_Control);
    // QKeySequenceEdit ends a recording about a second after the last key. Waiting 1200 ms goes
    // past that point, so a lone Ctrl that was going to clear the shortcut would have done it by
    // now.
    corvane::test::view_checks::letTheLoopRun(1200);
    EXPECT_NE(shortcuts::hotKeyGrammar.current(*defaults), std::nullopt) << "a lone Ctrl cleared the shortcut";

    // Sends the keys as a keyboard does: every key after Ctrl carries the modifiers held at that
    // moment, and they are released in reverse order. The chord to be stored is Ctrl+Alt+G.
    QTest::keyPress(field, Qt::Key_Control);
    QTest::keyPress(field, Qt::Key_Alt, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Control, Qt::ControlModifier);
    // The chord need not be stored at the key press itself, as the field may wait for further
    // keys, so the test lets events run until it arrives. The message uses a default value because
    // the shortcut may be empty when this fails.
    EXPECT_TRUE(processEventsUntil([&] { return shortcuts::hotKeyGrammar.current(*defaults) == typed; }))
        << QKeySequence(shortcuts::hotKeyGrammar.current(*defaults).value_or(QKeyCombination()))
               .toString()
               .toStdString();

    // A second route has fresh recorders, so the sequence they show can only come from the store.
    auto again = makeRoute();
    auto* reopened = open<HotkeyPreferncesCallerView>(*again, PreferenceLeftSideType::shortcuts);
    EXPECT_EQ(reopened->recorders()[5]->field()->keySequence(), QKeySequence(typed));
    // What the field's clear button does.
    reopened->recorders()[5]->field()->clear();
    EXPECT_EQ(shortcuts::hotKeyGrammar.current(*defaults), std::nullopt) << "the clear button clears the shortcut";
}

TEST_F(PreferencesRouteTest, SupportRowsCopyTheirValuesAndOpenTheirLinks)
{
    // Stored before the route is made, so the row for the anonymous id has this value to copy.
    defaults->setValue(u"anonymousId"_s, u"anon-42"_s);
    auto route = makeRoute();
    auto* support = open<PreferenceLumenoSupportView>(*route, PreferenceLeftSideType::support);
    // No cloud user id is known here: the pane has no row for one.
    ASSERT_EQ(support->rows().size(), 7);
    for (LumenoSupportActionView* row : support->rows()) {
        EXPECT_NE(row->row(), PermissionType::iCloudID);
    }
    LumenoSupportActionView* anonymous = support->rows()[1];
    events.clear();
    QTest::mouseClick(anonymous->chip(), Qt::LeftButton);
    EXPECT_EQ(clipboard.text(), u"anon-42");
    EXPECT_TRUE(anonymous->isClicked());
    // The clicked look of the chip is temporary: a running timer must be there to end it, and the
    // wait below sees it end.
    auto* reset = anonymous->findChild<QTimer*>();
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(reset->isActive());
    EXPECT_TRUE(events.empty()) << "a copy records nothing";
    ASSERT_TRUE(processEventsUntil([&] { return !anonymous->isClicked(); }));

    LumenoSupportActionView* mail = support->rows()[2];
    // Clicks the middle of the row itself, which opens the mail link for this row without its
    // button being hit on purpose.
    QTest::mouseClick(mail, Qt::LeftButton, {}, QPoint(mail->width() / 2, mail->height() / 2));
    ASSERT_EQ(urls.opened.size(), 1u);
    EXPECT_EQ(urls.opened.back(), QUrl(u"mailto:support@corvane.app?subject=Corvane%20Question"_s));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.back().first, u"SupportTab.OpenButtonClicked");
    EXPECT_EQ(property(events.back().second, u"info"_s), u"Email Support");
    // The row shows a button that writes the same e-mail.
    ASSERT_NE(mail->openButton(), nullptr);
    EXPECT_TRUE(mail->openButton()->isVisible());
    EXPECT_EQ(mail->openButton()->text(), u"Write E-mail"_s);
    QTest::mouseClick(mail->openButton(), Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 2u);
    EXPECT_EQ(urls.opened.back(), QUrl(u"mailto:support@corvane.app?subject=Corvane%20Question"_s));

    LumenoSupportActionView* community = support->rows()[3];
    // A click near the left edge of this row must open nothing, so the count stays at the two
    // mails from before. This is where the row differs from the mail row.
    QTest::mouseClick(community, Qt::LeftButton, {}, QPoint(20, community->height() / 2));
    EXPECT_EQ(urls.opened.size(), 2u) << "only its Open button opens the community";
    QTest::mouseClick(community->openButton(), Qt::LeftButton);
    EXPECT_EQ(urls.opened.back().scheme(), u"https");
}

TEST_F(PreferencesRouteTest, OfflineAIShowsTheLocalModelsOnlyWithAnEngineAndKeepsAnOddMinutesValue)
{
    // An explicit false in the synced store. Opening the pane without an engine must not turn it
    // on, and the fallback of true further down would reveal a key that had been removed.
    synced.setValue(u"isModelProviderSelected"_s, false);
    auto route = makeRoute();
    auto* without = open<PreferenceLumenoOfflineAIView>(*route, PreferenceLeftSideType::offLineAI);
    EXPECT_EQ(without->localModels(), nullptr);
    EXPECT_NE(without->unavailableCard(), nullptr);
    EXPECT_FALSE(synced.boolValue(u"isModelProviderSelected"_s, true)) << "a stored flag is left alone";

    // Only affects routes made from here on; the first one keeps its pane without local models.
    engineInstalled = true;
    defaults->setValue(u"CorvaneOfflineAIIdleUnloadMinutes"_s, qint64(45));
    auto withEngine = makeRoute();
    auto* pane = open<PreferenceLumenoOfflineAIView>(*withEngine, PreferenceLeftSideType::offLineAI);
    ASSERT_NE(pane->localModels(), nullptr);
    EXPECT_EQ(pane->compatibilityValues(), (QStringList { u"Test CPU 9000"_s, u"16.0 GB"_s, u"Compatible"_s }));
    EXPECT_TRUE(pane->unloadSwitch()->isChecked());
    // The stored 45 is shown as an entry of the picker and not replaced by a neighbouring choice,
    // so opening the pane does not change what the user had.
    EXPECT_EQ(pane->minutesPicker()->currentText(), u"45 min");
    EXPECT_EQ(pane->minutesPicker()->count(), 6);
    pane->minutesPicker()->setCurrentIndex(pane->minutesPicker()->findData(120));
    // QComboBox sends activated for a choice made by the user and not for a change of index in
    // code, so the test sends it after setting the index.
    Q_EMIT pane->minutesPicker()->activated(pane->minutesPicker()->currentIndex());
    EXPECT_EQ(defaults->read<qint64>(u"CorvaneOfflineAIIdleUnloadMinutes"_s).valueOr(0), 120);
    QTest::mouseClick(pane->unloadSwitch(), Qt::LeftButton);
    EXPECT_FALSE(defaults->boolValue(u"CorvaneOfflineAIIdleUnloadEnabled"_s, true));
    // The minutes mean nothing while unloading is off, so the picker goes out of sight together
    // with the switch.
    EXPECT_FALSE(pane->minutesPicker()->isVisibleTo(pane));
}

TEST_F(PreferencesRouteTest, TheMobilePaneShowsTheQrCodeOrAWayToTheStore)
{
    auto route = makeRoute();
    auto* mobile = open<PreferenceLumenoIOSView>(*route, PreferenceLeftSideType::iOS);
    ASSERT_TRUE(processEventsUntil([&] { return mobile->qrState() == PreferenceLumenoIOSView::QrState::loaded; }));
    EXPECT_EQ(mobile->stepTitles(),
        (QStringList { u"Scan QR Code"_s, u"Install the app"_s, u"Sign in"_s, u"Start using"_s }));
    // On this desktop the phone app keeps its own brains: the pane says so and promises no sign-in
    // that would join them.
    auto shownWords = [](QWidget* pane) {
        QStringList words;
        for (QLabel* label : pane->findChildren<QLabel*>()) {
            // Skips hidden and empty labels, so the checks are about the words a user can read in
            // the current state of the pane.
            if (label->isVisibleTo(pane) && !label->text().isEmpty()) {
                words << label->text();
            }
        }
        return words.join(u'\n');
    };
    const QString words = shownWords(mobile);
    EXPECT_TRUE(words.contains(u"It does not sync with Corvane on Linux"_s)) << words.toStdString();
    EXPECT_TRUE(words.contains(u"brains made on this computer stay on this computer"_s));
    EXPECT_FALSE(words.contains(u"Apple ID"_s)) << words.toStdString();

    // The download itself succeeds, but its body cannot be decoded as a picture. That has to end
    // in the failed state and not leave the pane loading.
    server.on("GET", u"/broken.png"_s, test::ScriptedResponse::json("not a picture"));
    qrPath = u"/broken.png"_s;
    auto broken = makeRoute();
    auto* failing = open<PreferenceLumenoIOSView>(*broken, PreferenceLeftSideType::iOS);
    ASSERT_TRUE(processEventsUntil([&] { return failing->qrState() == PreferenceLumenoIOSView::QrState::failed; }));
    EXPECT_TRUE(shownWords(failing).contains(u"The code could not be loaded. The app's page opens in the browser."_s))
        << shownWords(failing).toStdString();
    QTest::mouseClick(failing->appStoreButton(), Qt::LeftButton);
    ASSERT_FALSE(urls.opened.empty());
    EXPECT_EQ(urls.opened.back().host(), u"apps.apple.com");

    tovaloEdition = true;
    // Both earlier panes have finished their downloads by now, so a higher count afterwards can
    // only come from the pane opened next. The events are run once before comparing, to give a
    // request the chance to go out.
    const std::size_t asked = server.requests().size();
    auto tovalo = makeRoute();
    auto* store = open<PreferenceLumenoIOSView>(*tovalo, PreferenceLeftSideType::iOS);
    EXPECT_EQ(store->qrState(), PreferenceLumenoIOSView::QrState::none);
    EXPECT_TRUE(store->stepTitles().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), asked) << "the Tovalo edition downloads nothing";
}

TEST_F(PreferencesRouteTest, TheApplicationListSwitchesShortcutsOffPerApplication)
{
    shell.apps = { u"Terminal"_s, u"Firefox"_s };
    // The stored map says where shortcuts are off, while a checked box says they are on, so the
    // two are opposite. Firefox with true starts unchecked; Terminal has no entry and starts
    // checked.
    defaults->setValue(u"shortcutDisabledApps"_s, QVariantMap { { u"Firefox"_s, true } });
    auto vm = makeVM();
    vm->setTabCount(1);
    manageHotkeysPopUp popup(*vm);
    ASSERT_EQ(popup.boxes().size(), 2);
    EXPECT_TRUE(popup.boxes()[0]->isChecked());
    EXPECT_FALSE(popup.boxes()[1]->isChecked()) << "shortcuts are off while Firefox is in front";
    QTest::mouseClick(popup.boxes()[1], Qt::LeftButton);
    EXPECT_TRUE(popup.boxes()[1]->isChecked());
    QTest::mouseClick(popup.boxes()[0], Qt::LeftButton);
    // Switching Firefox back on leaves an entry with false instead of removing it, and switching
    // Terminal off adds one with true.
    EXPECT_EQ(defaults->dictionaryValue(u"shortcutDisabledApps"_s),
        (QVariantMap { { u"Firefox"_s, false }, { u"Terminal"_s, true } }));
}

TEST_F(PreferencesRouteTest, TheOptionListStoresAChoiceInItsRowsForm)
{
    QWidget anchor;
    anchor.show();
    struct Case
    {
        AppearancePreferencesLumenoEnum row;
        // A position in the list and not the stored value: option 0 of the theme row stores code
        // 2, while option 1 of the background row stores its name as text.
        int option;
        const char16_t* key;
        QVariant stored;
    };
    const Case cases[] = {
        { AppearancePreferencesLumenoEnum::interfaceTheme, 1, u"interfaceTheme", QVariant(u"Transparent"_s) },
        { AppearancePreferencesLumenoEnum::theme, 0, u"ColorCode", QVariant(qint64(2)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        auto* popup = new LumenoFontSizePopUpView(c.row, *defaults, &anchor);
        // Connected before the popup opens, so the count covers its whole life; a click must
        // report the choice exactly once.
        QSignalSpy chosen(popup, &LumenoFontSizePopUpView::chosen);
        popup->popUp();
        QTest::mouseClick(popup->options()[c.option], Qt::LeftButton);
        EXPECT_EQ(chosen.count(), 1);
        EXPECT_EQ(defaults->value(QString::fromUtf16(c.key)), c.stored);
    }
}

} // namespace
} // namespace corvane::ui
