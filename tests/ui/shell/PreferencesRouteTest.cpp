#include "program/Program.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "audio/SpeechModelCatalogue.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/LocalNotifications.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScreenReaderReads.h"
#include "testing/ScriptedServer.h"
#include "testing/SymbolChecks.h"
#include "testing/ViewChecks.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/kit/BannerOverlay.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/GeneralPanes.h"
#include "ui/prefs/ModelPickerPanel.h"
#include "ui/prefs/ModelSettingsPane.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/prefs/PrivacyPane.h"
#include "ui/prefs/SnippetsPane.h"
#include "ui/prefs/SupportPane.h"
#include "ui/prefs/TonesPane.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace corvane::ui {
namespace ui_shell_preferences_route_test {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;
namespace symbol_checks = corvane::test::symbol_checks;

PreferenceLumenoView* shownRoute()
{
    PreferenceLumenoView* route = nullptr;
    processEventsUntil([&] { return (route = program_over_home::findVisibleAnywhere<PreferenceLumenoView>()); });
    return route;
}

// The program as `main()` builds it: the sidebar's gear shows the preferences route with its twelve
// panes, whose rows write the settings the rest of the program reads; other parts open a pane by
// its title.
TEST(PreferencesRoute, TheMainWindowShowsThePreferencesAndItsPanesWriteTheSettings)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    server.on("GET", u"/YoutubeVideoLinks.json"_s,
        test::ScriptedResponse::json(R"([{"id":"1","title":"Getting started","urlforvideo":"one"}])"));
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    defaults.setValue(u"tutorialCatalogueURL"_s, server.url(u"/YoutubeVideoLinks.json"_s).toString());
    defaults.setValue(u"tutorialThumbnailHost"_s, server.baseUrl().toString());
    defaults.setValue(u"mobileQrCodeURL"_s, server.url(u"/qr.png"_s).toString());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);

    QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
    PreferenceLumenoView* route = shownRoute();
    ASSERT_NE(route, nullptr) << "the gear shows no preferences";
    EXPECT_EQ(route->paneList()->rows().size(), 12);
    // The Shortcuts row shows a keyboard, not the other system's command-key glyph.
    PreferenceLeftRow* shortcutsRow = route->paneList()->row(PreferenceLeftSideType::shortcuts);
    ASSERT_NE(shortcutsRow, nullptr);
    const QImage rowShot = shortcutsRow->grab().toImage();
    const QRect symbolArea(8, (shortcutsRow->height() - 16) / 2, 16, 16);
    EXPECT_TRUE(symbol_checks::showsSymbol(rowShot, symbolArea, u"keyboard"_s, shortcutsRow->textColor()));
    EXPECT_FALSE(symbol_checks::showsSymbol(rowShot, symbolArea, u"command"_s, shortcutsRow->textColor()));
    auto* general = qobject_cast<PreferenceLumenoGeneralView*>(route->pane());
    ASSERT_NE(general, nullptr);
    // A Linux desktop has no dock: the pane offers no dock icon switch.
    EXPECT_EQ(general->row(GeneralPreferncesLumenoEnum::dockIcon), nullptr);
    ToggleSwitch* raw = general->row(GeneralPreferncesLumenoEnum::showRawData)->toggle();
    // The launch writes the switch's first value; a click turns it over.
    const bool rawBefore = raw->isChecked();
    QTest::mouseClick(raw, Qt::LeftButton);
    EXPECT_EQ(defaults.read<bool>(u"showRawData"_s).valueOr(rawBefore), !rawBefore);

    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::privacy), Qt::LeftButton);
    EXPECT_EQ(main->model().selectedPreference.get(), PreferenceLeftSideType::privacy);
    auto* privacy = qobject_cast<PreferenceLumenoPrivacyView*>(route->pane());
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->eventsSwitch()->isChecked());
    QTest::mouseClick(privacy->eventsSwitch(), Qt::LeftButton);
    EXPECT_FALSE(defaults.read<bool>(u"privacyTrackingAllowed"_s).valueOr(true));
    // This computer has no cloud folder shared between devices: the storage switch says so in the
    // program's error window, in words true here, and leaves the brains where they are.
    const QString brains = shell.delegate().environment().brainPaths->getLocalDocsURLString();
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(brains) & others) << "the brains folder is the user's alone";
    ASSERT_TRUE(QDir().mkpath(brains + u"/Research"_s));
    ASSERT_FALSE(privacy->storageSwitch()->isChecked());
    QTest::mouseClick(privacy->storageSwitch(), Qt::LeftButton);
    QWidget* errorWindow = shell.shell().windows().window(u"errorWindow"_s);
    ASSERT_NE(errorWindow, nullptr);
    auto* error = errorWindow->findChild<ErrorView*>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleText(), u"No cloud folder"_s);
    EXPECT_EQ(error->messageText(),
        u"This computer has no cloud folder shared between your devices, so brain files stay in Corvane's folder "
        u"on this computer."_s);
    EXPECT_FALSE(privacy->storageSwitch()->isChecked());
    EXPECT_FALSE(defaults.boolValue(u"brainStorage"_s));
    EXPECT_TRUE(QFileInfo(brains + u"/Research"_s).isDir());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(errorWindow));
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(errorWindow, folder + u"/preferences-no-cloud-folder.png"_s);
    errorWindow->close();

    // Another part of the program opens a pane by setting the window's selection.
    main->model().selectedPreference.set(PreferenceLeftSideType::support);
    ASSERT_TRUE(processEventsUntil([&] { return route->videoList() && route->videoList()->cards().size() == 1; }));
    auto* support = qobject_cast<PreferenceLumenoSupportView*>(route->pane());
    ASSERT_NE(support, nullptr);
    // This computer has no cloud account: no empty cloud id row.
    QStringList supportTitles;
    for (LumenoSupportActionView* row : support->rows()) {
        supportTitles << title(row->row());
    }
    EXPECT_EQ(supportTitles,
        (QStringList { u"Version"_s, u"Anonymous Support ID"_s, u"Email Support"_s, u"Community"_s, u"Support Docs"_s,
            u"YouTube Tutorials"_s, u"Website"_s }));

    corvane::test::view_checks::checkedShot(route->window(), folder + u"/preferences-route.png"_s);

    // The audio model window of the other screens is the Audio pane of a preferences window.
    shell.shell().openers().openAudioModelWindow();
    ASSERT_TRUE(processEventsUntil([&] {
        auto* shown = program_over_home::findVisibleAnywhere<PreferenceLumenoView>();
        return shown && qobject_cast<PreferenceLumenoAudioView*>(shown->pane());
    }));
    // The launch's provider set-up reads keys in its last turns; it ends before the program goes.
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

using PreferencesRouteOverHome = program_over_home::ProgramOverHomeTest;

/// The program's window at `size` with its preferences shown from the sidebar's gear; no route when
/// the window or the preferences did not come.
struct OpenPreferences
{
    LumenoMainView* main = nullptr;
    PreferenceLumenoView* route = nullptr;
};

OpenPreferences openPreferences(Program& shell, QSize size)
{
    OpenPreferences opened;
    opened.main = main_window_launch::openPastRoleSheet(shell);
    if (!opened.main) {
        return opened;
    }
    opened.main->window()->resize(size);
    QTest::mouseClick(opened.main->sidebar()->settingsButton(), Qt::LeftButton);
    opened.route = shownRoute();
    return opened;
}

/// What of a pane lies past the right edge of the room the route gives it, and whether the route
/// had to scroll it sideways: a pane that fits shows every control and text whole.
QStringList sidewaysFaults(QWidget* pane)
{
    auto* scroll = qobject_cast<QScrollArea*>(pane->parentWidget() ? pane->parentWidget()->parentWidget() : nullptr);
    if (!scroll) {
        return { u"the pane scrolls nowhere"_s };
    }
    QStringList faults;
    if (scroll->horizontalScrollBar()->maximum() > 0) {
        faults << u"scrolls sideways by %1 px"_s.arg(scroll->horizontalScrollBar()->maximum());
    }
    const QRect room = scroll->viewport()->rect();
    for (QWidget* control : pane->findChildren<QWidget*>()) {
        if (!control->isVisible() || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control))) {
            continue;
        }
        const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        if (shown.right() > room.right()) {
            faults << control->objectName() + u" \""_s + control->property("text").toString().left(40) + u"\""_s;
        }
    }
    return faults;
}

// Every pane fits the main window of a laptop's screen beside the sidebar: no row runs past the
// pane's right edge, so each control and text shows whole without scrolling sideways.
TEST_F(PreferencesRouteOverHome, EveryPaneFitsBesideTheSidebarOfALaptopSizedWindow)
{
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->paneList()->rows().size(), 12);
    for (PreferenceLeftRow* row : route->paneList()->rows()) {
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return route->pane() && route->pane()->isVisible(); }));
        corvane::test::view_checks::letTheLoopRun(50);
        const QStringList faults = sidewaysFaults(route->pane());
        EXPECT_TRUE(faults.isEmpty()) << title(row->pane()).toStdString() << ": " << faults.join(u", "_s).toStdString();
    }

    // The speech models' bars take the room their buttons leave, up to their full width.
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::audio), Qt::LeftButton);
    PreferenceLumenoAudioView* audio = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (audio = qobject_cast<PreferenceLumenoAudioView*>(route->pane())); }));
    corvane::test::view_checks::letTheLoopRun(50);
    const QList<QPushButton*> buttons = audio->findChildren<QPushButton*>(u"action"_s);
    ASSERT_GE(buttons.size(), 2);
    for (QPushButton* button : buttons) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    for (QProgressBar* bar : audio->findChildren<QProgressBar*>(u"progress"_s)) {
        const QPushButton* button = bar->parentWidget()->findChild<QPushButton*>(u"action"_s);
        ASSERT_NE(button, nullptr);
        EXPECT_GE(bar->width(), std::min(500, button->geometry().left() - bar->geometry().left() - 40));
        EXPECT_LE(bar->width(), 500);
    }
    EXPECT_TRUE(corvane::test::view_checks::cutTexts(main->window()).isEmpty())
        << corvane::test::view_checks::cutTexts(main->window()).join(u"\n"_s).toStdString();
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main->window(), folder + u"/preferences-audio-pane.png"_s);
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// A language speech recognition here lacks is refused in the Audio pane the moment it is chosen,
// in the words a recording in it would meet; a language it has (or automatic) says nothing. The
// pane opened again says it too, from the stored choice.
TEST_F(PreferencesRouteOverHome, TheAudioPaneSaysAtOnceWhenTheChosenLanguageIsNotRecognised)
{
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    const auto openAudio = [&, route = route]() -> PreferenceLumenoAudioView* {
        QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::audio), Qt::LeftButton);
        PreferenceLumenoAudioView* audio = nullptr;
        EXPECT_TRUE(
            processEventsUntil([&] { return (audio = qobject_cast<PreferenceLumenoAudioView*>(route->pane())); }));
        return audio;
    };
    PreferenceLumenoAudioView* audio = openAudio();
    ASSERT_NE(audio, nullptr);
    LumenoLanguageActionView* picker = audio->languageRow()->languagePicker();
    ASSERT_NE(picker, nullptr);
    const auto chooseByClick = [&](const QString& name) {
        QTest::mouseClick(picker->button(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return picker->isOpen() && picker->list(); }));
        const QList<QListWidgetItem*> found = picker->list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        picker->list()->scrollToItem(found.front());
        QTest::mouseClick(
            picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->visualItemRect(found.front()).center());
        ASSERT_TRUE(processEventsUntil([&] { return !picker->isOpen(); }));
        corvane::test::view_checks::letTheLoopRun(30);
    };
    EXPECT_FALSE(audio->languageNote()->isVisible()) << audio->languageNote()->text().toStdString();

    // Where this computer runs the whisper models, the refusal names them as the way on.
    const QList<SpeechModelEntry>& speechModels = shell.delegate().environment().speechModels->models();
    const bool whisperRuns = std::any_of(speechModels.begin(), speechModels.end(),
        [](const SpeechModelEntry& entry) { return !entry.builtIn && entry.runsHere; });
    const QString refusal = u"Speech recognition here understands en only; the language \"de\" is not available."_s
        + (whisperRuns ? u" Download a whisper model below to transcribe it."_s : QString());
    ASSERT_NO_FATAL_FAILURE(chooseByClick(u"German"_s));
    EXPECT_TRUE(audio->languageNote()->isVisible());
    EXPECT_EQ(audio->languageNote()->text(), refusal);
    EXPECT_TRUE(corvane::test::view_checks::cutTexts(main->window()).isEmpty())
        << corvane::test::view_checks::cutTexts(main->window()).join(u"\n"_s).toStdString();
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main->window(), folder + u"/preferences-audio-language-refused.png"_s);
    // Between the language row and the speech models, not over either.
    const QRect note(audio->languageNote()->mapTo(audio, QPoint(0, 0)), audio->languageNote()->size());
    const QRect row(audio->languageRow()->mapTo(audio, QPoint(0, 0)), audio->languageRow()->size());
    EXPECT_GE(note.top(), row.bottom());

    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::general), Qt::LeftButton);
    audio = openAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return audio->languageNote()->isVisible(); }));
    EXPECT_EQ(audio->languageNote()->text(), refusal);

    picker = audio->languageRow()->languagePicker();
    for (const QString& understood : { u"English"_s, u"Auto-detect"_s }) {
        ASSERT_NO_FATAL_FAILURE(chooseByClick(understood));
        EXPECT_FALSE(audio->languageNote()->isVisible()) << understood.toStdString();
    }
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// Offline, Download on a speech model says in its row why nothing came (the model host here is a
// local port that refuses, as an unreachable host does), and the row offers Download again. The
// window's banner that says it too leaves the pane's first control uncovered.
TEST_F(PreferencesRouteOverHome, ASpeechModelDownloadThatFailsSaysWhyInItsRow)
{
    // The program's own alert service, which draws its banners in the window.
    doubles.services.alerts = std::make_shared<SignalAlertService>();
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    machine.speechModelSource = QUrl(u"http://127.0.0.1:9/models/"_s);
    Program shell(application(), AppEnvironment::compose(std::move(machine)));
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::audio), Qt::LeftButton);
    PreferenceLumenoAudioView* audio = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (audio = qobject_cast<PreferenceLumenoAudioView*>(route->pane())); }));
    const auto rowOf = [&](const QString& name) -> QWidget* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* row : audio->findChildren<QWidget*>(u"speechModelRow"_s)) {
            if (row->property("modelName").toString() == name && row->isVisible()) {
                return row;
            }
        }
        return nullptr;
    };
    ASSERT_NE(rowOf(u"Base"_s), nullptr);
    EXPECT_EQ(rowOf(u"Base"_s)->findChild<QLabel*>(u"description"_s)->text(), u"Base model (145 MB)"_s);
    auto* tiny = rowOf(u"Tiny"_s);
    ASSERT_NE(tiny, nullptr);
    auto* action = tiny->findChild<QPushButton*>(u"action"_s);
    ASSERT_TRUE(action && action->isEnabled()) << "this test's computer runs the whisper models";
    QTest::mouseClick(action, Qt::LeftButton);
    QLabel* error = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* row = rowOf(u"Tiny"_s);
        error = row ? row->findChild<QLabel*>(u"downloadError"_s) : nullptr;
        return error && error->isVisible();
    })) << "the failure is said where the user pressed";
    EXPECT_TRUE(error->text().startsWith(u"The Tiny model could not be downloaded: "_s)) << error->text().toStdString();
    EXPECT_EQ(rowOf(u"Tiny"_s)->findChild<QPushButton*>(u"action"_s)->text(), u"Download"_s);
    EXPECT_FALSE(shell.delegate().environment().speechModels->isDownloading(u"Tiny"_s));
    QWidget* picker = audio->languageRow()->languagePicker();
    const QRect pickerArea(picker->mapTo(main->window(), QPoint(0, 0)), picker->size());
    QList<LumenoErrorItemView*> banners;
    ASSERT_TRUE(processEventsUntil([&] {
        banners.clear();
        for (LumenoErrorItemView* card : main->window()->findChildren<LumenoErrorItemView*>()) {
            if (card->isVisible()) {
                banners.append(card);
            }
        }
        return !banners.isEmpty();
    })) << "no banner said the download failed";
    for (LumenoErrorItemView* card : std::as_const(banners)) {
        const QRect cardArea(card->mapTo(main->window(), QPoint(0, 0)), card->size());
        EXPECT_FALSE(cardArea.intersects(pickerArea)) << "a banner covers the speech language";
    }
    EXPECT_TRUE(corvane::test::view_checks::cutTexts(main->window()).isEmpty())
        << corvane::test::view_checks::cutTexts(main->window()).join(u"\n"_s).toStdString();
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main->window(), folder + u"/preferences-audio-download-failed.png"_s);
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// The AI Providers pane keeps its heading above the list: scrolled to its last provider on a short
// window, the heading is still where it was and on screen.
TEST_F(PreferencesRouteOverHome, TheAIProvidersHeadingStaysAboveItsScrolledList)
{
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 520));
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::aiProviders), Qt::LeftButton);
    AIProviderPane* pane = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (pane = qobject_cast<AIProviderPane*>(route->pane())); }));
    corvane::test::view_checks::letTheLoopRun(50);
    auto* heading = pane->findChild<QWidget*>(u"paneHeading"_s);
    ASSERT_NE(heading, nullptr);
    ASSERT_FALSE(pane->blocks().isEmpty());
    AIProviderBlock* last = pane->blocks().last();
    QWidget* window = main->window();
    const QPoint headingAt = heading->mapTo(window, QPoint(0, 0));

    // Whatever scrolls the last provider into view is what the user scrolls.
    QScrollArea* scroll = nullptr;
    for (QWidget* up = last->parentWidget(); up && !scroll; up = up->parentWidget()) {
        scroll = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "fourteen providers are taller than this window";
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    corvane::test::view_checks::letTheLoopRun(50);
    EXPECT_EQ(heading->mapTo(window, QPoint(0, 0)), headingAt);
    EXPECT_FALSE(heading->visibleRegion().isEmpty()) << "the heading scrolled away";
    const QRect lastShown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(lastShown)) << "the last provider shows whole";
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(window, folder + u"/preferences-ai-providers-scrolled.png"_s);
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

/// How much lighter or darker a scroll bar's thumb is drawn than the groove beside it, in steps of
/// lightness (0 to 255), read from the bar as it is painted on screen.
int thumbContrast(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QImage shown = bar->grab().toImage();
    // The groove's free end: below a thumb at the top, above one at the bottom.
    const int x = thumb.center().x();
    const int free
        = thumb.top() - groove.top() > groove.bottom() - thumb.bottom() ? groove.top() + 3 : groove.bottom() - 3;
    const qreal ratio = shown.devicePixelRatio();
    auto lightness = [&](int y) {
        return shown.pixelColor(int(x * ratio), int(y * ratio)).lightness();
    };
    return std::abs(lightness(thumb.center().y()) - lightness(free));
}

// A long pane's scroll bar shows where the user is: its thumb stands out from the groove on the
// light look as on the dark one.
TEST_F(PreferencesRouteOverHome, AScrollBarsThumbStandsOutFromItsGrooveInEitherAppearance)
{
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 560));
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::general), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return route->pane() && route->pane()->isVisible(); }));
    auto* scroll = route->findChild<QScrollArea*>(u"paneScroll"_s);
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_TRUE(processEventsUntil([&] { return bar->isVisible() && bar->maximum() > 0; }))
        << "the General pane is longer than a short window";
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*qApp, dark);
        corvane::test::view_checks::letTheLoopRun(50);
        EXPECT_GE(thumbContrast(bar), 40) << (dark ? "dark" : "light");
    }
    applyCorvaneTheme(*qApp, false);
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main->window(), folder + u"/preferences-scroll-bar.png"_s);
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

/// The texts and controls of `sheet` that lie under one of its banners' cards; the banners' words
/// shown land in `read`, and `looked` counts what was judged.
QStringList underItsBanners(QDialog* sheet, QStringList& read, int& looked)
{
    const auto* layer = sheet->findChild<BannerOverlay*>();
    QList<QRect> cards;
    read.clear();
    for (const QLabel* label : layer ? layer->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            read << label->text();
            cards << QRect(label->parentWidget()->mapTo(sheet, QPoint(0, 0)), label->parentWidget()->size());
        }
    }
    QStringList covered;
    looked = 0;
    for (QWidget* shown : sheet->findChildren<QWidget*>()) {
        const bool readOrClicked = qobject_cast<QLabel*>(shown) || qobject_cast<QAbstractButton*>(shown)
            || qobject_cast<QLineEdit*>(shown) || qobject_cast<QPlainTextEdit*>(shown);
        if (!readOrClicked || !shown->isVisible() || (layer && layer->isAncestorOf(shown))) {
            continue;
        }
        ++looked;
        const QRect at(shown->mapTo(sheet, QPoint(0, 0)), shown->size());
        if (std::ranges::any_of(cards, [&](const QRect& card) { return card.intersects(at); })) {
            covered << shown->objectName() + u" \""_s + shown->property("text").toString() + u"\""_s;
        }
    }
    return covered;
}

// A refused tone or snippet says why in a banner that leaves the whole sheet in reach: its
// heading, its close button and every field and word stand clear of it while the refusal shows,
// on a laptop's screen.
TEST_F(PreferencesRouteOverHome, AnEditorSheetsRefusalCoversNeitherItsHeadingNorAnyOfItsControls)
{
    namespace checks = corvane::test::view_checks;
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 720));
    ASSERT_NE(route, nullptr);
    const struct
    {
        PreferenceLeftSideType pane;
        QString refusal;
        std::function<QDialog*()> shownSheet;
        std::function<void(QDialog*)> refuse;
    } sheets[] = {
        { PreferenceLeftSideType::tone, u"Each example needs 144 to 480 characters."_s,
            [] { return program_over_home::findVisibleAnywhere<ToneEditorSheet>(); },
            [](QDialog* shown) {
                auto* sheet = static_cast<ToneEditorSheet*>(shown);
                sheet->nameField()->selectAll();
                QTest::keyClicks(sheet->nameField(), u"Formal"_s);
                QTest::keyClicks(sheet->sample(0), u"Too short to learn a voice from."_s);
                QTest::keyClicks(sheet->sample(1), u"Also short."_s);
                ASSERT_TRUE(checks::click(sheet->saveButton()));
            } },
        { PreferenceLeftSideType::snippets, u"Enter Name for the Snippet."_s,
            [] { return program_over_home::findVisibleAnywhere<SnippetEditorSheet>(); },
            [](QDialog* shown) {
                auto* sheet = static_cast<SnippetEditorSheet*>(shown);
                sheet->nameField()->selectAll();
                QTest::keyClick(sheet->nameField(), Qt::Key_Delete);
                ASSERT_TRUE(checks::click(sheet->findChild<QAbstractButton*>(u"saveButton"_s)));
            } },
    };
    for (const auto& [pane, refusal, shownSheet, refuse] : sheets) {
        SCOPED_TRACE(refusal.toStdString());
        QTest::mouseClick(route->paneList()->row(pane), Qt::LeftButton);
        EditableListPane* list = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (list = qobject_cast<EditableListPane*>(route->pane())); }));
        ASSERT_TRUE(checks::click(list->addButton()));
        QDialog* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = shownSheet()); }));
        ASSERT_NO_FATAL_FAILURE(refuse(sheet));

        QStringList read;
        int looked = 0;
        EXPECT_TRUE(processEventsUntil([&] {
            underItsBanners(sheet, read, looked);
            return read.contains(refusal);
        })) << "the banner reads: "
            << read.join(u'|').toStdString();
        checks::letTheLoopRun(50);
        const QStringList covered = underItsBanners(sheet, read, looked);
        EXPECT_GE(looked, 8) << "the sheet's heading, close button, fields and words were not found";
        EXPECT_TRUE(covered.isEmpty()) << "under the refusal: " << covered.join(u", "_s).toStdString();
        checks::checkedShot(sheet, checks::artifactPath(u"%1-refusal-clear.png"_s.arg(sheet->objectName())));
        sheet->reject();
        ASSERT_TRUE(processEventsUntil([&] { return !shownSheet(); }));
    }
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// Turning "Enable Notifications" on asks the desktop whether it shows them; turning it off asks
// nothing.
TEST(PreferencesRoute, TurningNotificationsOnAsksTheDesktop)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
    PreferenceLumenoView* route = shownRoute();
    ASSERT_NE(route, nullptr);
    auto* general = qobject_cast<PreferenceLumenoGeneralView*>(route->pane());
    ASSERT_NE(general, nullptr);
    ToggleSwitch* notifications = general->row(GeneralPreferncesLumenoEnum::enableNotifications)->toggle();
    if (notifications->isChecked()) {
        QTest::mouseClick(notifications, Qt::LeftButton);
    }
    ASSERT_FALSE(notifications->isChecked());
    EXPECT_EQ(doubles.notifications->authorization(), NotificationAuthorization::notDetermined);
    QTest::mouseClick(notifications, Qt::LeftButton);
    EXPECT_TRUE(shell.delegate().environment().defaults->boolValue(u"zariDeruzNotificationsEnabled"_s));
    EXPECT_TRUE(processEventsUntil(
        [&] { return doubles.notifications->authorization() == NotificationAuthorization::authorized; }));
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// Without an accessibility service no browser tells its address: the General pane's switch for it
// says so under its texts in the program's words, is not shown on and cannot be moved, and the
// stored choice stays for a desktop that can.
TEST_F(PreferencesRouteOverHome, TheBrowserAddressSwitchSaysItIsUnavailableHere)
{
    Program shell(application(), environment());
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    defaults.setValue(u"browserURLReadingEnabled"_s, true);
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    auto* general = qobject_cast<PreferenceLumenoGeneralView*>(route->pane());
    ASSERT_NE(general, nullptr);
    LumenoGeneralActionView* row = general->row(GeneralPreferncesLumenoEnum::browserURLReading);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->unavailableNote(), nullptr) << "the row says nothing of the switch it cannot move";
    EXPECT_TRUE(row->unavailableNote()->isVisible());
    EXPECT_EQ(row->unavailableNote()->text(),
        u"Reading the browser's address is unavailable on this system, so this stays as it is."_s);
    // The note stands under the row's description, inside the row.
    auto* description = row->findChild<CorvaneText*>(u"rowDescription"_s);
    ASSERT_NE(description, nullptr);
    const QRect noteArea(row->unavailableNote()->mapTo(row, QPoint()), row->unavailableNote()->size());
    EXPECT_GE(noteArea.top(), description->mapTo(row, QPoint()).y() + description->height());
    EXPECT_TRUE(row->rect().contains(noteArea)) << "the note is cut off by its row";
    EXPECT_FALSE(row->toggle()->isChecked()) << "beside \"unavailable\" the switch is not on";
    EXPECT_FALSE(row->toggle()->isEnabled());
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    EXPECT_FALSE(row->toggle()->isChecked());
    EXPECT_TRUE(defaults.boolValue(u"browserURLReadingEnabled"_s));
    // The other switches say nothing of the kind.
    EXPECT_EQ(general->row(GeneralPreferncesLumenoEnum::showRawData)->unavailableNote(), nullptr);
    // The status menu's switch names the menu this desktop shows its entries in.
    const bool statusArea = shell.shell().statusBar() && shell.shell().statusBar()->trayIcon();
    LumenoGeneralActionView* menuSwitch = general->row(GeneralPreferncesLumenoEnum::Modern);
    ASSERT_NE(menuSwitch, nullptr);
    bool namesTheWindowsMenu = false;
    for (const QLabel* label : menuSwitch->findChildren<QLabel*>()) {
        namesTheWindowsMenu = namesTheWindowsMenu || label->text().contains(u"☰");
    }
    EXPECT_EQ(namesTheWindowsMenu, !statusArea);
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// Where the accessibility service runs, browsers tell their page's address: the switch shows the
// stored choice, moves, and what it shows is what the readers then go by.
TEST_F(PreferencesRouteOverHome, TheBrowserAddressSwitchWorksWhereTheAddressCanBeRead)
{
    AppEnvironment composed = environment();
    composed.accessibility = std::make_shared<ScriptedAccessibility>();
    Program shell(application(), std::move(composed));
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    auto* general = qobject_cast<PreferenceLumenoGeneralView*>(route->pane());
    ASSERT_NE(general, nullptr);
    LumenoGeneralActionView* row = general->row(GeneralPreferncesLumenoEnum::browserURLReading);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->unavailableNote(), nullptr);
    EXPECT_TRUE(row->toggle()->isEnabled());
    EXPECT_TRUE(row->toggle()->isChecked()) << "on until the user turns it off";
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    EXPECT_FALSE(row->toggle()->isChecked());
    EXPECT_TRUE(defaults.contains(u"browserURLReadingEnabled"_s));
    EXPECT_FALSE(defaults.boolValue(u"browserURLReadingEnabled"_s, true));
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    EXPECT_TRUE(row->toggle()->isChecked());
    EXPECT_TRUE(defaults.boolValue(u"browserURLReadingEnabled"_s));
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

/// The row titles and descriptions of a pane that break over lines although one line of their
/// column, at most `column` wide, holds them.
QStringList brokenTexts(QWidget* pane, int column)
{
    QStringList faults;
    for (const QString& name : { u"rowTitle"_s, u"rowDescription"_s }) {
        for (CorvaneText* text : pane->findChildren<CorvaneText*>(name)) {
            const QFontMetrics metrics(text->font());
            const int oneLine = metrics.horizontalAdvance(text->text());
            if (!text->isVisible() || oneLine > column) {
                continue;
            }
            if (text->width() < oneLine || text->height() >= 2 * metrics.lineSpacing()) {
                faults << u"\"%1\" in %2 px"_s.arg(text->text()).arg(text->width());
            }
        }
    }
    return faults;
}

// In a laptop-sized window the General and Support panes' texts take their column's full width: a
// title or a description that fits in it stays on one line instead of breaking after a few words.
TEST_F(PreferencesRouteOverHome, ThePanesTextsKeepToOneLineWhereTheirColumnHoldsThem)
{
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    const struct
    {
        PreferenceLeftSideType pane;
        int column;
    } panes[] = { { PreferenceLeftSideType::general, 500 }, { PreferenceLeftSideType::support, 400 } };
    for (const auto& [pane, column] : panes) {
        QTest::mouseClick(route->paneList()->row(pane), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return route->pane() && route->pane()->isVisible(); }));
        corvane::test::view_checks::letTheLoopRun(50);
        ASSERT_FALSE(route->pane()->findChildren<CorvaneText*>(u"rowTitle"_s).isEmpty()) << title(pane).toStdString();
        const QStringList faults = brokenTexts(route->pane(), column);
        EXPECT_TRUE(faults.isEmpty()) << title(pane).toStdString() << ": " << faults.join(u", "_s).toStdString();
    }
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// The tone samples' limit reads one way wherever the Add Tone sheet says it: in the hint under each
// example and in the banner that refuses a sample too short.
TEST_F(PreferencesRouteOverHome, TheAddToneSheetSaysTheSamplesLimitOneWayUnderTheFieldsAndInItsRefusal)
{
    namespace checks = corvane::test::view_checks;
    Program shell(application(), environment());
    const auto [main, route] = openPreferences(shell, QSize(1280, 800));
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::tone), Qt::LeftButton);
    TonesPane* tones = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (tones = qobject_cast<TonesPane*>(route->pane())); }));
    ASSERT_TRUE(checks::click(tones->addButton()));
    ToneEditorSheet* sheet = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<ToneEditorSheet>()); }));
    const QString limit = u"Each example needs 144 to 480 characters."_s;
    const QStringList words = checks::shownWords(sheet);
    EXPECT_EQ(words.count(limit), 2) << words.join(u'|').toStdString();
    for (const QString& text : words) {
        EXPECT_FALSE(text.contains(u"144 and 480"_s) || text.contains(u"between"_s)) << text.toStdString();
    }

    sheet->nameField()->selectAll();
    QTest::keyClicks(sheet->nameField(), u"Formal"_s);
    QTest::keyClicks(sheet->sample(0), u"Too short to learn a voice from."_s);
    QTest::keyClicks(sheet->sample(1), u"Also short."_s);
    ASSERT_TRUE(checks::click(sheet->saveButton()));
    QStringList banner;
    EXPECT_TRUE(processEventsUntil([&] {
        banner = checks::shownWords(sheet->banners());
        return banner.contains(limit);
    })) << "the refusal reads: "
        << banner.join(u'|').toStdString();
    EXPECT_TRUE(sheet->isVisible()) << "a refused tone closed its sheet";
    checks::checkedShot(sheet, checks::artifactPath(u"add-tone-refused.png"_s));
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

// A screen reader reaches a feature's model picker in Model Settings as it reaches the empty
// chat's: the row's model button is a push button with a popup, under which the open list is a
// window named "Models" whose groups and models are the items of a list; a model picked there is
// the feature's stored model and the button's new name.
TEST_F(PreferencesRouteOverHome, AScreenReaderReadsAFeaturesModelPickerUnderItsButtonAndPicksFromIt)
{
    namespace reader = corvane::test::screen_reader;
    server.on("GET", u"/v1/models"_s,
        test::ScriptedResponse::json(
            R"({"object":"list","data":[{"id":"own-model","object":"model"},{"id":"other-model","object":"model"}]})"));
    AppEnvironment own = environment();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::chooseOwnServerForChat(own, server.baseUrl(), u"own-model"_s));
    Program shell(application(), std::move(own));
    const auto [main, route] = openPreferences(shell, QSize(1280, 780));
    ASSERT_NE(route, nullptr);
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::modelSettings), Qt::LeftButton);
    ModelSettingsPane* pane = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (pane = qobject_cast<ModelSettingsPane*>(route->pane())); }));
    ModelFeatureRow* chat = nullptr;
    for (ModelFeatureRow* row : pane->rows()) {
        chat = row->feature().title == u"Zazed Edod"_s ? row : chat;
    }
    ASSERT_NE(chat, nullptr);
    const QString before = chat->displayText();
    ASSERT_FALSE(before.isEmpty());

    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    QAccessibleInterface* opener = reader::named(reader::showingUnder(application), QAccessible::PushButton, before);
    ASSERT_NE(opener, nullptr) << "the feature's model button is not reached from the application";
    EXPECT_EQ(opener->object(), chat->button());
    EXPECT_TRUE(opener->state().hasPopup);
    EXPECT_TRUE(opener->state().collapsed);
    ASSERT_NE(opener->actionInterface(), nullptr);
    opener->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ModelSettingsPopoverView* picker = nullptr;
    const QString group = aiProvider::rawValue(AIProviderEnum::lmStudio);
    // Read once the own server's models are in: the picker draws its rows again when they come.
    ASSERT_TRUE(processEventsUntil(
        [&] { return (picker = chat->popup()) && picker->isVisible() && picker->groupHeader(group); }));

    QAccessibleInterface* panel = reader::named(reader::showingUnder(application), QAccessible::Window, u"Models"_s);
    ASSERT_NE(panel, nullptr) << "the open picker is not reached from the application";
    EXPECT_EQ(panel->object(), picker);
    EXPECT_EQ(panel->rect(), picker->geometry()) << "the reader is told the picker is elsewhere than drawn";
    ASSERT_NE(panel->parent(), nullptr);
    EXPECT_EQ(panel->parent()->object(), chat->button());
    EXPECT_TRUE(panel->parent()->state().expanded);
    QAccessibleInterface* list = reader::named(reader::showingUnder(panel), QAccessible::List, u"Models"_s);
    ASSERT_NE(list, nullptr) << "the picker's rows stand in no list";

    // The own server's group is opened as a reader opens it, and its other model picked.
    const QString other = u"other-model"_s;
    ASSERT_EQ(before, u"own-model ("_s + group + u')');
    if (!picker->isExpanded(group)) {
        QAccessibleInterface* header = reader::named(reader::showingUnder(list), QAccessible::ListItem, group);
        ASSERT_NE(header, nullptr) << picker->groupTitles().join(u',').toStdString();
        EXPECT_TRUE(header->state().expandable);
        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(processEventsUntil([&] { return picker->isExpanded(group); }));
    }
    ASSERT_TRUE(processEventsUntil([&] { return picker->visibleRows().contains(group + u'/' + other); }))
        << picker->visibleRows().join(u',').toStdString();
    // The list as the reader finds it again after the rows changed, once the picker has laid out the rows it
    // draws: a slow machine reads it between the two.
    QStringList drawn;
    QStringList heard;
    const auto readBoth = [&] {
        list = reader::named(reader::showingUnder(panel), QAccessible::List, u"Models"_s);
        drawn = picker->groupTitles();
        for (const QString& row : picker->visibleRows()) {
            drawn << row.section(u'/', 1);
        }
        heard = list ? reader::listItems(list) : QStringList();
        return list && QSet<QString>(heard.begin(), heard.end()) == QSet<QString>(drawn.begin(), drawn.end());
    };
    static_cast<void>(processEventsUntil(readBoth));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QSet<QString>(heard.begin(), heard.end()), QSet<QString>(drawn.begin(), drawn.end()));
    QAccessibleInterface* model = reader::named(reader::showingUnder(list), QAccessible::ListItem, other);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->text(QAccessible::Description), group) << "a model read without the service it is from";
    QPointer<ModelSettingsPopoverView> open(picker);
    model->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(processEventsUntil([&] { return !open || !open->isVisible(); })) << "a pick leaves the picker open";
    const QString after = other + u" ("_s + group + u')';
    EXPECT_EQ(chat->displayText(), after);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(chat->button());
    EXPECT_TRUE(button->state().collapsed);
    EXPECT_EQ(reader::named(reader::showingUnder(button), QAccessible::Window, u"Models"_s), nullptr)
        << "the closed picker is still read under its button";
    EXPECT_EQ(button->text(QAccessible::Name), after);
    // Stored: the pane built again shows it.
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::aiProviders), Qt::LeftButton);
    QTest::mouseClick(route->paneList()->row(PreferenceLeftSideType::modelSettings), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        auto* again = qobject_cast<ModelSettingsPane*>(route->pane());
        return again && again != pane && again->isVisible();
    }));
    QString shown;
    for (ModelFeatureRow* row : qobject_cast<ModelSettingsPane*>(route->pane())->rows()) {
        shown = row->feature().title == u"Zazed Edod"_s ? row->displayText() : shown;
    }
    EXPECT_EQ(shown, after);
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

} // namespace ui_shell_preferences_route_test
} // namespace corvane::ui
