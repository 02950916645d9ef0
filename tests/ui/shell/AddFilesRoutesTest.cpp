#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramDesk.h"
#include "ProgramOverHome.h"
#include "brain/BrainItemHub.h"
#include "index/vector/VectorStore.h"

#include "ai/engine/BrainContext.h"
#include "app/AppDelegate.h"
#include "brain/AddWebModel.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexedMarkRepair.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ViewModel.h"
#include "foundation/SettingsValue.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "rag/BrainContext.h"
#include "redaction/DataSensitivity.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AppearanceReading.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/TracedLog.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainGridView.h"
#include "ui/brain/filelist/BrainListFileView.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/filelist/StatisticsRow.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/AddWebViewNewUI.h"
#include "ui/brain/sources/SourceDetailSheetView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/engagement/TipBubble.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/IndexingMenuView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/shell/MainWindowMaker.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <atomic>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace corvane::ui::add_files_routes_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;

/// Holds the transcription of a recording until the test lets it go, so the indexing run that
/// reads it is still going while the test looks at the window.
class TranscriptionGate
{
public:
    Transcript pass(const QString&)
    {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        return Transcript { QStringLiteral("Standup: the Orion keynote moves to the main hall."), QString() };
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool entered()
    {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

enum class Route
{
    KnowledgeBasePlus,
    AddSourcesBrowse,
    ChatAddMyFiles,
};

struct RouteCase
{
    const char* name;
    Route route;
};

/// The program over a temporary home with the desktop's own file dialog (the one the program
/// builds when no chooser is given): each route to adding files opens it, the test answers it as
/// a user would, and the chosen files must be indexed into the brain with its progress on screen.
class AddFilesRoutesTest : public ::testing::TestWithParam<RouteCase>
{
protected:
    AddFilesRoutesTest()
        : doubles(makeTestPlatformServices())
    {
        documents = home.filePath(QStringLiteral("Projects/Orion"));
        writeFile(documents + QStringLiteral("/launch-plan.md"),
            "# Orion launch plan\n\nThe Orion launch is on March 3, at the Lisbon office.\n");
        writeFile(documents + QStringLiteral("/budget.txt"), "Orion budget: the launch event costs 42,000 euros.\n");
        writeFile(documents + QStringLiteral("/standup.wav"), QByteArray(64, '\0'));
        doubles.services.speech
            = std::make_shared<ScriptedSpeechTranscriber>([this](const QString& path) { return gate.pass(path); });
        // The real dialog, as the program makes it.
        doubles.services.fileChooser = nullptr;
    }

    ~AddFilesRoutesTest() override { gate.open(); }

    AppEnvironment environment()
    {
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        // A speech model is chosen, so the recording is transcribed (by the gate) when indexed.
        e.defaults->setValue(QStringLiteral("WhisperAudioModel"), QStringLiteral("base.en"));
        return e;
    }

    /// Launches the program, names a new brain (its folder name differs from its name) and opens
    /// it; the empty brain offers its sources at once.
    void openNewBrain(Program& shell)
    {
        QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
        shell.shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
        shell.shell().showMainWindow();
        ASSERT_TRUE(processEventsUntil([&] {
            window = shell.shell().windows().window(WindowSlots::mainWindow);
            return window && window->isVisible() && window->findChild<LumenoMainView*>();
        }));
        main = window->findChild<LumenoMainView*>();
        ASSERT_TRUE(processEventsUntil([&] { return main->sidebar() && main->sidebar()->isVisible(); }));
        brains = shell.delegate().brains();
        ASSERT_NE(brains, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
        const QList<QPushButton*> roles = main->roleSheet()->roleCards();
        ASSERT_FALSE(roles.isEmpty());
        QTest::mouseClick(roles.first(), Qt::LeftButton);
        QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));

        QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
        BrainSettingsLumenoView* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<BrainSettingsLumenoView>()); }));
        QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Orion Notes"));
        auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
        ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] {
            const auto selected = brains->selectedBrain.get();
            return selected && selected->name == QStringLiteral("Orion Notes") && !brains->newlyAddedBrain.get()
                && !findVisibleAnywhere<BrainSettingsLumenoView>();
        }));
        // The first brain's guided tour is ended before the brain is opened.
        ASSERT_NO_FATAL_FAILURE(main_window_steps::closeOfferAndEndTour(main));

        SidebarItemView* row = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
            row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
            return row != nullptr;
        }));
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    }

    /// The knowledge-base panel's shown row of the source named `name`, or null.
    ConnectedSourceRow* shownSourceRow(const QString& name) const
    {
        auto* panel = window->findChild<KnowledgeBaseLumenoView*>();
        auto* sources = panel ? panel->findChild<ConnectedSourcesView*>() : nullptr;
        ConnectedSourceRow* found = nullptr;
        for (ConnectedSourceRow* row : sources ? sources->rows() : QList<ConnectedSourceRow*>()) {
            // A row the panel has just added is visible before its layout gives it a height, and a
            // click on it then hits nothing.
            found = row->isVisible() && !row->rect().isEmpty() && row->nameText() == name ? row : found;
        }
        return found;
    }

    /// The windows shown now, the active and the modal one marked: what stood in the user's way
    /// when a dialog did not come.
    static QString shownWindows()
    {
        QStringList shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible()) {
                shown << test::view_checks::describe(top)
                        + (top == QApplication::activeWindow() ? QStringLiteral(" (active)") : QString())
                        + (top == QApplication::activeModalWidget() ? QStringLiteral(" (modal)") : QString());
            }
        }
        return shown.join(QStringLiteral(" | "));
    }

    /// Clicks the knowledge-base panel's "Files & Folders" row once a click can reach it: shown,
    /// enabled, and nothing modal over the window.
    void clickFilesRow()
    {
        ConnectedSourceRow* files = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            files = shownSourceRow(QStringLiteral("Files & Folders"));
            return files && files->isEnabled() && !QApplication::activeModalWidget();
        })) << "windows: "
            << shownWindows().toStdString();
        QTest::mouseClick(files, Qt::LeftButton);
    }

    /// Opens the chooser the way `route` does, from the add-sources sheet the new brain offers.
    void takeRoute(Route route)
    {
        switch (route) {
        case Route::AddSourcesBrowse: {
            // "Browse" closes the sheet and opens the chooser over the window.
            const QList<sources::SourceOptionRow*> options = offer->optionRows();
            const auto browse = std::find_if(options.begin(), options.end(),
                [](sources::SourceOptionRow* option) { return option->badgeText() == QStringLiteral("Browse"); });
            ASSERT_NE(browse, options.end());
            QTest::mouseClick(*browse, Qt::LeftButton);
            break;
        }
        case Route::KnowledgeBasePlus: {
            QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
            clickFilesRow();
            break;
        }
        case Route::ChatAddMyFiles: {
            QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
            ChatInputView* composer = nullptr;
            ASSERT_TRUE(processEventsUntil([&] { return (composer = findVisibleAnywhere<ChatInputView>()); }));
            TokenTextView* text = composer->editor()->textView();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            QTest::keyClicks(text, QStringLiteral("add my files"));
            ASSERT_TRUE(processEventsUntil(
                [&] { return composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send; }));
            QTest::keyClick(text, Qt::Key_Return);
            break;
        }
        }
    }

    void openNewBrainAndTake(Program& shell, Route route)
    {
        openNewBrain(shell);
        if (!HasFatalFailure()) {
            takeRoute(route);
        }
    }

    /// The file dialog the route opened, answered with the three project files.
    void chooseProjectFiles()
    {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (dialog = findVisibleAnywhere<QFileDialog>()); }))
            << "no file dialog appeared; windows: " << shownWindows().toStdString();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absolutePath()) << "it opens in the home folder";
        dialog->setDirectory(documents);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("\"launch-plan.md\" \"budget.txt\" \"standup.wav\""));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_TRUE(open && open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
    }

    /// The file dialog the route opened, answered with the project folder itself: it is taken as
    /// chosen, not opened.
    void chooseProjectFolder()
    {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (dialog = findVisibleAnywhere<QFileDialog>()); }))
            << "no file dialog appeared; windows: " << shownWindows().toStdString();
        dialog->setDirectory(QFileInfo(documents).absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(documents).fileName());
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_TRUE(open && open->isEnabled());
        ASSERT_TRUE(test::view_checks::click(open));
        EXPECT_TRUE(processEventsUntil([&] { return !findVisibleAnywhere<QFileDialog>(); }))
            << "the dialog opened the folder instead of taking it";
    }

    /// The brain's run shows its card while it works, then indexes all three files.
    /// The run of the brain is under way (held at the recording) and shows its progress: the
    /// knowledge-base panel's card, or in a chat the assistant's reply that names the brain; once
    /// let go, all three files are indexed and the card goes.
    void expectIndexedWithProgress(chat::ViewModel& session)
    {
        ASSERT_FALSE(brains->lastReport.get().has_value());
        ASSERT_TRUE(processEventsUntil([&] { return gate.entered(); })) << "the chosen files were not indexed";
        if (GetParam().route == Route::ChatAddMyFiles) {
            // The assistant's turn ends with its reply while the run goes on; the thread is free.
            ASSERT_TRUE(processEventsUntil([&] {
                return !session.hasActiveStreaming() && !session.messages().isEmpty()
                    && session.messages().last().responseText.startsWith(
                        QStringLiteral("Got 3 items - indexing now. Check progress anytime with \"status of Orion "
                                       "Notes\"."));
            })) << (session.messages().isEmpty() ? std::string()
                                                 : session.messages().last().responseText.toStdString());
        } else {
            IndexingMenuView* card = nullptr;
            ASSERT_TRUE(processEventsUntil([&] {
                card = nullptr;
                for (IndexingMenuView* shown : window->findChildren<IndexingMenuView*>()) {
                    card = shown->isVisible() ? shown : card;
                }
                return card && card->list()->model()->rowCount() == 3;
            })) << "the progress of the brain being indexed is not on screen";
            EXPECT_TRUE(card->header()->text().startsWith(QStringLiteral("Indexing")))
                << card->header()->text().toStdString();
        }
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/add-files");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(
            window, folder + u'/' + QString::fromUtf8(GetParam().name) + QStringLiteral(".png"));
        gate.open();
        ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
        EXPECT_EQ(brains->lastReport.get()->indexed, 3);
        EXPECT_EQ(brains->lastReport.get()->failed, 0);
        ASSERT_TRUE(processEventsUntil([&] { return !findVisibleAnywhere<IndexingMenuView>(); }));
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    TranscriptionGate gate;
    QString documents;
    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
    QPointer<sources::AddSourcesSheet> offer;
};

TEST_P(AddFilesRoutesTest, TheChosenFilesAreIndexedIntoTheBrainWithTheirProgressShown)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    openNewBrainAndTake(shell, GetParam().route);
    if (HasFatalFailure()) {
        return;
    }
    chat::ViewModel& session = shell.delegate().chatSession();
    chooseProjectFiles();
    expectIndexedWithProgress(session);
    // The sidebar's row of the brain counts what the run put in, as it counted the empty brain.
    auto* view = findVisibleAnywhere<LumenoMainView>();
    ASSERT_NE(view, nullptr);
    const std::optional<BrainItemNew> brain = shell.delegate().brains()->selectedBrain.get();
    ASSERT_TRUE(brain && brain->brainId);
    EXPECT_TRUE(processEventsUntil([&] {
        SidebarItemView* row = view->sidebar()->rowFor(*brain->brainId);
        return row && row->content().fileCount == QStringLiteral("3");
    })) << "the brain's row shows no count of its files";
    // The first files added ask, once, whether the program may notify when indexing ends.
    const QList<AlertQuestion>& questions = doubles.alerts->questions();
    EXPECT_EQ(
        std::count_if(questions.begin(), questions.end(),
            [](const AlertQuestion& question) { return question.title == QStringLiteral("Enable Notifications"); }),
        1);
    EXPECT_TRUE(
        shell.delegate().environment().defaults->boolValue(QStringLiteral("zariDeruzHasAskedNotificationPermission")));
    if (HasFatalFailure() || GetParam().route != Route::KnowledgeBasePlus) {
        return;
    }
    // The indexed files open in the source's detail, as rows and, with the toggle, as tiles.
    ConnectedSourceRow* files = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        files = shownSourceRow(QStringLiteral("Files & Folders"));
        files = files && files->source().fileCount == 3 ? files : nullptr;
        return files != nullptr;
    }));
    // On a laptop's screen, lower than the sheet's own height, the sheet's foot stays in reach.
    corvane::test::view_checks::ScreenOfSize laptop;
    ASSERT_TRUE(laptop.set(QSize(1280, 720)));
    QTest::mouseClick(files, Qt::LeftButton);
    BrainListViewLumeno* list = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (list = findVisibleAnywhere<BrainListViewLumeno>()); }));
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 3; }));
    // The figures agree with the list the moment it shows its files, counted or not.
    auto* sheet = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(sheet)) << sheet->frameGeometry().height();
    ASSERT_NE(list->disconnectButton(), nullptr);
    const QRect disconnect(list->disconnectButton()->mapToGlobal(QPoint(0, 0)), list->disconnectButton()->size());
    EXPECT_TRUE(list->disconnectButton()->isVisible());
    EXPECT_TRUE(sheet->screen()->availableGeometry().contains(disconnect))
        << disconnect.bottom() << " below " << sheet->screen()->availableGeometry().bottom();
    EXPECT_EQ(sheet->header()->countLabel()->text(), QStringLiteral("3 files total"));
    // The detail's "Sync Now" explains itself with its tip.
    ASSERT_TRUE(processEventsUntil([&] {
        TipAnchor* anchor = TipPresenter::anchorOf(sheet->header()->syncButton());
        return anchor && anchor->bubble() && anchor->bubble()->isVisible()
            && anchor->bubble()->tip() == chat::InAppTip::ReSyncBrainFilesViewTip;
    }));
    EXPECT_EQ(list->controller()->statistics.get().total, 3);
    EXPECT_EQ(list->controller()->statistics.get().indexed, 3);
    QTest::mouseClick(list->layoutToggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil(
        [&] { return list->grid() && list->grid()->isVisible() && list->grid()->cells().rowCount() == 3; }));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/add-files");
    corvane::test::view_checks::checkedShot(list->window(), folder + QStringLiteral("/source-detail-grid.png"));

    // The open sheet follows a switch of appearance, as the window behind it does, and back.
    const QColor lightCard = sheet->palette().color(QPalette::Window);
    const auto expectAppearance = [&] {
        EXPECT_EQ(sheet->palette().color(QPalette::Window), AssetColor::contentCardLumeno().current());
        EXPECT_EQ(sheet->addButton()->palette().color(QPalette::ButtonText), CorvaneTheme::Primary::p500().current());
        EXPECT_TRUE(sheet->header()->syncButton()->styleSheet().contains(
            CorvaneTheme::Primary::subtle().current().name(QColor::HexArgb)))
            << sheet->header()->syncButton()->styleSheet().toStdString();
        auto* footer = sheet->findChild<QWidget*>(QStringLiteral("footerBar"));
        ASSERT_NE(footer, nullptr);
        EXPECT_TRUE(footer->styleSheet().contains(
            withOpacity(AssetColor::LumenoBgColor().current(), 0.5).name(QColor::HexArgb)))
            << footer->styleSheet().toStdString();
    };
    // Back to the rows: their header, names and states read in either look.
    QTest::mouseClick(list->layoutToggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !list->grid()->isVisible() && list->rows().size() == 3; }));
    const auto expectReadable = [&](bool dark) {
        EXPECT_EQ(appearance_reading::unreadableLabels(list, dark).join(QStringLiteral(" | ")).toStdString(), "")
            << (dark ? "dark" : "light");
        auto* strip = list->findChild<QWidget*>(QStringLiteral("headerStrip"));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(appearance_reading::groundOf(strip).lightnessF() < 0.5, dark)
            << appearance_reading::groundOf(strip).name().toStdString();
    };
    applyCorvaneTheme(*application, true);
    QCoreApplication::processEvents();
    EXPECT_NE(sheet->palette().color(QPalette::Window), lightCard) << "the sheet kept its light background";
    expectAppearance();
    expectReadable(true);
    corvane::test::view_checks::checkedShot(sheet->window(), folder + QStringLiteral("/source-detail-dark.png"));
    applyCorvaneTheme(*application, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->palette().color(QPalette::Window), lightCard);
    expectAppearance();
    expectReadable(false);
}

INSTANTIATE_TEST_SUITE_P(Routes, AddFilesRoutesTest,
    ::testing::Values(RouteCase { "KnowledgeBasePlus", Route::KnowledgeBasePlus },
        RouteCase { "AddSourcesBrowse", Route::AddSourcesBrowse },
        RouteCase { "ChatAddMyFiles", Route::ChatAddMyFiles }),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

/// The brain window's buttons say files and folders: their chooser takes a folder as chosen.
class AddFolderRoutesTest : public AddFilesRoutesTest
{
protected:
    /// A new brain takes the project folder by the test's route and indexes it.
    void indexProjectFolder(Program& shell)
    {
        openNewBrainAndTake(shell, GetParam().route);
        if (!HasFatalFailure()) {
            chooseProjectFolder();
        }
        if (!HasFatalFailure()) {
            expectIndexedWithProgress(shell.delegate().chatSession());
        }
    }
};

TEST_P(AddFolderRoutesTest, AChosenFolderIsIndexedIntoTheBrainAsOneFolder)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    indexProjectFolder(shell);
    if (HasFatalFailure()) {
        return;
    }
    ConnectedSourceRow* files = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        files = shownSourceRow(QStringLiteral("Files & Folders"));
        return files && files->source().fileCount == 3;
    }));
    EXPECT_EQ(files->source().folderCount, 1);
    EXPECT_TRUE(files->subtitleText().startsWith(u"1 folder · 3 files")) << files->subtitleText().toStdString();
    // The sidebar's badge counts the run's files too, and follows a file taken out afterwards.
    const auto badge = [this] {
        const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
        return rows.size() == 1 ? rows.first()->content().fileCount.value_or(QString()) : QString();
    };
    EXPECT_TRUE(processEventsUntil([&] { return badge() == QStringLiteral("3"); })) << badge().toStdString();
    ASSERT_TRUE(brains->removals()
                    .removeFileFromBrain(
                        { QDir(documents).filePath(QStringLiteral("budget.txt")) }, QStringLiteral("budget.txt"))
                    .ok());
    EXPECT_TRUE(processEventsUntil([&] {
        files = shownSourceRow(QStringLiteral("Files & Folders"));
        return badge() == QStringLiteral("2") && files && files->source().fileCount == 2;
    })) << badge().toStdString();

    // The run wrote the synced file as it took and freed its lock; a level another copy of the
    // program writes into the same file afterwards, in place and keeping the file's time, is still
    // taken over.
    SyncedKeyValueStore& synced = *shell.delegate().environment().synced;
    DataSensitivityStore& sensitivity = shell.delegate().dataSensitivity();
    const DataSensitivityLevel other = sensitivity.current() == DataSensitivityLevel::professional
        ? DataSensitivityLevel::general
        : DataSensitivityLevel::professional;
    QVariantMap elsewhere;
    for (const QString& key : synced.keys()) {
        elsewhere.insert(key, *synced.value(key));
    }
    elsewhere.insert(DataSensitivityStore::levelKey, rawValue(other));
    elsewhere.insert(DataSensitivityStore::explicitKey, true);
    {
        const QDateTime kept = QFileInfo(synced.path()).lastModified();
        QFile file(synced.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        file.write(encodeSettings(elsewhere));
        ASSERT_TRUE(file.setFileTime(kept, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(processEventsUntil([&] { return sensitivity.current() == other; }))
        << rawValue(sensitivity.current()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, AddFolderRoutesTest,
    ::testing::Values(RouteCase { "KnowledgeBasePlus", Route::KnowledgeBasePlus },
        RouteCase { "AddSourcesBrowse", Route::AddSourcesBrowse }),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

/// A folder indexed into the brain, one of its files then deleted from inside it in the source's
/// detail, the road a user takes.
class FolderFileDeleteRouteTest : public AddFolderRoutesTest
{
protected:
    /// The sources of the brain's answer to a question on the budget, as the chat asks the brain.
    QStringList budgetSources(Program& shell)
    {
        BrainContextRequest request;
        request.brainName = QStringLiteral("Orion Notes");
        request.textSelected = QStringLiteral("How much does the Orion launch event cost in euros?");
        request.brainItem = brains->selectedBrain.get();
        const BrainContextResult found = async_test::awaitResult(
            shell.delegate().environment().brainContext->getBrainContextEnhancedWithMetadata(request));
        EXPECT_FALSE(found.error.has_value()) << found.error->describe().toStdString();
        QStringList sources;
        for (const Document& document : found.documents) {
            sources.append(QFileInfo(document.source()).fileName());
        }
        return sources;
    }
};

// The file's row in the opened folder offers Delete as a top-level row does: chosen, the row leaves
// the folder, which stays open with the others, and a question on what the file said finds it no more.
TEST_P(FolderFileDeleteRouteTest, AFileDeletedInsideItsFolderLeavesTheFolderAndTheBrainsAnswers)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    indexProjectFolder(shell);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(budgetSources(shell).contains(QStringLiteral("budget.txt"))) << "the budget is found before";

    ConnectedSourceRow* files = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        files = shownSourceRow(QStringLiteral("Files & Folders"));
        return files && files->source().fileCount == 3 && files->isEnabled() && !QApplication::activeModalWidget();
    }));
    QTest::mouseClick(files, Qt::LeftButton);
    BrainListViewLumeno* list = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        list = findVisibleAnywhere<BrainListViewLumeno>();
        return list && list->rows().size() == 1;
    }));
    const auto shownNames = [&] {
        QStringList names;
        for (const BrainFileRowWidget* row : list->rows()) {
            names.append(row->content()->title()->text());
        }
        return names;
    };
    EXPECT_EQ(shownNames(), QStringList { QStringLiteral("Orion") });
    QTest::mouseDClick(list->rows().constFirst(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 3; })) << shownNames().join(u',').toStdString();
    BrainFileRowWidget* budget = nullptr;
    for (BrainFileRowWidget* row : list->rows()) {
        budget = row->content()->title()->text().startsWith(QStringLiteral("budget")) ? row : budget;
    }
    ASSERT_NE(budget, nullptr) << shownNames().join(u',').toStdString();

    QTest::mouseClick(budget->menuButton(), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (menu = findVisibleAnywhere<QMenu>()); }));
    const QList<QAction*> actions = menu->actions();
    const auto remove = std::find_if(
        actions.begin(), actions.end(), [](QAction* action) { return action->text() == QStringLiteral("Delete"); });
    ASSERT_NE(remove, actions.end()) << "a file inside a folder offers no Delete";
    EXPECT_TRUE((*remove)->isEnabled());
    menu->close();
    (*remove)->trigger();
    ASSERT_TRUE(processEventsUntil([&] {
        return list->rows().size() == 2 && !brains->removals().isDeletingFiles.get();
    })) << shownNames().join(u',').toStdString();
    for (const QString& name : shownNames()) {
        EXPECT_FALSE(name.startsWith(QStringLiteral("budget"))) << name.toStdString();
    }
    EXPECT_FALSE(list->controller()->isTopLevel()) << "the folder stays open";
    EXPECT_TRUE(processEventsUntil([&] {
        files = shownSourceRow(QStringLiteral("Files & Folders"));
        return files && files->source().fileCount == 2;
    }));
    const QStringList after = budgetSources(shell);
    EXPECT_FALSE(after.contains(QStringLiteral("budget.txt"))) << after.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, FolderFileDeleteRouteTest,
    ::testing::Values(RouteCase { "KnowledgeBasePlus", Route::KnowledgeBasePlus }),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

/// A home an earlier version left: its files were indexed (their chunks are in the brain's store)
/// but their records never got the indexed mark, and the once-only back-fill had run before.
class OlderHomeMarksTest : public AddFilesRoutesTest
{
protected:
    /// The program again over the same home and settings, as at the next launch.
    AppEnvironment relaunchedEnvironment()
    {
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.defaults = defaults;
        return AppEnvironment::compose(std::move(machine));
    }

    /// Forgets the marks of every file record, as the earlier version stored them.
    static void forgetMarks(StoreContext& context)
    {
        auto files = context.fetch<BrainFiles>();
        ASSERT_TRUE(files);
        for (BrainFiles file : *files) {
            if (file.isFile) {
                file.isFullyLoadedAsync.reset();
                context.update(file);
            }
        }
        ASSERT_TRUE(context.save());
    }

    static QList<std::optional<QString>> fileMarks(StoreContext& context)
    {
        QList<std::optional<QString>> marks;
        auto files = context.fetch<BrainFiles>();
        EXPECT_TRUE(files);
        for (const BrainFiles& file : files ? *files : QList<BrainFiles>()) {
            if (file.isFile) {
                marks.append(file.isFullyLoadedAsync);
            }
        }
        return marks;
    }

    static void launch(Program& shell)
    {
        QSignalSpy finished(&shell.delegate(), &AppDelegate::launchJobsFinished);
        shell.shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
    }

    std::shared_ptr<UserDefaults> defaults;
};

TEST_P(OlderHomeMarksTest, FilesIndexedBeforeTheirMarksWereKeptReadAsIndexedAfterOneRepairAtLaunch)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    {
        AppEnvironment first = environment();
        defaults = first.defaults;
        Program shell(*application, std::move(first));
        openNewBrainAndTake(shell, GetParam().route);
        if (HasFatalFailure()) {
            return;
        }
        chooseProjectFiles();
        expectIndexedWithProgress(shell.delegate().chatSession());
        if (HasFatalFailure()) {
            return;
        }
        forgetMarks(shell.delegate().stores().main().viewContext());
        if (HasFatalFailure()) {
            return;
        }
        defaults->remove(IndexedMarkRepair::flagKey);
    }

    {
        Program shell(*application, relaunchedEnvironment());
        launch(shell);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(defaults->contains(IndexedMarkRepair::flagKey));
        shell.shell().showMainWindow();
        ASSERT_TRUE(processEventsUntil([&] {
            window = shell.shell().windows().window(WindowSlots::mainWindow);
            return window && window->isVisible() && window->findChild<LumenoMainView*>();
        }));
        main = window->findChild<LumenoMainView*>();
        SidebarItemView* row = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            const QList<SidebarItemView*> rows
                = main->sidebar() ? main->sidebar()->brainRows() : QList<SidebarItemView*>();
            row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
            return row != nullptr;
        }));
        QTest::mouseClick(row, Qt::LeftButton);
        QAbstractButton* knowledgeBase = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            knowledgeBase = window->findChild<QAbstractButton*>(QStringLiteral("knowledgeBaseButton"));
            return knowledgeBase && knowledgeBase->isVisible();
        }));
        QTest::mouseClick(knowledgeBase, Qt::LeftButton);
        ConnectedSourceRow* files = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            files = shownSourceRow(QStringLiteral("Files & Folders"));
            return files && files->source().fileCount == 3;
        }));
        QTest::mouseClick(files, Qt::LeftButton);
        BrainListViewLumeno* list = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (list = findVisibleAnywhere<BrainListViewLumeno>()); }));
        ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 3; }));
        for (const auto* shown : list->rows()) {
            const BrainListFileView* fileRow = shown->content();
            ASSERT_NE(fileRow, nullptr);
            EXPECT_EQ(fileRow->capsule(), nullptr) << fileRow->capsule()->text().toStdString();
            ASSERT_NE(fileRow->indexedLabel(), nullptr);
            EXPECT_EQ(fileRow->indexedLabel()->text(), QStringLiteral("Indexed"));
        }
        forgetMarks(shell.delegate().stores().main().viewContext());
    }

    // The repair is done once: records left without a mark afterwards are not its to change.
    Program shell(*application, relaunchedEnvironment());
    launch(shell);
    if (HasFatalFailure()) {
        return;
    }
    const QList<std::optional<QString>> marks = fileMarks(shell.delegate().stores().main().viewContext());
    EXPECT_EQ(marks, (QList<std::optional<QString>>(3, std::nullopt)));
}

INSTANTIATE_TEST_SUITE_P(Routes, OlderHomeMarksTest,
    ::testing::Values(RouteCase { "KnowledgeBasePlus", Route::KnowledgeBasePlus }),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

/// The chooser's roads while another brain's run holds the indexing lock, as the example brain's
/// run does while it reads its pages at the end of the onboarding, when a new user makes their
/// first brain.
class ChooserWhileIndexingTest : public AddFilesRoutesTest
{
protected:
    /// The widget tests' main runs every test of this binary in one QApplication.
    static QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

    /// The banners the window shows now, in order.
    static QStringList shownBanners()
    {
        QStringList texts;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QLabel* label : top->findChildren<QLabel*>(QStringLiteral("bannerMessage"))) {
                if (label->isVisible()) {
                    texts << label->text();
                }
            }
        }
        return texts;
    }
};

TEST_P(ChooserWhileIndexingTest, APickRefusedWhileAnotherBrainIsIndexedSaysSoAndTheSamePickWorksOnceItEnds)
{
    Program shell(application(), environment());
    openNewBrain(shell);
    if (HasFatalFailure()) {
        return;
    }
    IndexingHub& hub = *shell.delegate().environment().indexing->hub;
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    Result<IndexingLease> other
        = hub.acquireLockWithoutSession(QStringLiteral("another"), QStringLiteral("Another"), QString(), QString());
    ASSERT_TRUE(other.ok());

    takeRoute(GetParam().route);
    chooseProjectFolder();
    // The chooser has closed: what became of the pick is said on the window, inside it.
    EXPECT_TRUE(processEventsUntil([&] { return shownBanners().contains(BrainViewModel::lockHeldMessage); }))
        << "banners: " << shownBanners().join(QStringLiteral(" | ")).toStdString();
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("bannerMessage"))) {
        const QRect shown(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(!label->isVisible() || window->rect().contains(shown))
            << "a banner outside the window at " << shown.x() << "," << shown.y();
    }
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(gate.entered()) << "a run started while another brain held the lock";
    EXPECT_FALSE(brains->lastReport.get().has_value());
    EXPECT_FALSE(brains->topLevelRows().selectedBrainHasContent()) << "the refused pick left rows in the brain";
    EXPECT_EQ(brains->selectedBrain.get()->name, QStringLiteral("Orion Notes"));

    // The other run ends; the user picks the folder again from the panel, and it is indexed.
    ASSERT_TRUE(other->release().ok());
    clickFilesRow();
    chooseProjectFolder();
    expectIndexedWithProgress(shell.delegate().chatSession());
}

INSTANTIATE_TEST_SUITE_P(Routes, ChooserWhileIndexingTest,
    ::testing::Values(RouteCase { "KnowledgeBasePlus", Route::KnowledgeBasePlus },
        RouteCase { "AddSourcesBrowse", Route::AddSourcesBrowse }),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

/// The add-web panel where the running program offers it: inside the add-sources sheet ("Web
/// Page"), and on its own from an empty web row of the knowledge-base panel.
class AddWebRoutesTest : public AddFilesRoutesTest
{
protected:
    void expectAPageReadAsItsScriptsLeaveIt(test::ScriptedServer& pages);

    /// Types `pages`, one a line, into the add-sources sheet's "Web Page" panel and adds them.
    void handToWebPanel(const QStringList& pages) { main_window_steps::addThroughWebPanel(offer, pages); }

    /// Types `page` into the add-sources sheet's "Web Page" panel and adds it; returns once the
    /// brain's run has reported.
    void addThroughWebPanel(const QString& page)
    {
        handToWebPanel({ page });
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(processEventsUntil([&] { return !offer; })) << "the sheet closes once the page is handed over";
        ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
    }

    /// Opens a new brain and adds the server's page at `path` to it through the web panel.
    void addPageToNewBrain(Program& shell, const QString& path)
    {
        openNewBrain(shell);
        if (!HasFatalFailure()) {
            addThroughWebPanel(server.url(path).toString());
        }
    }

    /// Opens the "Web Pages" source from the knowledge panel once it counts `count` pages; returns
    /// its file list once it shows them.
    BrainListViewLumeno* openWebPages(qsizetype count)
    {
        ConnectedSourceRow* pages = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            pages = shownSourceRow(QStringLiteral("Web Pages"));
            return pages && pages->source().fileCount == count;
        }));
        if (!pages) {
            return nullptr;
        }
        QTest::mouseClick(pages, Qt::LeftButton);
        BrainListViewLumeno* list = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (list = findVisibleAnywhere<BrainListViewLumeno>()); }));
        if (list) {
            EXPECT_TRUE(processEventsUntil([&] { return list->rows().size() == count; }));
        }
        return list;
    }
};

TEST_P(AddWebRoutesTest, WebPagesAreAddedThroughTheSheetsTheWindowOffers)
{
    server.on("GET", QStringLiteral("/orion"),
        test::ScriptedResponse { 200, { { "Content-Type", "text/html" } },
            "<html><head><title>Orion launch</title></head><body><p>The Orion launch is on March "
            "3.</p></body></html>" });
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    addPageToNewBrain(shell, QStringLiteral("/orion"));
    if (HasFatalFailure()) {
        return;
    }
    const QString page = server.url(QStringLiteral("/orion")).toString();
    // The run's end tells a page as a page; "1 file" for it reads as though something else went in.
    const QString brainName = brains->selectedBrain.get()->name.value_or(QString());
    QStringList told;
    EXPECT_TRUE(processEventsUntil([&] {
        told.clear();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (LumenoErrorItemView* card : top->findChildren<LumenoErrorItemView*>()) {
                if (card->isVisible() && card->message()->text().startsWith(u"Successfully indexed")) {
                    told.append(card->message()->text());
                }
            }
        }
        return !told.isEmpty();
    }));
    EXPECT_EQ(told, QStringList { QStringLiteral("Successfully indexed 1 page in ") + brainName });
    QStringList shown;
    for (const BrainFiles& row : brains->topLevelRows().brainFilesArray.get()) {
        shown.append(row.path.value_or(QString()));
    }
    EXPECT_TRUE(shown.contains(page)) << shown.join(u',').toStdString();

    // The source's detail lists the page as indexed, as the brain's counts say, under the page's
    // own title rather than its host.
    BrainListViewLumeno* list = openWebPages(1);
    ASSERT_TRUE(list && list->rows().size() == 1);
    const BrainListFileView* pageRow = list->rows().constFirst()->content();
    ASSERT_NE(pageRow, nullptr);
    ASSERT_NE(pageRow->title(), nullptr);
    EXPECT_EQ(pageRow->title()->text(), QStringLiteral("Orion launch"));
    // An answer citing the page names it so too, whichever brain the chat is in.
    const RenderServices render = mainWindowRenderServices(shell.delegate(), nullptr, nullptr);
    ASSERT_TRUE(render.webSourceTitle);
    EXPECT_EQ(render.webSourceTitle(brains->selectedBrain.get()->name.value_or(QString()), page),
        QStringLiteral("Orion launch"));
    EXPECT_EQ(render.webSourceTitle(QString(), page), QStringLiteral("Orion launch"));
    EXPECT_EQ(render.webSourceTitle(QString(), server.url(QStringLiteral("/elsewhere")).toString()), QString());
    EXPECT_EQ(pageRow->capsule(), nullptr) << pageRow->capsule()->text().toStdString();
    ASSERT_NE(pageRow->indexedLabel(), nullptr);
    EXPECT_EQ(pageRow->indexedLabel()->text(), QStringLiteral("Indexed"));

    // Deleted from its row's menu, the page leaves the knowledge panel's counts and rows with it.
    QTest::mouseClick(list->rows().constFirst()->menuButton(), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (menu = findVisibleAnywhere<QMenu>()); }));
    const QList<QAction*> actions = menu->actions();
    const auto remove = std::find_if(
        actions.begin(), actions.end(), [](QAction* action) { return action->text() == QStringLiteral("Delete"); });
    ASSERT_NE(remove, actions.end());
    menu->close();
    (*remove)->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().isEmpty(); }));
    QPointer<sources::SourceDetailSheetView> detail = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_TRUE(detail);
    detail->close();
    ASSERT_TRUE(processEventsUntil([&] { return !detail; }));
    auto* knowledge = window->findChild<KnowledgeBaseLumenoView*>();
    ASSERT_NE(knowledge, nullptr);
    const auto webpagesCard = [&]() -> QString {
        for (const KnowledgeBaseMetricCardView* card : knowledge->metrics()->cards()) {
            if (card->labelText() == QStringLiteral("Webpages")) {
                return card->valueText();
            }
        }
        return QString();
    };
    ConnectedSourceRow* pages = nullptr;
    EXPECT_TRUE(processEventsUntil([&] {
        pages = shownSourceRow(QStringLiteral("Web Pages"));
        return pages && pages->source().fileCount == 0 && webpagesCard() == QStringLiteral("0");
    })) << (pages ? pages->subtitleText().toStdString() : std::string("no Web Pages row"))
        << ", Webpages " << webpagesCard().toStdString();

    sources::AddWebViewNewUI* panel = nullptr;
    ConnectedSourceRow* videos = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (videos = shownSourceRow(QStringLiteral("YouTube"))); }));
    QTest::mouseClick(videos, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return (panel = findVisibleAnywhere<sources::AddWebViewNewUI>()); }));
    EXPECT_EQ(panel->model().fileType(), indexing::BrainFileType::YouTube);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(panel->window(), folder + QStringLiteral("/add-web-in-window.png"));
    QPointer<sources::AddWebViewNewUI> shownPanel(panel);
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !shownPanel || !shownPanel->isVisible(); }));
}

// A page that answers 404 is listed with its failure, which the user reads in the status popover;
// the sheet then closes and goes away with the popover its row opened.
TEST_P(AddWebRoutesTest, AFailedPageShowsWhyAndItsSheetClosesAfterThePopoverWasRead)
{
    server.on("GET", QStringLiteral("/gone"),
        test::ScriptedResponse { 404, { { "Content-Type", "text/html" } }, "<html><body>Not here</body></html>" });
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    addPageToNewBrain(shell, QStringLiteral("/gone"));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(brains->lastReport.get()->indexed, 0);
    EXPECT_EQ(brains->lastReport.get()->failed, 1);

    BrainListViewLumeno* list = openWebPages(1);
    ASSERT_TRUE(list && list->rows().size() == 1);
    BrainListFileView* row = list->rows().constFirst()->content();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexedLabel(), nullptr) << "a page that failed is not shown as indexed";
    EXPECT_EQ(row->status().message, QStringLiteral("Error fetching content"));

    PopoverDelays& delays = BrainListFileView::delays();
    const PopoverDelays saved = delays;
    delays = { 5, 5, 5, 5 };
    row->statusHovered(true);
    const bool opened = processEventsUntil([&] { return row->isStatusPopoverShown(); });
    delays = saved;
    ASSERT_TRUE(opened) << "the failure is explained where the user points";
    EXPECT_EQ(row->statusPopover()->text(), QStringLiteral("Error fetching content"));

    QPointer<sources::SourceDetailSheetView> detail = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_TRUE(detail);
    QTest::mouseClick(detail->header()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !detail; })) << "the closed sheet is gone";
    // The window stays usable: the source opens again with the page.
    list = openWebPages(1);
    ASSERT_TRUE(list && list->rows().size() == 1);
}

// Pages that fail beside one still being read: the indexing card names each by its address (a page
// that answered 404 or nothing has no title) and says why it was not indexed, in the words its
// row in the brain keeps, rather than a full bar that reads as done.
TEST_P(AddWebRoutesTest, TheIndexingCardNamesEachFailedPageAndSaysWhy)
{
    server.on("GET", QStringLiteral("/gone"),
        test::ScriptedResponse { 404, { { "Content-Type", "text/html" } }, "<html><body>Not here</body></html>" });
    server.on("GET", QStringLiteral("/blank"), test::ScriptedResponse { 200, { { "Content-Type", "text/html" } }, "" });
    // The third page is read for its title at once; read for the brain by the document parsers'
    // browser (the one that says which browser it is), it answers once the card was read, so the
    // run, and its card, last until then.
    auto released = std::make_shared<std::atomic<bool>>(false);
    server.respond("GET", QStringLiteral("/tides"), [released](const test::RecordedRequest& request) {
        const bool held = request.headers.count("sec-ch-ua") > 0;
        for (int i = 0; held && i < 1200 && !released->load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return test::ScriptedResponse { 200, { { "Content-Type", "text/html" } },
            "<html><head><title>Tides</title></head><body><p>High water at noon.</p></body></html>" };
    });
    struct Release
    {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { flag->store(true); }
    } release { released };
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    openNewBrain(shell);
    if (HasFatalFailure()) {
        return;
    }
    const QString gone = server.url(QStringLiteral("/gone")).toString();
    const QString blank = server.url(QStringLiteral("/blank")).toString();
    const QString tides = server.url(QStringLiteral("/tides")).toString();
    ASSERT_NO_FATAL_FAILURE(handToWebPanel({ gone, blank, tides }));

    IndexingMenuView* card = nullptr;
    QStringList shown;
    const auto failedRows = [&] {
        card = nullptr;
        for (IndexingMenuView* candidate : window->findChildren<IndexingMenuView*>()) {
            card = candidate->isVisible() ? candidate : card;
        }
        shown.clear();
        int failed = 0;
        const QAbstractItemModel* rows = card ? card->list()->model() : nullptr;
        for (int i = 0; rows && i < rows->rowCount(); ++i) {
            const QModelIndex at = rows->index(i, 0);
            const QString failure = at.data(IndexingFilesModel::FailureRole).toString();
            shown << at.data(Qt::DisplayRole).toString() + QStringLiteral(" | ") + failure;
            failed += failure.isEmpty() ? 0 : 1;
        }
        return failed == 2;
    };
    ASSERT_TRUE(processEventsUntil(failedRows)) << shown.join(QStringLiteral("; ")).toStdString();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/add-files");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(card, folder + QStringLiteral("/indexing-card-failed-pages.png"));
    QHash<QString, QString> failures;
    const QAbstractItemModel* rows = card->list()->model();
    for (int i = 0; i < rows->rowCount(); ++i) {
        const QModelIndex at = rows->index(i, 0);
        failures.insert(at.data(Qt::DisplayRole).toString(), at.data(IndexingFilesModel::FailureRole).toString());
    }
    const auto address = [](const QString& page) {
        return page.mid(page.indexOf(QStringLiteral("//")) + 2);
    };
    ASSERT_TRUE(failures.contains(address(gone))) << shown.join(QStringLiteral("; ")).toStdString();
    ASSERT_TRUE(failures.contains(address(blank))) << shown.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(failures.value(address(gone)), QStringLiteral("Error fetching content"));
    EXPECT_FALSE(failures.value(address(blank)).isEmpty());

    release.flag->store(true);
    ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
    EXPECT_EQ(brains->lastReport.get()->failed, 2);
    // The card said what the brain's rows keep.
    const Result<QList<BrainFiles>> kept = shell.delegate().stores().main().viewContext().fetch<BrainFiles>();
    ASSERT_TRUE(kept.ok());
    int compared = 0;
    for (const BrainFiles& row : *kept) {
        const QString path = row.path.value_or(QString());
        if (path == gone || path == blank) {
            ++compared;
            EXPECT_EQ(row.error.value_or(QString()), failures.value(address(path))) << path.toStdString();
        }
    }
    EXPECT_EQ(compared, 2);
}

/// A page whose only text is what its script writes.
test::ScriptedResponse scriptWrittenPage()
{
    return test::ScriptedResponse { 200, { { "Content-Type", "text/html" } },
        "<html><head><title>Launch</title></head><body><p id=\"day\"></p><p id=\"crew\"></p><script>"
        "document.getElementById('day').textContent = ['The', 'Vega', 'launch', 'is', 'on', 'May', "
        "'9.'].join(' ');"
        // Drawn in an animation frame, as pages that render their content do: a page read hidden gets none.
        "requestAnimationFrame(function () { document.getElementById('crew').textContent = ['Its', 'crew', "
        "'of', 'four', 'boards', 'at', 'dawn.'].join(' '); });</script></body></html>" };
}

/// The program as main() composes it, with its window services: `pages` serves a page whose text
/// its scripts write, added to a new brain through the web panel; the brain indexes that text.
void AddWebRoutesTest::expectAPageReadAsItsScriptsLeaveIt(test::ScriptedServer& pages)
{
    pages.on("GET", QStringLiteral("/launch"), scriptWrittenPage());
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    Program::addWindowServices(machine);
    Program shell(*application, AppEnvironment::compose(std::move(machine)));
    openNewBrain(shell);
    if (HasFatalFailure()) {
        return;
    }
    addThroughWebPanel(pages.url(QStringLiteral("/launch")).toString());
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(brains->lastReport.get()->failed, 0);
    EXPECT_EQ(brains->lastReport.get()->indexed, 1);
    const std::optional<BrainItemNew> brain = brains->selectedBrain.get();
    ASSERT_TRUE(brain.has_value());
    const QString indexed = program_desk::indexedText(shell.delegate(), brain->objectId);
    EXPECT_TRUE(indexed.contains(QStringLiteral("The Vega launch is on May 9."))) << indexed.toStdString();
    EXPECT_TRUE(indexed.contains(QStringLiteral("Its crew of four boards at dawn."))) << indexed.toStdString();
    EXPECT_FALSE(pages.requestsTo("GET", QStringLiteral("/launch")).empty());
}

TEST_P(AddWebRoutesTest, APageIsReadAsItsScriptsLeaveIt)
{
    expectAPageReadAsItsScriptsLeaveIt(server);
}

/// Adds the test authority to the certificates this process trusts (the system's store as the
/// program's client reads it) for the life of the object.
class TrustedTestAuthority
{
public:
    TrustedTestAuthority()
        : m_before(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_before;
        trusting.addCaCertificates(QStringLiteral(CORVANE_TEST_DATA_DIR "/tls/ca.pem"));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedTestAuthority() { QSslConfiguration::setDefaultConfiguration(m_before); }
    TrustedTestAuthority(const TrustedTestAuthority&) = delete;
    TrustedTestAuthority& operator=(const TrustedTestAuthority&) = delete;

private:
    QSslConfiguration m_before;
};

// A page served over https under an authority the system trusts but the web engine's own database
// does not hold (a company's): the page is read with its scripts run, as over http, and not only
// through the plain fetch that runs none.
TEST_P(AddWebRoutesTest, AnHttpsPageUnderAnAuthorityTheSystemTrustsIsReadAsItsScriptsLeaveIt)
{
    const TrustedTestAuthority trusted;
    test::ScriptedServer secure(test::ScriptedServer::Tls { QStringLiteral(CORVANE_TEST_DATA_DIR "/tls/server.pem"),
        QStringLiteral(CORVANE_TEST_DATA_DIR "/tls/server-key.pem") });
    expectAPageReadAsItsScriptsLeaveIt(secure);
}

// With the tracing switch on and every area's log enabled, a page added by its address leaves
// neither the address's path, nor the page's words, nor the brain's name in the log.
TEST_P(AddWebRoutesTest, TheTracedLogHoldsNeitherThePagesAddressNorItsText)
{
    server.on("GET", QStringLiteral("/kowalski-private/anna-cv"),
        test::ScriptedResponse { 200, { { "Content-Type", "text/html" } },
            "<html><head><title>Anna Kowalski CV</title></head><body><p>Anna Kowalski, "
            "anna.kowalski@example.org, lives at Rua Augusta 27.</p></body></html>" });
    test::TracedLog log;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment configured = environment();
    configured.defaults->setValue(AppDelegate::traceSwitchKey, QStringLiteral("1"));
    Program shell(*application, std::move(configured));
    openNewBrain(shell);
    if (HasFatalFailure()) {
        return;
    }
    addThroughWebPanel(server.url(QStringLiteral("/kowalski-private/anna-cv")).toString());
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(brains->lastReport.get()->indexed, 1);
    ASSERT_GT(log.lines().size(), 20);
    log.expectNoLineHolds({ QStringLiteral("kowalski"), QStringLiteral("anna-cv"), QStringLiteral("Rua Augusta"),
        QStringLiteral("example.org"), QStringLiteral("Orion Notes"), server.baseUrl().authority(), home.path() });
}

INSTANTIATE_TEST_SUITE_P(Routes, AddWebRoutesTest, ::testing::Values(RouteCase { "WebPage", Route::AddSourcesBrowse }),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

} // namespace corvane::ui::add_files_routes_test
