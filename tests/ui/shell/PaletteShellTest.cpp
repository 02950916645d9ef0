// The command palette in the program as `main()` builds it: opened by its hot key's signal and by
// the writing features, typed into, answered by the scripted server and followed up in the chat.

#include "program/Program.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramDesk.h"
#include "ProgramOverHome.h"

#include "ai/engine/WritingHost.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreadStore.h"
#include "chat/ViewModel.h"
#include "foundation/Tasks.h"
#include "palette/PaletteListModel.h"
#include "palette/PaletteSuggestions.h"
#include "palette/SuperCommandVM.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/Automation.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemorySecretStore.h"
#include "platform/SyntheticKeys.h"
#include "store/StoreStacks.h"
#include "testing/AccessibilityReads.h"
#include "testing/AsyncTestSupport.h"
#include "testing/EventLoopChecks.h"
#include "testing/HeldAccessibilityRead.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "testing/WorkflowSteps.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/kit/TextFields.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/palette/BrainPopUpView.h"
#include "ui/palette/SuperCommandMarkdownPreview.h"
#include "ui/palette/SuperCommandNewView.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

namespace corvane::ui {
namespace ui_shell_palette_shell_test {

using async_test::processEventsUntil;

class PaletteShellTest : public ::testing::Test
{
protected:
    /// With `heldAfterFirst`, the answer stops after its first piece until the test releases that hold.
    /// Without `answers`, the test scripts the model's answers itself.
    explicit PaletteShellTest(const QString& heldAfterFirst = QString(), bool answers = true)
        : doubles(makeTestPlatformServices())
    {
        server.on("GET", QStringLiteral("/catalogue.json"), test::ScriptedResponse::json("[]"));
        if (!answers) {
            return;
        }
        test::ScriptedResponse answer;
        answer.headers = { { "Content-Type", "text/event-stream" } };
        for (const char* piece : { "The palette ", "answers ", "here." }) {
            test::ScriptedChunk chunk;
            chunk.bytes = QByteArrayLiteral("data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"") + piece
                + QByteArrayLiteral("\"}}]}\n\n");
            chunk.delayBefore = std::chrono::milliseconds(10);
            chunk.heldUntil = answer.chunks.size() == 1 ? heldAfterFirst : QString();
            answer.chunks.push_back(std::move(chunk));
        }
        answer.chunks.push_back({ "data: [DONE]\n\n", std::chrono::milliseconds(10), QString() });
        server.on("POST", QStringLiteral("/v1/chat/completions"), std::move(answer));
    }

    /// The palette's model is the user's own server, saved as "Custom AI".
    AppEnvironment environment()
    {
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.syntheticKeys = keys;
        if (front || editor) {
            if (front) {
                program_desk::keysFollowTheKeyboard(*front);
            }
            machine.syntheticKeys = editor ? editor : std::static_pointer_cast<SyntheticKeys>(front);
            machine.windowSystem = windows;
        }
        if (desktop) {
            machine.accessibility = desktop;
        }
        AppEnvironment e = AppEnvironment::compose(std::move(machine));
        // The model catalogue comes from the scripted server, so its fetch (and the providers' boot
        // after it) ends while the program runs instead of waiting on an address that never answers.
        e.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ProviderMetaManager connections(ProviderMetaManager::defaultKey, e.platform.secrets.get(), e.synced.get());
        // Waited for with the event loop running as it does in the program (a nested loop would
        // end early on a quit left over from an earlier program in this process).
        std::optional<bool> saved;
        auto save = [](ProviderMetaManager* manager, ProviderMeta meta, std::optional<bool>* out) -> QCoro::Task<void> {
            auto saving = manager->saveSelection(std::move(meta), aiProvider::rawValue(AIProviderEnum::lmStudio));
            *out = co_await std::move(saving);
        };
        detach(save(&connections, ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") }, &saved),
            QStringLiteral("saving the test's connection"));
        EXPECT_TRUE(processEventsUntil([&] { return saved.has_value(); }) && *saved);
        FeatureModelStorage(*e.synced, e.defaults.get(), false)
            .saveSelection(
                ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
                QStringLiteral("accuracySuperCommand"));
        return e;
    }

    /// The program, its launch finished.
    Program* launch()
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        auto shell = std::make_unique<Program>(*application, environment());
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        // The launch's own reads (saved connections, run-once loads) end before the test does.
        if (!processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; })) {
            return nullptr;
        }
        program = std::move(shell);
        return program.get();
    }

    SuperCommandNewView* askKindlyOverSelection(const QString& answer = QStringLiteral("The palette answers here."));

    /// From now on every text put on the clipboard is kept in `copied`.
    void recordClipboard()
    {
        QObject::connect(doubles.clipboard.get(), &Clipboard::changed, &clipboardWatch, [this](ClipboardMode mode) {
            if (mode == ClipboardMode::Clipboard) {
                copied.append(doubles.clipboard->text());
            }
        });
    }

    /// Keychain reads the program started in its last turns end while it still runs (their store
    /// goes with the program): a few turns pass with no new one.
    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        if (desktop) {
            EXPECT_TRUE(async_test::readsAreBack(*desktop));
        }
        program.reset();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::shared_ptr<RecordingSyntheticKeys> keys = std::make_shared<RecordingSyntheticKeys>();
    /// When set, the application in front (its Copy puts its selection on the clipboard) in a
    /// desktop whose front window the test chooses.
    std::shared_ptr<ScriptedFrontApplication> front;
    /// When set, the keys go to this editor in front instead.
    std::shared_ptr<SyntheticKeys> editor;
    std::shared_ptr<ScriptedWindowSystem> windows = std::make_shared<ScriptedWindowSystem>();
    /// When set, the desktop's accessibility service.
    std::shared_ptr<ScriptedAccessibility> desktop;
    std::unique_ptr<Program> program;
    QObject clipboardWatch;
    QStringList copied;
};

/// Clicks the palette's "Follow Up" and reads back the one conversation it stored; none when the
/// palette stayed or the store holds another count of conversations.
std::optional<BrainMessages> followUp(Program& shell, SuperCommandNewView* palette)
{
    QTest::mouseClick(palette->followUpButton(), Qt::LeftButton);
    if (!processEventsUntil([&] { return !palette->isVisible(); })) {
        return std::nullopt;
    }
    chat::ChatThreadStore threads(shell.delegate().stores().chat());
    const auto stored = threads.fetchThreads(chat::ThreadQuery {});
    if (!stored || stored->size() != 1) {
        return std::nullopt;
    }
    return stored->at(0);
}

/// The palette, once it is on screen, asked `hint` as the user types it and presses Return, with
/// `answer` shown; null when it never showed or answered.
SuperCommandNewView* askOpenPalette(
    Program& shell, const QString& hint, const QString& answer = QStringLiteral("The palette answers here."))
{
    SuperCommandNewView* palette = nullptr;
    if (!processEventsUntil([&] {
            palette = shell.shell().palette().window();
            return palette && palette->isVisible();
        })) {
        return nullptr;
    }
    palette::SuperCommandVM* model = shell.shell().palette().model();
    palette->setHintText(hint);
    if (!processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; })) {
        return nullptr;
    }
    QTest::keyClick(palette->field(), Qt::Key_Return);
    const bool answered = processEventsUntil(
        [&] { return model->commandRun().previewText.get() == answer && !model->commandRun().showLoader.get(); });
    return answered ? palette : nullptr;
}

/// The rows the palette's list shows, by their titles.
QStringList shownRows(SuperCommandNewView* palette)
{
    QStringList rows;
    const QAbstractItemModel* model = palette->list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        rows << model->index(row, 0).data(Qt::DisplayRole).toString();
    }
    return rows;
}

/// Whether a visible label or text view in `window` shows `text`.
bool showsText(QWidget* window, const QString& text)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(text)) {
            return true;
        }
    }
    for (QTextEdit* view : window->findChildren<QTextEdit*>()) {
        if (view->isVisible() && view->toPlainText().contains(text)) {
            return true;
        }
    }
    return false;
}

TEST_F(PaletteShellTest, TheHotKeysSignalOpensThePaletteWhichAnswersAndFollowsUpInTheChat)
{
    Program* launched = launch();
    ASSERT_TRUE(launched);
    Program& shell = *launched;

    Q_EMIT shell.delegate().commandPaletteRequested();
    SuperCommandNewView* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell.shell().palette().window();
        return palette && palette->isVisible();
    }));
    palette::SuperCommandVM* model = shell.shell().palette().model();
    ASSERT_NE(model, nullptr);

    QTest::keyClicks(palette->field(), QStringLiteral("preferences"));
    ASSERT_TRUE(processEventsUntil([&] {
        const QAbstractItemModel* rows = palette->list()->model();
        return rows->rowCount() == 13 && rows->index(0, 0).data().toString() == QStringLiteral("Preferences");
    }));

    palette->setHintText(QStringLiteral("Say something about nothing in particular"));
    ASSERT_TRUE(processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; }));
    QTest::keyClick(palette->field(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        return model->commandRun().previewText.get() == QStringLiteral("The palette answers here.")
            && !model->commandRun().showLoader.get();
    }));
    ASSERT_TRUE(processEventsUntil([&] { return palette->followUpButton()->isVisible(); }));
    // Losing the focus with an answer shown keeps the palette.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(palette, &deactivate);
    EXPECT_TRUE(palette->isVisible());

    const std::optional<BrainMessages> stored = followUp(shell, palette);
    ASSERT_TRUE(stored.has_value()) << "one conversation is stored and the palette closes";
    EXPECT_EQ(stored->title, QStringLiteral("Say something about nothi"));
    // The main window opens on the stored thread and builds its content before the test ends.
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell.shell().windows().window(WindowSlots::mainWindow);
        auto* view = main ? main->findChild<LumenoMainView*>() : nullptr;
        return main && main->isVisible() && view && view->sidebar() && view->sidebar()->isVisible();
    }));
    // The main window is closed and gone while the program that made it still runs.
    QPointer<QWidget> main = shell.shell().windows().window(WindowSlots::mainWindow);
    main->close();
    ASSERT_TRUE(processEventsUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !main || !main->isVisible();
    }));
    ASSERT_TRUE(processEventsUntil([&] { return !shell.delegate().chatSession().hasActiveStreaming(); }));

    // The writing features open the same palette on the text they hand in.
    shell.delegate().environment().writingHost->openSuperCommand(
        QStringLiteral("A text handed in"), QString(), PaletteSnippetItem { QString() });
    ASSERT_TRUE(processEventsUntil([&] { return palette->isVisible(); }));
    EXPECT_EQ(model->userSelectedText.get(), QStringLiteral("A text handed in"));
    EXPECT_EQ(model->placeHolder.get(), QStringLiteral("A text handed in"));
    // With a text, the commands that need one are offered.
    EXPECT_GE(
        palette::indexOfCategory(model->superCommandAndCategoryModel.get(), palette::SuperCommandCategory::command), 0);
    QTest::keyClick(palette->field(), Qt::Key_Escape);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(model->userSelectedText.get().isEmpty());
}

// The main window already shows the chat's list of conversations when the user follows a palette
// answer up: it turns to the conversation just stored, the answer on screen, and the list counts it.
TEST_F(PaletteShellTest, FollowUpTurnsTheOpenMainWindowToTheStoredConversation)
{
    Program* launched = launch();
    ASSERT_TRUE(launched);
    Program& shell = *launched;
    shell.shell().showMainWindow();
    QWidget* main = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        main = shell.shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && main->findChild<LumenoMainView*>();
    }));

    Q_EMIT shell.delegate().commandPaletteRequested();
    SuperCommandNewView* palette = askOpenPalette(shell, QStringLiteral("Say something about nothing in particular"));
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return palette->followUpButton()->isVisible(); }));
    const std::optional<BrainMessages> stored = followUp(shell, palette);
    ASSERT_TRUE(stored.has_value()) << "one conversation is stored and the palette closes";
    EXPECT_TRUE(processEventsUntil([&] {
        main = shell.shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && shell.delegate().chatSession().session().currentUUID == stored->id
            && showsText(main, QStringLiteral("The palette answers here."));
    })) << "the main window is not on the conversation the palette stored: current "
        << (shell.delegate().chatSession().session().currentUUID == stored->id) << ", answer shown "
        << (main && showsText(main, QStringLiteral("The palette answers here.")));
}

/// The rows of `area` in `image` holding a pixel unlike `background`, as runs of [first, last].
QList<std::pair<int, int>> inkBands(const QImage& image, const QRect& area, const QColor& background)
{
    QList<std::pair<int, int>> bands;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ink = std::abs(pixel.lightness() - background.lightness()) > 40;
        }
        if (ink && !bands.isEmpty() && bands.last().second == y - 1 - area.top()) {
            bands.last().second = y - area.top();
        } else if (ink) {
            bands.append({ y - area.top(), y - area.top() });
        }
    }
    return bands;
}

// A palette answer followed up in the chat is listed with its long question as the card's
// summary: two whole lines under the title, the first from its top, the second ending in "…".
TEST_F(PaletteShellTest, AFollowedUpAnswersCardShowsTwoWholeLinesOfItsLongQuestion)
{
    Program* launched = launch();
    ASSERT_TRUE(launched);
    Program& shell = *launched;
    const QString selection = QStringLiteral(
        "Thank you all for coming to the planning session yesterday, the notes are attached below and the "
        "open questions about the venue, the catering budget, the shuttle times from the station and the "
        "speakers' travel are listed at the end so that each owner can answer them before Friday's call.");
    shell.delegate().environment().writingHost->openSuperCommand(
        selection, QString(), PaletteSnippetItem { QString() });
    SuperCommandNewView* palette = askOpenPalette(shell, QStringLiteral("Say it kindly"));
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return palette->followUpButton()->isVisible(); }));
    const std::optional<BrainMessages> stored = followUp(shell, palette);
    ASSERT_TRUE(stored.has_value());
    LumenoMainView* main = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(WindowSlots::mainWindow);
        main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        return main && main->sidebar() && main->sidebar()->defaultChatRow()->isVisible();
    }));
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ChatThreadCardView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        card = nullptr;
        for (ChatListLumenoView* list : main->window()->findChildren<ChatListLumenoView*>()) {
            for (ChatThreadCardView* shown : list->isVisible() ? list->cards() : QList<ChatThreadCardView*>()) {
                card = shown->chatData().origID == stored->id && shown->isVisible() ? shown : card;
            }
        }
        return card != nullptr;
    }));
    auto* preview = card->findChild<QLabel*>(QStringLiteral("preview"));
    auto* title = card->findChild<QLabel*>(QStringLiteral("title"));
    auto* badge = card->findChild<QWidget*>(QStringLiteral("messageBadge"));
    ASSERT_TRUE(preview && title && badge);
    ASSERT_TRUE(processEventsUntil([&] { return preview->isVisible() && preview->height() > 0; }));
    EXPECT_LE(title->geometry().bottom(), preview->geometry().top());
    EXPECT_LE(preview->mapTo(card, QPoint(0, preview->height())).y(), badge->mapTo(card, QPoint()).y());

    // Drawn: two lines of ink, neither cut at the label's edges.
    const QImage shot = card->grab().toImage();
    const QRect area(preview->mapTo(card, QPoint()), preview->size());
    const QColor background = shot.pixelColor(area.left() - 4, area.center().y());
    const QList<std::pair<int, int>> bands = inkBands(shot, area, background);
    ASSERT_EQ(bands.size(), 2) << "the summary shows " << bands.size() << " bands of text";
    EXPECT_GT(bands.first().first, 0) << "the first line is cut at its top";
    // Both lines hold letters that rise and letters that fall: a line cut short draws a lower band.
    EXPECT_NEAR(bands.first().second - bands.first().first, bands.last().second - bands.last().first, 1)
        << "the lines are drawn at different heights";

    // The lines shown are the question's first words, the second ending where the text is cut.
    const QStringList lines = preview->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << preview->text().toStdString();
    EXPECT_TRUE(selection.startsWith(lines[0] + u' ')) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("…"))) << lines[1].toStdString();
    EXPECT_TRUE(preview->accessibleName().startsWith(selection)) << "a screen reader reads the whole question";
}

// Closing the palette empties its preview, so an answer read from the preview after the close is
// an empty paste: the user's selection would be replaced by nothing.
// With the writing features hidden from the status menu, its "Utils" entry is gone with them; the
// transcription window is still reached from the palette's "Record Notes" and from both of its keys.
TEST_F(PaletteShellTest, TheTranscriptionWindowOpensFromThePaletteAndItsKeysWithTheWritingFeaturesHidden)
{
    Program* launched = launch();
    ASSERT_TRUE(launched);
    Program& shell = *launched;
    shell.delegate().environment().defaults->setValue(QStringLiteral("Modern"), true);
    const auto transcription = [&shell]() -> QWidget* {
        QWidget* window = shell.shell().windows().window(QStringLiteral("audioCaptureWindow"));
        return window && window->isVisible() ? window : nullptr;
    };
    ASSERT_EQ(transcription(), nullptr);

    Q_EMIT shell.delegate().commandPaletteRequested();
    SuperCommandNewView* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell.shell().palette().window();
        return palette && palette->isVisible();
    }));
    QTest::keyClicks(palette->field(), QStringLiteral("Record Notes"));
    QStringList offered;
    ASSERT_TRUE(processEventsUntil([&] {
        const QAbstractItemModel* rows = palette->list()->model();
        offered.clear();
        for (int i = 0; i < rows->rowCount(); ++i) {
            offered << rows->index(i, 0).data().toString();
        }
        return offered.contains(QStringLiteral("Record Notes"));
    })) << offered.join(QStringLiteral(", ")).toStdString();
    QTest::keyClick(palette->field(), Qt::Key_Return);
    QPointer<QWidget> opened;
    ASSERT_TRUE(processEventsUntil([&] { return (opened = transcription()); })) << "the palette opened nothing";
    opened->close();
    ASSERT_TRUE(processEventsUntil([&] { return !transcription(); }));

    const Qt::KeyboardModifiers controlCommand = Qt::ControlModifier | Qt::MetaModifier;
    for (const Qt::Key key : { Qt::Key_A, Qt::Key_M }) {
        SCOPED_TRACE(int(key));
        ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(controlCommand, key))) << "no grab holds the key";
        ASSERT_TRUE(processEventsUntil([&] { return (opened = transcription()); }));
        opened->close();
        ASSERT_TRUE(processEventsUntil([&] { return !transcription(); }));
    }
}

/// The program launched with its clipboard recorded, and the palette the writing features open on
/// a selected text, asked to say it kindly, showing `answer`; null when it did not.
SuperCommandNewView* PaletteShellTest::askKindlyOverSelection(const QString& answer)
{
    Program* shell = launch();
    if (!shell) {
        return nullptr;
    }
    recordClipboard();
    shell->delegate().environment().writingHost->openSuperCommand(
        QStringLiteral("the meeting are moved to tuesday"), QString(), PaletteSnippetItem { QString() });
    return askOpenPalette(*shell, QStringLiteral("Say it kindly"), answer);
}

TEST_F(PaletteShellTest, InsertTextPastesTheAnswerOverTheSelection)
{
    SuperCommandNewView* palette = askKindlyOverSelection();
    ASSERT_NE(palette, nullptr);
    Program& shell = *program;
    palette::SuperCommandVM* model = shell.shell().palette().model();
    // The answer streams in: the button shows once the last words are in.
    ASSERT_TRUE(processEventsUntil([&] {
        return palette->insertButton()->isVisible() && !model->commandRun().showLoader.get()
            && model->commandRun().previewText.get() == QStringLiteral("The palette answers here.");
    })) << model->commandRun().previewText.get().toStdString();

    QTest::mouseClick(palette->insertButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !keys->sent.isEmpty(); }));
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(keys->sent, QStringList { QStringLiteral("paste") });
    EXPECT_EQ(copied.value(0), QStringLiteral("The palette answers here."));
}

/// The palette's answer stops after its first words until the test lets the rest come.
class PaletteHeldAnswerTest : public PaletteShellTest
{
protected:
    PaletteHeldAnswerTest()
        : PaletteShellTest(QStringLiteral("rest of the answer"))
    { }
};

// Half an answer is never handed on: while the answer streams, the palette offers neither Insert
// Text, Copy nor Follow Up, and their keys do nothing; once the last words are in, all three show
// and Insert Text pastes the whole answer.
TEST_F(PaletteHeldAnswerTest, NothingActsOnTheAnswerBeforeItsLastWordsAreIn)
{
    // The first words are on screen; the rest is held at the server.
    SuperCommandNewView* palette = askKindlyOverSelection(QStringLiteral("The palette "));
    ASSERT_NE(palette, nullptr);
    Program& shell = *program;
    palette::SuperCommandVM* model = shell.shell().palette().model();
    ASSERT_TRUE(processEventsUntil([&] { return palette->preview()->isVisible(); }));
    QApplication::processEvents();
    const auto offered = [&] {
        QStringList shown;
        for (QAbstractButton* button : { palette->copyButton(), palette->followUpButton(), palette->insertButton() }) {
            if (button->isVisible()) {
                shown << button->text();
            }
        }
        return shown;
    };
    EXPECT_EQ(offered(), QStringList()) << "offered on half an answer";
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_C, Qt::Key_T }) {
        QTest::keyClick(palette->field(), key, Qt::ControlModifier);
    }
    QApplication::processEvents();
    EXPECT_TRUE(keys->sent.isEmpty()) << "half an answer was pasted";
    EXPECT_TRUE(copied.isEmpty()) << "half an answer was copied";
    EXPECT_TRUE(palette->isVisible());
    const auto threads = chat::ChatThreadStore(shell.delegate().stores().chat()).fetchThreads(chat::ThreadQuery {});
    ASSERT_TRUE(threads.ok());
    EXPECT_TRUE(threads->isEmpty()) << "half an answer was followed up in the chat";

    server.release(QStringLiteral("rest of the answer"));
    ASSERT_TRUE(processEventsUntil([&] {
        return model->commandRun().previewText.get() == QStringLiteral("The palette answers here.")
            && offered()
            == QStringList { palette->copyButton()->text(), palette->followUpButton()->text(),
                   palette->insertButton()->text() };
    })) << offered().join(u',').toStdString();
    // The bar sits under the answer, inside the palette.
    const QRect insert(palette->insertButton()->mapTo(palette, QPoint()), palette->insertButton()->size());
    EXPECT_TRUE(palette->rect().contains(insert));
    EXPECT_GE(insert.top(), palette->preview()->mapTo(palette, QPoint()).y() + palette->preview()->height());
    QTest::keyClick(palette->field(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return !keys->sent.isEmpty(); }));
    EXPECT_EQ(keys->sent, QStringList { QStringLiteral("paste") });
    EXPECT_EQ(copied.value(0), QStringLiteral("The palette answers here."));
}

/// The palette answering, with the program's own questions shown as dialogs, as `main()` shows them.
class PaletteQuitQuestionTest : public PaletteHeldAnswerTest
{
protected:
    PaletteQuitQuestionTest() { doubles.services.alerts = std::make_shared<SignalAlertService>(); }
};

// The palette stays on screen, above other windows, while its answer streams; the user goes back to
// the main window and quits there. The confirmation comes up above the palette, with the keyboard,
// and its Cancel keeps the program and the palette's answer going.
TEST_F(PaletteQuitQuestionTest, TheQuitConfirmationComesUpAboveTheAnsweringPaletteWithTheKeyboard)
{
    SuperCommandNewView* palette = askKindlyOverSelection(QStringLiteral("The palette "));
    ASSERT_NE(palette, nullptr);
    Program& shell = *program;
    ASSERT_TRUE(palette->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    shell.shell().showMainWindow();
    QWidget* main = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        main = shell.shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible();
    }));
    main->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == main; }));
    ASSERT_TRUE(palette->isVisible()) << "the palette went away while it answers";

    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    QDialog* question = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"alertDialog" && window->isVisible()) {
                question = qobject_cast<QDialog*>(window);
            }
        }
        return question != nullptr;
    }));
    EXPECT_EQ(question->windowTitle(), AppDelegate::quitQuestion);
    EXPECT_TRUE(question->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        << "the confirmation sits in the layer under the palette, which covers it";
    EXPECT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == question; }))
        << "the keyboard is not with the confirmation";
    EXPECT_TRUE(palette->isVisible());

    auto* cancel = question->findChild<QPushButton*>(QStringLiteral("alertButton1"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !question || !question->isVisible(); }));
    server.release(QStringLiteral("rest of the answer"));
    EXPECT_TRUE(processEventsUntil([&] {
        return shell.shell().palette().model()->commandRun().previewText.get()
            == QStringLiteral("The palette answers here.");
    }));
}

/// The model's answers are scripted by each test.
class PaletteScriptedAnswersTest : public PaletteShellTest
{
protected:
    PaletteScriptedAnswersTest()
        : PaletteShellTest(QString(), false)
    { }

    /// The buttons of the bottom bar on screen, by their titles.
    static QStringList offered(SuperCommandNewView* palette)
    {
        QStringList shown;
        for (QAbstractButton* button : { palette->copyButton(), palette->followUpButton(), palette->insertButton() }) {
            if (button->isVisible()) {
                shown << button->text();
            }
        }
        return shown;
    }

    /// The palette the writing features open on a selected text, the clipboard recorded from then
    /// on; null when it did not show. Launches the program unless given it.
    SuperCommandNewView* openOverSelection(Program* shell = nullptr)
    {
        shell = shell ? shell : launch();
        if (!shell) {
            return nullptr;
        }
        recordClipboard();
        shell->delegate().environment().writingHost->openSuperCommand(
            QStringLiteral("the meeting are moved to tuesday"), QString(), PaletteSnippetItem { QString() });
        SuperCommandNewView* palette = nullptr;
        processEventsUntil([&] {
            palette = shell->shell().palette().window();
            return palette && palette->isVisible();
        });
        return palette && palette->isVisible() ? palette : nullptr;
    }

    /// After a run that failed with `partial` written: the error is on screen beside that text, and
    /// neither the bar nor its keys hand the text on as the answer.
    void expectFailedRunHandsNothingOn(SuperCommandNewView* palette, const QString& partial)
    {
        palette::SuperCommandVM* model = program->shell().palette().model();
        ASSERT_TRUE(processEventsUntil(
            [&] { return !model->commandRun().statusText.get().isEmpty() && !model->commandRun().showLoader.get(); }));
        QApplication::processEvents();
        EXPECT_TRUE(model->commandRun().previewText.get().contains(partial))
            << model->commandRun().previewText.get().toStdString();
        EXPECT_TRUE(showsText(palette, model->commandRun().statusText.get())) << "the error is not on screen";
        EXPECT_EQ(offered(palette), QStringList()) << "offered on a failed run's text";
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_C, Qt::Key_T }) {
            QTest::keyClick(palette->field(), key, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_TRUE(keys->sent.isEmpty()) << "a failed run's text was pasted";
        EXPECT_TRUE(copied.isEmpty()) << "a failed run's text was copied";
        EXPECT_TRUE(palette->isVisible());
        const auto threads
            = chat::ChatThreadStore(program->delegate().stores().chat()).fetchThreads(chat::ThreadQuery {});
        ASSERT_TRUE(threads.ok());
        EXPECT_TRUE(threads->isEmpty()) << "a failed run's text was followed up in the chat";
    }
};

// The answer's stream breaks after its first words: they stay in sight with the error beside them,
// and nothing offers them as the answer.
TEST_F(PaletteScriptedAnswersTest, AnAnswerCutShortShowsItsErrorAndOffersNothingToInsertOrCopy)
{
    test::ScriptedResponse cut;
    // A body longer than what is sent: the cut is seen however the chunks arrive.
    cut.headers = { { "Content-Type", "text/event-stream" }, { "Content-Length", "4000" } };
    for (const char* piece : { "The palette ", "answers " }) {
        cut.chunks.push_back({ QByteArrayLiteral("data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"") + piece
                + QByteArrayLiteral("\"}}]}\n\n"),
            std::chrono::milliseconds(10), QString() });
    }
    cut.cutAfterChunks = true;
    server.on("POST", QStringLiteral("/v1/chat/completions"), std::move(cut));
    SuperCommandNewView* palette = openOverSelection();
    ASSERT_NE(palette, nullptr);
    palette->setHintText(QStringLiteral("Say it kindly"));
    ASSERT_TRUE(processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; }));
    QTest::keyClick(palette->field(), Qt::Key_Return);
    expectFailedRunHandsNothingOn(palette, QStringLiteral("The palette answers"));
}

// A workflow run again after a whole answer, whose second step fails this time: the first step's
// text stays in sight with the error beside it, and nothing offers it as the workflow's answer (the
// bar the first answer brought stays without its buttons).
TEST_F(PaletteScriptedAnswersTest, AWorkflowThatFailsPartWayShowsItsErrorAndOffersNothingToInsertOrCopy)
{
    auto asked = std::make_shared<std::atomic<int>>(0);
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [asked](const test::RecordedRequest& request) {
        switch (asked->fetch_add(1)) {
        case 0:
        case 2:
            return test::ScriptedResponse::chatAnswer(request, "Draft: the meeting moves to Tuesday.");
        case 1:
            return test::ScriptedResponse::chatAnswer(request, "The meeting moves to Tuesday, kindly put.");
        default:
            return test::ScriptedResponse::json(R"({"error":{"message":"The model is not available"}})", 400);
        }
    });
    Program* shell = launch();
    ASSERT_TRUE(shell);
    Workflow workflow;
    workflow.id = QUuid::createUuid();
    workflow.name = QStringLiteral("Tidy and send");
    workflow.agents = { test::workflowStep(AgentTool::ai, ActionType::process, 0),
        test::workflowStep(AgentTool::ai, ActionType::process, 1) };
    workflow.agents[0].inputSource = AgentInputSource::initial;
    const WorkflowRunServices run = shell->delegate().workflowWiring().workflowRunServices();
    ASSERT_TRUE(run.workflows);
    ASSERT_TRUE(run.workflows->createWorkflow(workflow).ok());
    SuperCommandNewView* palette = openOverSelection(shell);
    ASSERT_NE(palette, nullptr);
    palette->setHintText(QStringLiteral("Tidy and send"));
    ASSERT_TRUE(processEventsUntil([&] {
        return shownRows(palette) == QStringList { QStringLiteral("WorkFlow"), QStringLiteral("Tidy and send") };
    })) << shownRows(palette).join(u'|').toStdString();
    QTest::keyClick(palette->field(), Qt::Key_Return);
    palette::SuperCommandVM* model = shell->shell().palette().model();
    ASSERT_TRUE(processEventsUntil([&] {
        return model->commandRun().previewText.get() == QStringLiteral("The meeting moves to Tuesday, kindly put.")
            && offered(palette).size() == 3;
    })) << offered(palette).join(u',').toStdString();
    QTest::keyClick(palette->field(), Qt::Key_Return);
    expectFailedRunHandsNothingOn(palette, QStringLiteral("Draft: the meeting moves to Tuesday."));
    EXPECT_EQ(asked->load(), 4) << "the second run did not reach its second step";
}

// A palette answer followed up in the chat is a question of two parts, the selection and the
// instruction, each on its line: run together ("…tuesday.Say it kindly") the model reads one
// sentence. The chat's next request carries it so, and the palette's own question is as before.
TEST_F(PaletteShellTest, AFollowedUpQuestionKeepsTheSelectionAndTheInstructionApart)
{
    SuperCommandNewView* palette = askKindlyOverSelection();
    ASSERT_NE(palette, nullptr);
    Program& shell = *program;
    // The user's messages of the requests that carry `words`.
    const auto userTexts = [&](const QByteArray& words) {
        QStringList texts;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            if (!request.body.contains(words)) {
                continue;
            }
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            for (const nlohmann::json& message : body.value("messages", nlohmann::json::array())) {
                if (message.value("role", std::string()) == "user" && message["content"].is_string()) {
                    texts << QString::fromStdString(message["content"].get<std::string>());
                }
            }
        }
        return texts;
    };
    EXPECT_EQ(
        userTexts("Say it kindly"), QStringList { QStringLiteral("Say it kindly:\nthe meeting are moved to tuesday") });
    ASSERT_TRUE(processEventsUntil([&] { return palette->followUpButton()->isVisible(); }));
    const std::optional<BrainMessages> stored = followUp(shell, palette);
    ASSERT_TRUE(stored.has_value());
    const QString question = QStringLiteral("the meeting are moved to tuesday\nSay it kindly");
    chat::ViewModel& session = shell.delegate().chatSession();
    ASSERT_TRUE(processEventsUntil(
        [&] { return session.session().currentUUID == stored->id && !session.messages().isEmpty(); }));
    EXPECT_EQ(session.messages().first().sendText, question);

    LumenoMainView* main = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(WindowSlots::mainWindow);
        main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        return main != nullptr;
    }));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("Shorter, please")));
    // The earlier turn goes along as the user asked it.
    EXPECT_TRUE(processEventsUntil([&] { return userTexts("Shorter, please").contains(question); }))
        << userTexts("Shorter, please").join(u'|').toStdString();
}

/// The palette opened by its hot key over an editor in front, whose Copy hands over its selection.
class PaletteOverAnEditorTest : public PaletteShellTest
{
protected:
    PaletteOverAnEditorTest() { front = std::make_shared<ScriptedFrontApplication>(doubles.clipboard); }
};

// An editor's select-all that found nothing but its last line break (Tk's select-all, bound to the
// palette's own key, does so in an empty editor), or an application with nothing selected, hands
// in blanks or nothing: the palette opens as over no selection, offers only what needs none, and a
// typed question leaves as one asked over no selection, without the blanks.
TEST_F(PaletteOverAnEditorTest, BlanksOrNothingSelectedOpenThePaletteOverNoSelection)
{
    Program* shell = launch();
    ASSERT_TRUE(shell);
    const struct
    {
        const char* name;
        QString selected;
    } cases[] = {
        { "a line break", QStringLiteral("\n") },
        { "blanks and breaks", QStringLiteral(" \t\n \n") },
        { "nothing", QString() },
    };
    qint64 window = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("wish"), ++window);
        front->selection = ClipboardContent { c.selected, {}, {}, {} };
        if (!c.selected.isEmpty()) {
            ASSERT_TRUE(doubles.clipboard->setText(c.selected, ClipboardMode::Selection));
        }
        const int copiesBefore = front->copies;
        const std::size_t askedBefore = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        Q_EMIT shell->delegate().commandPaletteRequested();
        SuperCommandNewView* palette = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            palette = shell->shell().palette().window();
            return palette && palette->isVisible() && front->copies > copiesBefore;
        }));
        palette::SuperCommandVM* model = shell->shell().palette().model();
        ASSERT_NE(model, nullptr);
        // The capture has ended once the list is rebuilt for what it found.
        ASSERT_TRUE(processEventsUntil([&] {
            const palette::PaletteGroups& shown = model->superCommandAndCategoryModel.get();
            return palette::indexOfCategory(shown, palette::SuperCommandCategory::rewriteCommand) < 0
                && palette::indexOfCategory(shown, palette::SuperCommandCategory::command) < 0;
        })) << "the commands that rewrite a selection are offered";
        EXPECT_TRUE(model->userSelectedText.get().isEmpty());
        EXPECT_EQ(model->placeHolder.get().trimmed(), QStringLiteral("Ask Corvane"));

        palette->setHintText(QStringLiteral("Write a haiku about autumn"));
        ASSERT_TRUE(processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; }));
        QTest::keyClick(palette->field(), Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] {
            return model->commandRun().previewText.get() == QStringLiteral("The palette answers here.")
                && model->commandRun().answerOffered();
        }));
        const auto asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        ASSERT_EQ(asked.size(), askedBefore + 1);
        const auto body = nlohmann::json::parse(asked.back().body.toStdString());
        EXPECT_EQ(body["messages"].back()["content"].get<std::string>(), "Write a haiku about autumn:\n");
        QTest::keyClick(palette->field(), Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return !palette->isVisible(); }));
    }
}

/// The palette over an editor, its notices drawn by the program's own presenter.
class PaletteNoticeOverAnEditorTest : public PaletteOverAnEditorTest
{
protected:
    PaletteNoticeOverAnEditorTest() { doubles.services.alerts = std::make_shared<SignalAlertService>(); }
};

// Over an application with nothing selected the palette says so; the notice takes a place of its
// own in the palette, so that no row of the list lies under it and the list's last row can still
// be scrolled to and clicked.
TEST_F(PaletteNoticeOverAnEditorTest, TheNoticeThatNothingIsSelectedCoversNoRowOfTheList)
{
    Program* shell = launch();
    ASSERT_TRUE(shell);
    program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("wish"), 21);
    front->selection = ClipboardContent {};
    Q_EMIT shell->delegate().commandPaletteRequested();
    SuperCommandNewView* palette = nullptr;
    LumenoErrorItemView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell->shell().palette().window();
        card = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (LumenoErrorItemView* shown : top->findChildren<LumenoErrorItemView*>()) {
                card = shown->isVisible() && shown->message()->text().startsWith(u"No text selected") ? shown : card;
            }
        }
        return palette && palette->isVisible() && card;
    })) << "the palette says nothing of the missing selection";
    corvane::test::view_checks::letTheLoopRun(20);
    EXPECT_EQ(card->window(), palette) << "the notice stands in a window of its own";
    const QRect notice(card->mapToGlobal(QPoint(0, 0)), card->size());
    QListView* list = palette->list();
    const QAbstractItemModel* rows = list->model();
    ASSERT_GE(rows->rowCount(), 1);
    const QRect viewport(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    const auto rowOnScreen = [&](int row) {
        const QRect rect = list->visualRect(rows->index(row, 0));
        return QRect(list->viewport()->mapToGlobal(rect.topLeft()), rect.size()) & viewport;
    };
    for (int row = 0; row < rows->rowCount(); ++row) {
        EXPECT_FALSE(rowOnScreen(row).intersects(notice)) << "the notice lies over row " << row;
    }
    const int last = rows->rowCount() - 1;
    list->scrollTo(rows->index(last, 0));
    corvane::test::view_checks::letTheLoopRun(5);
    const QRect lastRow = rowOnScreen(last);
    EXPECT_EQ(lastRow.size(), list->visualRect(rows->index(last, 0)).size()) << "the last row cannot be shown whole";
    EXPECT_FALSE(lastRow.intersects(notice));
    EXPECT_TRUE(QRect(palette->mapToGlobal(QPoint(0, 0)), palette->size()).contains(notice));
    QTest::keyClick(palette->field(), Qt::Key_Escape);
}

/// How the user came to the palette over an editor's selection.
struct CopyingCase
{
    const char* name;
    /// Selected since the editor came to the front, rather than before the user went to another
    /// window and came back.
    bool selectedSinceInFront;
    int presses;
    int copies;
    /// The desktop's accessibility service reads on a thread of its own, as the desktop's does;
    /// otherwise each read has answered before the palette waits on it, as a read on a busy
    /// machine may: the first press's Copy is then out before the second press.
    bool readsOnOwnThread = true;
    friend void PrintTo(const CopyingCase& c, std::ostream* os) { *os << c.name; }
};

/// The palette over an editor in front; a program of its own for each case, so each opening is
/// the palette's first.
class PaletteCopyingFromAnEditorTest : public PaletteOverAnEditorTest, public ::testing::WithParamInterface<CopyingCase>
{
protected:
    PaletteCopyingFromAnEditorTest()
    {
        desktop = std::make_shared<ScriptedAccessibility>();
        if (GetParam().readsOnOwnThread) {
            desktop->readOnOwnThread();
        }
    }
};

// A selection made before its window came to the front (the user switched away and back) is no
// fresh desktop selection: only a Copy takes it, and the palette must not take the keyboard
// before that Copy reached the editor, also when the hot key is pressed twice in a row, however
// soon the desktop answers the reads of the editor: one Copy goes out for both presses. Selected
// since the window came to the front, the desktop's selection is read and the palette is on
// screen at once. Either way the palette opens over the text and the user's clipboard is theirs.
TEST_P(PaletteCopyingFromAnEditorTest, ThePaletteOpensOverTheEditorsSelectionAndItsCopyReachesTheEditor)
{
    const CopyingCase& c = GetParam();
    Program* shell = launch();
    ASSERT_TRUE(shell);
    const QString selected = QStringLiteral("Could Tobias send the count of crate 41?");
    ASSERT_TRUE(doubles.clipboard->setText(QStringLiteral("the user's own note")));
    front->selection = ClipboardContent { selected, {}, {}, {} };
    if (!c.selectedSinceInFront) {
        ASSERT_TRUE(doubles.clipboard->setText(selected, ClipboardMode::Selection));
        QCoreApplication::processEvents();
        // The user went to another window and came back.
        program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("org.gnome.Nautilus"), 41);
    }
    program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("Tk"), 42);
    if (c.selectedSinceInFront) {
        ASSERT_TRUE(doubles.clipboard->setText(selected, ClipboardMode::Selection));
    }
    ASSERT_TRUE(program_desk::frontHasKeyboard()) << "the user is in the editor";
    for (int press = 0; press < c.presses; ++press) {
        Q_EMIT shell->delegate().commandPaletteRequested();
    }
    SuperCommandNewView* palette = shell->shell().palette().window();
    ASSERT_NE(palette, nullptr);
    if (c.selectedSinceInFront) {
        EXPECT_TRUE(palette->isVisible()) << "the palette waited with the selection at hand";
    }
    palette::SuperCommandVM* model = shell->shell().palette().model();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return model->userSelectedText.get() == selected; }))
        << "the palette opened as over no selection";
    EXPECT_TRUE(processEventsUntil([&] { return palette->isVisible() && palette->field()->hasFocus(); }));
    EXPECT_FALSE(program_desk::frontHasKeyboard());
    EXPECT_EQ(front->copies, c.copies);
    EXPECT_EQ(model->placeHolder.get().toStdString(), palette::shortenedForPlaceholder(selected).toStdString());
    EXPECT_EQ(doubles.clipboard->text().toStdString(), "the user's own note");
}

INSTANTIATE_TEST_SUITE_P(Openings, PaletteCopyingFromAnEditorTest,
    ::testing::Values(CopyingCase { "selected since the window came to the front", true, 1, 0 },
        CopyingCase { "selected before it came back", false, 1, 1 },
        CopyingCase { "selected before it came back, the hot key pressed twice", false, 2, 1 },
        CopyingCase { "selected before it came back, the hot key pressed twice, each read answered at once", false, 2,
            1, false }),
    [](const ::testing::TestParamInfo<CopyingCase>& info) {
        return std::string(info.param.selectedSinceInFront ? "SelectedInFront" : "SelectedBeforeComingBack")
            + (info.param.presses > 1 ? "PressedTwice" : "") + (info.param.readsOnOwnThread ? "" : "ReadAtOnce");
    });

/// The palette over an editor whose field the desktop's accessibility service reads on a thread of
/// its own, where the test can hold that read.
class PaletteOpenedDuringACaptureTest : public PaletteOverAnEditorTest
{
protected:
    PaletteOpenedDuringACaptureTest()
    {
        desktop = std::make_shared<ScriptedAccessibility>();
        reads = std::make_unique<test::HeldAccessibilityRead>(*desktop);
        field->texts.insert(AXAttribute::Role, AXRole::textField);
        desktop->focused = field;
    }

    std::shared_ptr<ScriptedElement> field = std::make_shared<ScriptedElement>();
    std::unique_ptr<test::HeldAccessibilityRead> reads;
};

// The hot key's capture still waits on its read of the editor when the palette is opened from a
// menu on a text of its own: that opening shows at once, and the older capture, once its read is
// back, neither sends its Copy into the palette that now has the keyboard, nor fills, retitles or
// refilters the palette shown for the newer opening, nor tells the user that nothing was selected.
TEST_F(PaletteOpenedDuringACaptureTest, AnOlderCaptureLeavesThePaletteOfANewerOpeningAlone)
{
    Program* shell = launch();
    ASSERT_TRUE(shell);
    const QString selected = QStringLiteral("Could Tobias send the count of crate 41?");
    ASSERT_TRUE(doubles.clipboard->setText(QStringLiteral("the user's own note")));
    front->selection = ClipboardContent { selected, {}, {}, {} };
    field->range = TextRange { 0, selected.size() };
    program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("Tk"), 42);
    ASSERT_TRUE(reads->drain());

    reads->hold(*field);
    Q_EMIT shell->delegate().commandPaletteRequested();
    ASSERT_TRUE(reads->waitUntilHeld());
    SuperCommandNewView* palette = shell->shell().palette().window();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->isVisible()) << "the palette took the keyboard before the Copy";

    const QString handed = QStringLiteral("Draft a reply to the harbour office about the berth");
    shell->shell().palette().open(handed);
    ASSERT_TRUE(palette->isVisible());
    palette::SuperCommandVM* model = shell->shell().palette().model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->userSelectedText.get(), handed);
    const QString title = model->placeHolder.get();
    const QStringList rows = shownRows(palette);
    ASSERT_TRUE(processEventsUntil([&] { return palette->field()->hasFocus(); }));

    reads->release();
    ASSERT_TRUE(reads->drain());
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(front->copies, 0) << "the older capture sent its Copy to the palette";
    if (front->copies > 0) {
        // Its reading of the clipboard after the Copy ends it.
        EXPECT_TRUE(processEventsUntil([&] { return !doubles.alerts->banners().isEmpty(); }));
    }
    EXPECT_EQ(model->userSelectedText.get().toStdString(), handed.toStdString());
    EXPECT_EQ(model->placeHolder.get().toStdString(), title.toStdString());
    EXPECT_EQ(shownRows(palette).join(u'|').toStdString(), rows.join(u'|').toStdString());
    EXPECT_TRUE(palette->isVisible() && palette->field()->hasFocus());
    for (const Banner& banner : doubles.alerts->banners()) {
        ADD_FAILURE() << "the user was told: " << banner.title.toStdString();
    }
    EXPECT_EQ(doubles.clipboard->text().toStdString(), "the user's own note");
}

/// The palette over editors in front whose reads the desktop's accessibility service answers at
/// once, save one the test holds.
class PaletteOverTwoEditorsTest : public PaletteOverAnEditorTest
{
protected:
    PaletteOverTwoEditorsTest() { desktop = std::make_shared<ScriptedAccessibility>(); }
};

// The hot key pressed over one editor, whose capture still waits on the desktop for the page's
// address, then over another editor, where the desktop answers at once: the palette opens over
// the second editor's selection, and the first capture, once its read is back, neither sends a
// Copy into the palette that has the keyboard by then nor tells the user that nothing was selected.
TEST_F(PaletteOverTwoEditorsTest, APressOverAnotherEditorOvertakesACaptureWhoseReadAnswersLate)
{
    Program* shell = launch();
    ASSERT_TRUE(shell);
    ASSERT_TRUE(doubles.clipboard->setText(QStringLiteral("the user's own note")));
    front->selection = ClipboardContent { QStringLiteral("the first editor's words"), {}, {}, {} };
    program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("Tk"), 42);
    // The palette reads the page's address for its list first; the capture's own read is the next.
    desktop->holdRead(1);
    Q_EMIT shell->delegate().commandPaletteRequested();
    ASSERT_TRUE(desktop->holdsRead());
    SuperCommandNewView* palette = shell->shell().palette().window();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->isVisible()) << "the palette took the keyboard before the Copy";
    EXPECT_EQ(front->copies, 0);

    const QString selected = QStringLiteral("Could Tobias send the count of crate 41?");
    program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("org.gnome.TextEditor"), 43);
    front->selection = ClipboardContent { selected, {}, {}, {} };
    Q_EMIT shell->delegate().commandPaletteRequested();
    ASSERT_TRUE(processEventsUntil([&] { return palette->isVisible() && palette->field()->hasFocus(); }));
    EXPECT_EQ(front->copies, 1);
    // The second capture waits for its Copy to land when the first one's read is back.
    desktop->letHeldReadGo();

    palette::SuperCommandVM* model = shell->shell().palette().model();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return model->userSelectedText.get() == selected; }))
        << "the palette opened as over no selection";
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(front->copies, 1) << "the first capture sent its Copy to the palette";
    EXPECT_EQ(model->userSelectedText.get().toStdString(), selected.toStdString());
    EXPECT_EQ(model->placeHolder.get().toStdString(), palette::shortenedForPlaceholder(selected).toStdString());
    EXPECT_TRUE(palette->isVisible() && palette->field()->hasFocus());
    for (const Banner& banner : doubles.alerts->banners()) {
        ADD_FAILURE() << "the user was told: " << banner.title.toStdString();
    }
    EXPECT_EQ(doubles.clipboard->text().toStdString(), "the user's own note");
}

/// A text editor in front, as X11 toolkits keep one: its selection is also the desktop's, and is
/// dropped when another window selects something. A paste either takes the selection's place
/// (most toolkits) or goes in at the caret, leaving the selection (Tk); BackSpace deletes the
/// selection while the caret is in it, otherwise the character before the caret (Tk's rule).
class ScriptedTextEditor final : public SyntheticKeys
{
public:
    explicit ScriptedTextEditor(std::shared_ptr<InMemoryClipboard> clipboard)
        : m_clipboard(std::move(clipboard))
    { }

    /// Selects `part` of `text` with the caret at its end, as a drag over it leaves it.
    void show(const QString& shown, const QString& part)
    {
        text = shown;
        m_from = text.indexOf(part);
        m_to = m_from + part.size();
        m_caret = m_to;
        (void)m_clipboard->setText(part, ClipboardMode::Selection);
    }
    /// Another window selects something: this one's selection is gone, its caret stays.
    void loseSelection(const QString& selectedElsewhere)
    {
        m_from = m_to = -1;
        (void)m_clipboard->setText(selectedElsewhere, ClipboardMode::Selection);
    }

    bool isAvailable() const override { return true; }
    bool sendCopy() override
    {
        if (m_from >= 0 && program_desk::frontHasKeyboard()) {
            (void)m_clipboard->setText(text.mid(m_from, m_to - m_from));
        }
        return true;
    }
    bool sendPaste() override
    {
        const QString pasted = m_clipboard->text();
        if (!pasteKeepsSelection && m_from >= 0) {
            text.remove(m_from, m_to - m_from);
            m_caret = m_from;
            m_from = m_to = -1;
        }
        text.insert(m_caret, pasted);
        if (m_from >= m_caret) {
            m_from += pasted.size();
            m_to += pasted.size();
        }
        m_caret += pasted.size();
        ++pastes;
        return true;
    }
    bool selectToLineStart() override { return true; }
    bool deleteBackward() override
    {
        if (m_from >= 0 && m_caret >= m_from && m_caret <= m_to) {
            text.remove(m_from, m_to - m_from);
            m_caret = m_from;
            m_from = m_to = -1;
        } else if (m_caret > 0) {
            text.remove(--m_caret, 1);
        }
        return true;
    }

    QString text;
    bool pasteKeepsSelection = false;
    int pastes = 0;

private:
    std::shared_ptr<InMemoryClipboard> m_clipboard;
    qsizetype m_from = -1;
    qsizetype m_to = -1;
    qsizetype m_caret = 0;
};

/// The palette over a text editor in front.
class PaletteOverATextEditorTest : public PaletteShellTest
{
protected:
    PaletteOverATextEditorTest() { editor = textEditor; }
    std::shared_ptr<ScriptedTextEditor> textEditor = std::make_shared<ScriptedTextEditor>(doubles.clipboard);
};

// "Insert Text" puts the answer in the selection's place in every editor. A Tk editor's paste goes
// in beside its selection, so there the selection is deleted first (the editor is known by the
// window the selection came from, not the palette in front meanwhile); but only while it is still
// selected there: once another window took the desktop's selection, Tk's BackSpace would take a
// character of the user's text instead, and the answer goes in at the caret with nothing lost.
TEST_F(PaletteOverATextEditorTest, InsertTextTakesTheSelectionsPlaceInEveryEditorAndDeletesNothingElse)
{
    const QString answer = QStringLiteral("The palette answers here.");
    const struct
    {
        const char* name;
        QString windowClass;
        bool pasteKeepsSelection;
        bool selectionTakenElsewhere;
        bool replaced;
    } cases[] = {
        { "a Tk program", QStringLiteral("Tk"), true, false, true },
        { "Tk's own shell", QStringLiteral("Wish"), true, false, true },
        { "an editor whose paste replaces", QStringLiteral("Gedit"), false, false, true },
        { "a Tk editor whose selection went elsewhere", QStringLiteral("Tk"), true, true, false },
    };
    Program* shell = launch();
    ASSERT_TRUE(shell);
    qint64 window = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each opening has a selection of its own, so the capture read is this opening's.
        const QString selected = QStringLiteral("the meeting are moved to tuesday %1").arg(++window);
        textEditor->pasteKeepsSelection = c.pasteKeepsSelection;
        program_desk::bringToFront(shell->delegate(), *windows, c.windowClass, window);
        textEditor->pastes = 0;
        textEditor->show(u"Note: " + selected + u" Thanks.", selected);
        Q_EMIT shell->delegate().commandPaletteRequested();
        palette::SuperCommandVM* model = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            model = shell->shell().palette().model();
            return model && model->userSelectedText.get() == selected;
        }));
        SuperCommandNewView* palette = askOpenPalette(*shell, QStringLiteral("Say it kindly"));
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(processEventsUntil(
            [&] { return model->commandRun().answerOffered() && palette->insertButton()->isVisible(); }));
        if (c.selectionTakenElsewhere) {
            textEditor->loseSelection(QStringLiteral("a word in another window"));
        }
        // The palette itself is the window last seen in front when its answer is inserted.
        program_desk::bringToFront(shell->delegate(), *windows, QStringLiteral("Corvane"), ++window);
        QTest::mouseClick(palette->insertButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return textEditor->pastes == 1; }));
        const QString expected = u"Note: " + (c.replaced ? QString() : selected) + answer + u" Thanks.";
        EXPECT_EQ(textEditor->text.toStdString(), expected.toStdString());
        ASSERT_TRUE(processEventsUntil([&] { return !palette->isVisible(); }));
    }
}

// The palette often opens at the screen's edge, under the selection. A brain's name longer than the
// chooser (the program's own "Corvane Support (Demo)" is one) is read whole in its list, which stays
// on the screen.
TEST_F(PaletteShellTest, TheBrainChooserShowsEachBrainsWholeNameAtTheScreensEdge)
{
    Program* launched = launch();
    ASSERT_TRUE(launched);
    Program& shell = *launched;
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    const QString longName = QStringLiteral("Harbour Survey Archive (Winter Crossings)");
    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = longName;
    ASSERT_TRUE(brains->saveBrain(draft).ok());

    Q_EMIT shell.delegate().commandPaletteRequested();
    SuperCommandNewView* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell.shell().palette().window();
        return palette && palette->isVisible() && palette->brainChooser()->brains().contains(longName);
    }));
    const QRect room = palette->screen()->availableGeometry();
    palette->move(room.right() + 1 - palette->frameGeometry().width(), room.top() + room.height() / 3);
    ASSERT_TRUE(processEventsUntil([&] { return palette->frameGeometry().right() == room.right(); }));

    BrainPopUpView* chooser = palette->brainChooser();
    QTest::keyClick(palette->field(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(chooser->isExpanded());
    QListWidget* list = chooser->list();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return list->isVisible(); }));
    QWidget* popup = list->window();
    EXPECT_TRUE(room.contains(popup->frameGeometry())) << "the list stands off the screen";
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "the names scroll sideways";
    for (int row = 0; row < list->count(); ++row) {
        const QString name = list->item(row)->text();
        const int needed = list->fontMetrics().horizontalAdvance(name);
        const QRect shown = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
        EXPECT_GE(shown.width(), needed) << name.toStdString() << " is cut";
    }
    QTest::keyClick(list, Qt::Key_Escape);
}

} // namespace ui_shell_palette_shell_test
} // namespace corvane::ui
