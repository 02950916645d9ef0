#include "program/Program.h"

#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "testing/AppearanceReading.h"

#include "ProgramOverHome.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "mainwindow/BrainSpotlightSteps.h"
#include "platform/desktop/Appearance.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/kit/CustomPopover.h"
#include "ui/kit/Headings.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/BrainSpotlightOverlay.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace corvane::ui::panel_appearance_test {

using async_test::processEventsUntil;
using namespace Qt::StringLiterals;
using namespace appearance_reading;

class PanelAppearance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        // A screen that holds the 1280 by 900 window the tests use, so a picker opened at the
        // window's right side is judged on a screen the window fits on.
        ASSERT_TRUE(screenSize.set(QSize(1440, 900)));
        before = QApplication::palette();
        auto source = std::make_unique<AppearanceSourceDouble>();
        desktop = source.get();
        auto appearance = std::make_unique<Appearance>(std::move(source), [] { return false; });
        shell = std::make_unique<Program>(
            *application, test::composeOffline(test::machineOverHome(home, doubles.services)), std::move(appearance));
        main = main_window_launch::openPastRoleSheet(*shell);
        ASSERT_NE(main, nullptr);
        main->window()->resize(1280, 900);
        brains = shell->delegate().brains();
        ASSERT_NE(brains, nullptr);
    }

    void TearDown() override
    {
        shell.reset();
        QApplication::setPalette(before);
    }

    void storeBrain(const QString& name)
    {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        ASSERT_TRUE(brains->saveBrain(draft).ok());
    }

    /// Stores the two brains for a user who has seen the brain tour, which would otherwise start
    /// on the first brain's chat and close the knowledge base while the test reads it.
    void storeTwoBrains()
    {
        shell->delegate().environment().defaults->setValue(mainwindow::keys::tourSeen, true);
        storeBrain(u"Local"_s);
        storeBrain(u"Other"_s);
    }

    /// Stores the two brains and opens "Local" from the sidebar, as the user does.
    void openLocalBrain()
    {
        ASSERT_NO_FATAL_FAILURE(storeTwoBrains());
        SidebarItemView* local = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (local = rowOf(u"Local"_s)); }));
        QTest::mouseClick(local, Qt::LeftButton);
    }

    /// Opens the local brain's chat and its settings panel from the chat list's toggle.
    void openChatSettings(ChatSettingsView*& settings)
    {
        ASSERT_NO_FATAL_FAILURE(openLocalBrain());
        // The empty brain offers its sources in a sheet that holds the window's input: the user
        // closes it before working in the chat.
        QPointer<sources::AddSourcesSheet> offer;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
        ASSERT_TRUE(corvane::test::view_checks::click(offer->closeButton()));
        ASSERT_TRUE(processEventsUntil([&] { return !offer || !offer->isVisible(); }));
        QAbstractButton* toggle = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            auto* screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
            toggle = screen ? screen->findChild<QAbstractButton*>(u"chatSettingsToggle"_s) : nullptr;
            return toggle && toggle->isVisible() && toggle->isEnabled() && toggle->width() > 0;
        }));
        QTest::mouseClick(toggle, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil(
            [&] { return (settings = main_window_steps::visibleIn<ChatSettingsView>(main->window())); }));
    }

    SidebarItemView* rowOf(const QString& name) const
    {
        for (SidebarItemView* shown : main->sidebar()->brainRows()) {
            if (shown->isVisible() && shown->content().title == name) {
                return shown;
            }
        }
        return nullptr;
    }

    /// Lets the window lay out and paint what the last change asked for.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir home;
    corvane::test::view_checks::ScreenOfSize screenSize;
    TestPlatformServices doubles = makeTestPlatformServices();
    QApplication* application = nullptr;
    QPalette before;
    AppearanceSourceDouble* desktop = nullptr;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
};

// A brain opened from the sidebar is named in the chat's header as soon as the session is on it,
// not once its list has been read again: no picture in between names the brain left.
TEST_F(PanelAppearance, TheHeaderNamesTheBrainJustOpened)
{
    storeTwoBrains();
    SidebarItemView* local = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (local = rowOf(u"Local"_s)) && rowOf(u"Other"_s); }));
    QTest::mouseClick(local, Qt::LeftButton);
    ChatListLumenoView* screen = nullptr;
    QLabel* title = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        title = screen ? screen->findChild<QLabel*>(u"headerTitle"_s) : nullptr;
        return title && title->text() == u"Local"_s;
    }));

    const chat::ChatSessionState& session = shell->delegate().chatSession().session();
    SidebarItemView* other = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (other = rowOf(u"Other"_s)); }));
    QTest::mouseClick(other, Qt::LeftButton);
    // Each turn of the loop may paint: from the turn the session moved on, the header follows it.
    ASSERT_TRUE(processEventsUntil([&] {
        if (session.selectedBrain != u"Other"_s) {
            return false;
        }
        screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        title = screen ? screen->findChild<QLabel*>(u"headerTitle"_s) : nullptr;
        EXPECT_TRUE(title && title->text() == u"Other"_s) << (title ? title->text().toStdString() : "no header");
        return true;
    }));
}

// Every panel of the main window is readable in either appearance, and after the desktop's
// appearance changes while the window is shown: after a move to another brain too, whose panel
// was built in the other appearance.
TEST_F(PanelAppearance, ThePanelsOfTheMainWindowStayReadableWhenTheAppearanceChanges)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    KnowledgeBaseLumenoView* knowledge = nullptr;
    ChatListLumenoView* screen = nullptr;
    const auto panelsShown = [&] {
        knowledge = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(main->window());
        screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        return knowledge && screen;
    };
    ASSERT_TRUE(processEventsUntil(panelsShown)) << "the brain's screen shows no knowledge base";

    const auto checkPanels = [&](bool dark, const char* when) {
        settle();
        ASSERT_TRUE(panelsShown()) << when;
        // A brain just opened fills its knowledge base once its counts are read, which a loaded
        // machine may not have done by now; what it shows once filled is what is checked.
        processEventsUntil([&] {
            return panelsShown() && unreadableLabels(knowledge, dark).isEmpty()
                && (groundOf(knowledge).lightnessF() < 0.5) == dark;
        });
        ASSERT_TRUE(panelsShown()) << when;
        const QColor window = CorvaneTheme::Background::app().resolve(dark);
        for (QWidget* panel : std::initializer_list<QWidget*> { main->sidebar(), screen, knowledge }) {
            EXPECT_EQ(unreadableLabels(panel, dark).join(u" | "_s).toStdString(), "")
                << panel->objectName().toStdString() << ", " << when;
            // The panel's ground is the appearance's: dark in the dark look, light in the light one.
            EXPECT_EQ(groundOf(panel).lightnessF() < 0.5, dark)
                << panel->objectName().toStdString() << " " << groundOf(panel).name().toStdString() << ", " << when;
            EXPECT_EQ(window.lightnessF() < 0.5, dark);
        }
        // The knowledge base's own sections, card behind card, follow it too.
        auto* scroll = knowledge->findChild<QWidget*>(u"knowledgeBaseScroll"_s);
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(groundOf(scroll, QPoint(6, scroll->height() / 2)).lightnessF() < 0.5, dark) << when;
    };

    checkPanels(false, "light, as opened");
    corvane::test::view_checks::checkedShot(main->window(), artifact(u"appearance-panels-light.png"_s));

    desktop->setScheme(DesktopColorScheme::dark);
    checkPanels(true, "dark, switched while shown");

    // Moving to the other brain in the dark look keeps the panels dark; back in the light look they follow.
    SidebarItemView* other = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (other = rowOf(u"Other"_s)); }));
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        QLabel* title = panelsShown() ? screen->findChild<QLabel*>(u"headerTitle"_s) : nullptr;
        return title && title->text() == u"Other"_s;
    }));
    checkPanels(true, "dark, on the other brain");
    corvane::test::view_checks::checkedShot(main->window(), artifact(u"appearance-panels-dark.png"_s));

    desktop->setScheme(DesktopColorScheme::light);
    checkPanels(false, "light again, on the other brain");
    corvane::test::view_checks::checkedShot(main->window(), artifact(u"appearance-panels-light-again.png"_s));
}

// The sheets the main window opens over a brain are readable in either appearance, and take the
// new one when it changes while they are shown.
TEST_F(PanelAppearance, TheSheetsOverTheMainWindowFollowTheAppearanceWhileShown)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    KnowledgeBaseLumenoView* knowledge = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (knowledge = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(main->window())); }));

    struct Sheet
    {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> shown;
        std::function<void(QWidget*)> close;
    };
    const auto escape = [](QWidget* shown) {
        QTest::keyClick(shown->window(), Qt::Key_Escape);
    };
    const auto settingsToggle = [&] {
        auto* screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        return screen ? screen->findChild<QAbstractButton*>(u"chatSettingsToggle"_s) : nullptr;
    };
    const auto click = [](QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const std::vector<Sheet> sheets {
        { "brain-settings", [&] { click(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s)); },
            [] { return program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>(); }, escape },
        { "add-sources", [&] { click(knowledge->findChild<QAbstractButton*>(u"addFilesButton"_s)); },
            [] { return program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>(); }, escape },
        { "chat-settings", [&] { click(settingsToggle()); },
            [&] { return main_window_steps::visibleIn<ChatSettingsView>(main->window()); },
            [&](QWidget*) {
                click(settingsToggle());
            } },
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        desktop->setScheme(DesktopColorScheme::light);
        sheet.open();
        QWidget* shown = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (shown = sheet.shown()); }));
        for (const bool dark : { false, true }) {
            desktop->setScheme(dark ? DesktopColorScheme::dark : DesktopColorScheme::light);
            settle();
            EXPECT_EQ(unreadableLabels(shown, dark).join(u" | "_s).toStdString(), "") << (dark ? "dark" : "light");
            EXPECT_EQ(groundOf(shown, QPoint(shown->width() / 2, 2)).lightnessF() < 0.5, dark)
                << groundOf(shown, QPoint(shown->width() / 2, 2)).name().toStdString();
            corvane::test::view_checks::checkedShot(shown->window(),
                artifact(
                    u"appearance-%1-%2.png"_s.arg(QString::fromLatin1(sheet.name), dark ? u"dark"_s : u"light"_s)));
        }
        QPointer<QWidget> closing(shown);
        sheet.close(shown);
        ASSERT_TRUE(processEventsUntil([&] { return !closing || !closing->isVisible(); }));
    }
}

// Opening the chat settings over an open knowledge-base panel swaps one panel for the other: the
// window keeps its width, so nothing is pushed past the screen's edge.
TEST_F(PanelAppearance, TheChatSettingsTakeTheKnowledgePanelsPlaceWithoutWideningTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    ASSERT_TRUE(
        processEventsUntil([&] { return main_window_steps::visibleIn<KnowledgeBaseLumenoView>(main->window()); }));
    settle();
    QWidget* window = main->window();
    const int before = window->width();
    auto* screen = main_window_steps::visibleIn<ChatListLumenoView>(window);
    ASSERT_NE(screen, nullptr);
    auto* toggle = screen->findChild<QAbstractButton*>(u"chatSettingsToggle"_s);
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return main_window_steps::visibleIn<ChatSettingsView>(window); }));
    EXPECT_TRUE(processEventsUntil([&] { return !main_window_steps::visibleIn<KnowledgeBaseLumenoView>(window); }))
        << "at most one panel shows";
    settle();
    EXPECT_EQ(window->width(), before);
}

// The guided tour's card, shown over the window when the first brain is stored, is readable in
// either appearance and takes the new one while it is shown: its ground, its texts and its buttons.
TEST_F(PanelAppearance, TheGuidedTourCardFollowsTheAppearanceWhileShown)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    ASSERT_TRUE(
        processEventsUntil([&] { return main_window_steps::visibleIn<KnowledgeBaseLumenoView>(main->window()); }));
    // The tour again, as its shortcut starts it over an open brain.
    const QKeyCombination restart = mainwindow::tourRestartKey();
    QTest::keyClick(main->window(), restart.key(), restart.keyboardModifiers());
    QWidget* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        card = main->tourOverlay()->card();
        return card->isVisible() && card->width() > 0;
    })) << main->model().currentTourAnchor().toStdString()
        << " overlay " << main->tourOverlay()->isVisible();
    struct Part
    {
        const char* name;
        double least;
    };
    // The counter and "Skip" are the card's quiet parts; the title, the text and "Next" carry it.
    const Part parts[] = { { "tourTitle", 4.5 }, { "tourBody", 4.5 }, { "tourNext", 4.5 }, { "tourCounter", 3.0 },
        { "tourSkip", 3.0 } };
    for (const bool dark : { false, true, false }) {
        desktop->setScheme(dark ? DesktopColorScheme::dark : DesktopColorScheme::light);
        settle();
        SCOPED_TRACE(dark ? "dark" : "light");
        ASSERT_TRUE(card->isVisible()) << "the switch ended the tour";
        EXPECT_EQ(groundOf(card, QPoint(card->width() / 2, 6)).lightnessF() < 0.5, dark)
            << groundOf(card, QPoint(card->width() / 2, 6)).name().toStdString();
        for (const Part& part : parts) {
            auto* shown = card->findChild<QWidget*>(QString::fromLatin1(part.name));
            ASSERT_NE(shown, nullptr) << part.name;
            ASSERT_TRUE(shown->isVisible()) << part.name;
            const Seen seen = seenIn(shown);
            EXPECT_GE(seen.contrast, part.least) << part.name << ": " << seen.describe();
        }
        // The texts on the card itself are light on the dark card and dark on the light one.
        EXPECT_EQ(seenIn(card->findChild<QWidget*>(u"tourTitle"_s)).inkIsLighter, dark);
        EXPECT_EQ(seenIn(card->findChild<QWidget*>(u"tourSkip"_s)).inkIsLighter, dark);
        corvane::test::view_checks::checkedShot(
            main->window(), artifact(u"appearance-tour-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
    }
}

// The chat with a brain offers "New brain search" under its composer: the box and, once ticked,
// its check mark stand out from the window in either appearance, and its text reads.
TEST_F(PanelAppearance, TheNewBrainSearchBoxIsSeenInEitherAppearance)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    QCheckBox* box = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        box = main->window()->findChild<QCheckBox*>(u"newBrainSearch"_s);
        return box && box->isVisible() && box->isEnabled() && box->width() > 0;
    }));
    const auto indicator = [&] {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    };
    const auto label = [&] {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        desktop->setScheme(dark ? DesktopColorScheme::dark : DesktopColorScheme::light);
        if (box->isChecked()) {
            QTest::mouseClick(box, Qt::LeftButton, {}, indicator().center());
        }
        settle();
        ASSERT_FALSE(box->isChecked());
        // The box against the window around it: a ring wider than the box is mostly the window.
        const Seen empty = seenIn(box, indicator().adjusted(-5, -5, 5, 5));
        EXPECT_GE(empty.contrast, 3.0) << "the empty box: " << empty.describe();
        EXPECT_EQ(empty.ground.lightnessF() < 0.5, dark) << empty.describe();
        const Seen text = seenIn(box, label());
        EXPECT_GE(text.contrast, 4.5) << "the text: " << text.describe();
        EXPECT_EQ(text.inkIsLighter, dark);

        QTest::mouseClick(box, Qt::LeftButton, {}, indicator().center());
        settle();
        ASSERT_TRUE(box->isChecked());
        // The mark against the box's own fill.
        const Seen ticked = seenIn(box, indicator().adjusted(2, 2, -2, -2));
        EXPECT_GE(ticked.contrast, 3.0) << "the check mark: " << ticked.describe();
        corvane::test::view_checks::checkedShot(
            box->window(), artifact(u"appearance-new-brain-search-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
    }
}

// The add-sources sheet draws the "Files & Folders" symbol in the appearance's accent, which
// stands out from the sheet in either look.
TEST_F(PanelAppearance, TheFilesAndFoldersSymbolWearsTheAccentInEitherAppearance)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    KnowledgeBaseLumenoView* knowledge = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (knowledge = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(main->window())); }));
    auto* add = knowledge->findChild<QAbstractButton*>(u"addFilesButton"_s);
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    sources::AddSourcesSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    sources::SourceOptionRow* files = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (sources::SourceOptionRow* row : sheet->optionRows()) {
            files = row->option().name == u"Files & Folders"_s && row->isVisible() && row->height() > 20 ? row : files;
        }
        return files != nullptr;
    }));
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        desktop->setScheme(dark ? DesktopColorScheme::dark : DesktopColorScheme::light);
        settle();
        // Where the row draws its symbol: a 24-pixel box at its inner left edge, centred.
        const Seen symbol = seenIn(files, QRect(10, files->height() / 2 - 12, 24, 24));
        const QColor accent = CorvaneTheme::Primary::p500().resolve(dark);
        EXPECT_GE(symbol.contrast, 3.0) << symbol.describe();
        const int apart = std::abs(symbol.ink.red() - accent.red()) + std::abs(symbol.ink.green() - accent.green())
            + std::abs(symbol.ink.blue() - accent.blue());
        EXPECT_LE(apart, 24) << symbol.ink.name().toStdString() << " is not the accent " << accent.name().toStdString();
        corvane::test::view_checks::checkedShot(
            sheet->window(), artifact(u"appearance-add-sources-symbol-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
    }
    QTest::keyClick(sheet->window(), Qt::Key_Escape);
}

// The chat settings' pickers open in the appearance of the moment and take a new one while open:
// the model picker and the list of tones, their ground and their texts.
TEST_F(PanelAppearance, TheChatSettingsPickersFollowTheAppearanceWhileOpen)
{
    ChatSettingsView* settings = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChatSettings(settings));
    for (const ChatSettingsEnum setting : { ChatSettingsEnum::tone, ChatSettingsEnum::model }) {
        SCOPED_TRACE(setting == ChatSettingsEnum::model ? "model" : "tone");
        desktop->setScheme(DesktopColorScheme::light);
        DropDownRow* row = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            row = settings->row(setting);
            return row && row->isVisible() && row->button()->isEnabled() && row->button()->width() > 0;
        }));
        // Opened as a mouse opens it, the picker stays open while the loop runs under the checks.
        ASSERT_TRUE(corvane::test::view_checks::click(row->button()));
        ASSERT_TRUE(processEventsUntil([&] { return row->popup() && row->popup()->isVisible(); }));
        QPointer<QFrame> popup = row->popup();
        settle();
        ASSERT_TRUE(popup && popup->isVisible());
        EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(popup))
            << popup->frameGeometry().x() << "," << popup->frameGeometry().y();
        QList<double> lightness;
        for (const bool dark : { false, true }) {
            desktop->setScheme(dark ? DesktopColorScheme::dark : DesktopColorScheme::light);
            settle();
            ASSERT_TRUE(popup && popup->isVisible()) << "the switch closed the picker";
            EXPECT_EQ(groundOf(popup, QPoint(popup->width() - 4, popup->height() - 4)).lightnessF() < 0.5, dark)
                << (dark ? "dark " : "light ")
                << groundOf(popup, QPoint(popup->width() - 4, popup->height() - 4)).name().toStdString();
            EXPECT_EQ(unreadableLabels(popup, dark).join(u" | "_s).toStdString(), "") << (dark ? "dark" : "light");
            lightness << corvane::test::view_checks::meanLightness(corvane::test::view_checks::checkedShot(popup,
                artifact(u"appearance-picker-%1-%2.png"_s.arg(
                    setting == ChatSettingsEnum::model ? u"model"_s : u"tone"_s, dark ? u"dark"_s : u"light"_s))));
            ASSERT_TRUE(popup && popup->isVisible()) << "the picker closed under the loop";
        }
        EXPECT_LT(lightness.at(1) + 60, lightness.at(0)) << "the picker reads as light in the dark look";
        popup->close();
        ASSERT_TRUE(processEventsUntil([&] { return !popup || !popup->isVisible(); }));
    }
}

// The chat settings' option list is drawn in the popover card: every option inside the card's
// padding, its faint outline round the list's ground, and a choice still reaches the chat.
TEST_F(PanelAppearance, TheChatSettingsOptionsStandInThePopoverCard)
{
    ChatSettingsView* settings = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChatSettings(settings));
    DropDownRow* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        row = settings->row(ChatSettingsEnum::font);
        return row && row->isVisible() && row->button()->isEnabled() && row->button()->width() > 0;
    }));
    ASSERT_TRUE(corvane::test::view_checks::click(row->button()));
    ASSERT_TRUE(processEventsUntil([&] { return row->popup() && row->popup()->isVisible(); }));
    QPointer<QFrame> popup = row->popup();
    settle();
    auto* card = popup->findChild<CustomPopover*>();
    ASSERT_NE(card, nullptr) << "the options are drawn in the popover card";
    EXPECT_EQ(card->geometry(), popup->rect()) << "the card is the whole list";
    const QList<QAbstractButton*> choices = card->findChildren<QAbstractButton*>(u"dropDownChoice"_s);
    ASSERT_EQ(choices.size(), 16) << "one button per font size, 14 pt to 29 pt";
    const QRect padded = card->rect().adjusted(12, 12, -12, -12);
    const QRect firstShown(choices.first()->mapTo(card, QPoint(0, 0)), choices.first()->size());
    EXPECT_TRUE(padded.contains(firstShown.topLeft())) << "the card pads its content";
    // The outline runs round the card's edge, a shade apart from the list's ground inside it.
    const QImage shot = card->grab().toImage();
    const QColor ground = shot.pixelColor(shot.width() / 2, 6);
    const QColor edge = shot.pixelColor(shot.width() / 2, 0);
    EXPECT_NE(edge.rgb(), ground.rgb()) << "no outline on the card";
    EXPECT_LT(std::abs(edge.lightness() - ground.lightness()), 60) << "the outline is faint";
    corvane::test::view_checks::checkedShot(popup, artifact(u"popover-card-font-options.png"_s));
    ASSERT_TRUE(popup && popup->isVisible()) << "the list closed under the loop";
    EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(popup));

    QAbstractButton* seventeen = nullptr;
    for (QAbstractButton* choice : choices) {
        seventeen = choice->text() == u"17 pt"_s ? choice : seventeen;
    }
    ASSERT_NE(seventeen, nullptr);
    ASSERT_TRUE(corvane::test::view_checks::click(seventeen));
    ASSERT_TRUE(processEventsUntil([&] { return !popup || !popup->isVisible(); }));
    EXPECT_EQ(shell->delegate().environment().defaults->integerValue(chat::fontSizeSettingKey), 17)
        << "the size named is the size kept";
}

// The chat settings' pickers and temperature field keep the panel's margin on both sides, in the
// window as the user opens them, inside the window's own edge.
TEST_F(PanelAppearance, TheChatSettingsFieldsKeepThePanelsMarginOnBothSides)
{
    ChatSettingsView* settings = nullptr;
    ASSERT_NO_FATAL_FAILURE(openChatSettings(settings));
    ASSERT_TRUE(processEventsUntil([&] {
        return settings->rows().size() == 4 && settings->temperatureField()
            && settings->temperatureField()->isVisible();
    }));
    settle();
    QWidget* window = main->window();
    const QRect panel(settings->mapTo(window, QPoint(0, 0)), settings->size());
    EXPECT_LE(panel.right(), window->rect().right()) << "the panel runs past the window's edge";
    QList<QWidget*> fields;
    for (DropDownRow* row : settings->rows()) {
        fields << row->button();
    }
    fields << settings->temperatureField();
    for (QWidget* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QRect shown(field->mapTo(settings, QPoint(0, 0)), field->size());
        EXPECT_EQ(shown.left(), 10) << "from the panel's left edge";
        EXPECT_EQ(settings->width() - 1 - shown.right(), 10) << "from the panel's right edge";
        const QRect inWindow(field->mapTo(window, QPoint(0, 0)), field->size());
        EXPECT_GE(window->width() - 1 - inWindow.right(), 10) << "from the window's right edge";
    }
    corvane::test::view_checks::checkedShot(window, artifact(u"chat-settings-margins.png"_s));
}

// "Create Brain" given up returns to the brain that was open: the sidebar, the selection and the
// chat's header all name it again, rather than the sidebar falling back to the general chat while
// the chat stays on the brain.
TEST_F(PanelAppearance, ANewBrainGivenUpReturnsToTheBrainThatWasOpen)
{
    ASSERT_NO_FATAL_FAILURE(openLocalBrain());
    ASSERT_TRUE(
        processEventsUntil([&] { return main_window_steps::visibleIn<KnowledgeBaseLumenoView>(main->window()); }));

    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
    QPointer<BrainSettingsLumenoView> closing(sheet);
    QTest::keyClick(sheet->window(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !closing || !closing->isVisible(); }));

    ASSERT_TRUE(processEventsUntil([&] {
        const std::optional<BrainItemNew> selected = brains->selectedBrain.get();
        SidebarItemView* row = rowOf(u"Local"_s);
        return selected && selected->name == u"Local"_s && row && row->content().isSelected;
    })) << "the selection did not return to the brain that was open";
    EXPECT_FALSE(brains->newlyAddedBrain.get());
    auto* screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->findChild<QLabel*>(u"headerTitle"_s)->text(), u"Local"_s);
    EXPECT_EQ(shell->delegate().chatSession().session().selectedBrain, u"Local"_s);
}

} // namespace corvane::ui::panel_appearance_test
