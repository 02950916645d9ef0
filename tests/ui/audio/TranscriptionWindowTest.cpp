// The transcription window over a controller on doubles; screenshots go under the build folder
// ("artifacts/transcription-*.png").
#include "ui/audio/TranscriptionWindow.h"
#include "audio/TranscriptionController.h"
#include "foundation/UserDefaults.h"
#include "platform/AudioCapture.h"
#include "platform/AudioDecoder.h"
#include "platform/SpeechTranscription.h"
#include "platform/WaveAudio.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/audio/TransTitleBar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Runs the transcription window over a real controller whose microphone, decoder and recognizer
// are doubles, and checks what the user sees and what reaches those doubles. Input arrives as
// clicks, keys and dropped files. The recognizer answers with the number of samples and the
// language it was given, so the transcript itself shows what was passed along. Windows are built
// over the fixture's one controller and settings, which is how a test can reopen one. After input,
// settle() or waitUntilIdle() has to run before most results are read. The title bar's test opens
// its window with scripted services for rewriting, brains and copying.
class TranscriptionWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { open(); }

    void open(TranscriptActionServices actions = {})
    {
        // The old window is destroyed before the new one is built. The assignment alone would
        // construct the new window first, and for a moment two would share the controller.
        window.reset();
        window = std::make_unique<TranscriptionWindow>(controller, *settings, std::move(actions));
        window->show();
        settle();
    }

    // Handling events can post new ones, such as layout requests after a resize, so a test that
    // measures positions asks for several rounds.
    void settle(int rounds = 1)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
        }
    }

    void waitUntilIdle()
    {
        // Keeps the event loop running until the controller is done, for at most 5000 ms. The
        // extra settle() lets the window handle what the end of the work posted.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isTranscribing(), 5000);
        settle();
    }

    // Hands the window a drop of one local file; the path need not exist. The call goes through
    // QObject, where event() is public, while QWidget makes it protected. It is virtual, so the
    // window's own handler still runs.
    void drop(const QString& path)
    {
        QMimeData data;
        // The event only points at this data, which is enough because it is handled before the
        // function returns.
        data.setUrls({ QUrl::fromLocalFile(path) });
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt's application object passes drops only to the target of a drag in progress, which a
        // test cannot start; the window's own event handler is what a real drop reaches.
        static_cast<QObject*>(window.get())->event(&event);
    }

    void screenshot(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(
            window.get(), folder + QStringLiteral("/transcription-") + name + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    // Kept outside open(), so a language picked in one window is still stored when the next one is
    // built.
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    std::shared_ptr<ToneCapture> capture = std::make_shared<ToneCapture>();
    std::shared_ptr<ScriptedSpeechRecognizer> recognizer = std::make_shared<ScriptedSpeechRecognizer>(
        [](std::span<const float> samples, const QString& language) -> Result<QString> {
            return QStringLiteral("heard %1 samples in %2").arg(samples.size()).arg(language);
        });
    // Members are initialised in the order they are declared, so the folder, capture and
    // recognizer have to stand above the controller that receives them. The window stands below it
    // and is destroyed first.
    TranscriptionController controller { TranscriptionServices { recognizer, std::make_shared<ScriptedAudioDecoder>(),
        capture, std::make_shared<SerialLane>(), {}, dir.filePath(QStringLiteral("SoundFiles")) } };
    std::unique_ptr<TranscriptionWindow> window;
};

// The ready face says what to do, from the top: the language row, the heading, how recording
// works, the drop hint over its format chips, then the record button with its key.
TEST_F(TranscriptionWindowTest, TheReadyFaceExplainsRecordingAndDroppingInItsOrder)
{
    window->resize(600, 480);
    settle(3);
    screenshot(QStringLiteral("ready-layout"));
    // Records a failure for a widget that is not found and goes on, so one run names all that are
    // absent. The combined ASSERT below then stops before a null pointer is used.
    const auto labelled = [this](const char* name) {
        QWidget* found = window->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // y() is relative to a widget's own parent, so tops are mapped to the window before they are
    // compared. A null widget gives -1.
    const auto top = [this](QWidget* widget) {
        return widget ? widget->mapTo(window.get(), QPoint(0, 0)).y() : -1;
    };
    QWidget* language = labelled("language");
    auto* heading = qobject_cast<QLabel*>(labelled("readyHeading"));
    auto* explanation = qobject_cast<QLabel*>(labelled("readyExplanation"));
    auto* dropHint = qobject_cast<QLabel*>(labelled("dropHint"));
    auto* record = qobject_cast<QPushButton*>(labelled("record"));
    auto* recordKey = qobject_cast<QLabel*>(labelled("recordKey"));
    ASSERT_TRUE(language && heading && explanation && dropHint && record && recordKey);
    EXPECT_EQ(heading->text(), QStringLiteral("Start recording your notes"));
    EXPECT_EQ(explanation->text(),
        QStringLiteral("Press 'Start recording' to convert your voice notes to text. Transcription starts right after "
                       "you click 'Stop recording'."));
    EXPECT_EQ(dropHint->text(), QStringLiteral("Or drag & drop audio files to transcribe"));
    EXPECT_EQ(record->text(), QStringLiteral("Start recording"));
    EXPECT_EQ(recordKey->text(), QStringLiteral("(Ctrl + r)"));
    EXPECT_EQ(language->width(), 200);

    QStringList chips;
    int chipsTop = -1;
    QWidget* lastChip = nullptr;
    // findChildren() returns the chips in object tree order. Requiring a growing x makes that the
    // order on screen too, so the joined text reads from left to right.
    for (QLabel* chip : window->findChildren<QLabel*>(QStringLiteral("formatChip"))) {
        if (lastChip) {
            EXPECT_GT(chip->mapTo(window.get(), QPoint(0, 0)).x(), lastChip->mapTo(window.get(), QPoint(0, 0)).x());
        }
        chips << chip->text();
        // Overwritten by each chip, so the last chip's top stands for the whole row in the order
        // check.
        chipsTop = top(chip);
        lastChip = chip;
    }
    EXPECT_EQ(chips.join(u' '), QStringLiteral("MP3 MP4 M4A MOV WAV"));
    const QList<int> order { top(language), top(heading), top(explanation), top(dropHint), chipsTop, top(record) };
    // Starts at 1 because each row is compared with the one before it: six tops make five
    // comparisons.
    for (int i = 1; i < order.size(); ++i) {
        EXPECT_GT(order[i], order[i - 1]) << "row " << i << " stands below the one before it";
    }
    // The key label and the button may differ in height, so their middles are compared and not
    // their tops.
    EXPECT_EQ(top(recordKey) + recordKey->height() / 2, top(record) + record->height() / 2) << "the key sits beside it";
    // The button's lower edge has to fit into the 480 pixel high window as well.
    EXPECT_LE(record->mapTo(window.get(), QPoint(0, 0)).y() + record->height(), window->height());
}

// The gear beside the language opens the speech-model settings of whoever opened the window; a
// window that was given none shows no gear.
TEST_F(TranscriptionWindowTest, TheGearOpensTheSpeechModelSettings)
{
    auto* gear = window->findChild<QToolButton*>(QStringLiteral("speechModels"));
    ASSERT_NE(gear, nullptr);
    // The gear is created in any case and stays hidden until an opener is set, so the pointer
    // found above remains valid.
    EXPECT_FALSE(gear->isVisible());
    int opened = 0;
    window->setSpeechModelsOpener([&opened] { ++opened; });
    settle();
    ASSERT_TRUE(gear->isVisible());
    QTest::mouseClick(gear, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(TranscriptionWindowTest, DictationGoesFromReadyToTheResultAndTheEditorHoldsACopy)
{
    EXPECT_EQ(window->face(), TranscriptionWindow::Face::Ready);
    EXPECT_EQ(window->languageName(), QStringLiteral("Auto-detect"))
        << "while nothing is chosen, what the other speech features take";
    // Showing the default must not store it, or it could no longer be told from a language the
    // user picked.
    EXPECT_FALSE(settings->contains(QStringLiteral("previousSelectedAudioLanguage"))) << "opening chose nothing";
    window->findChild<QComboBox*>(QStringLiteral("language"))->setCurrentText(QStringLiteral("English"));
    screenshot(QStringLiteral("ready"));

    // Recording is started by the key here and stopped by the button below, so one run covers both
    // ways in.
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(capture->isRecording());
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("record"))->text(), QStringLiteral("Stop recording"));
    // The tone double gives 16 samples for each unit advanced: 500 makes the 8000 samples that the
    // transcript reports.
    capture->advance(500);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("record")), Qt::LeftButton);
    waitUntilIdle();
    ASSERT_EQ(window->face(), TranscriptionWindow::Face::Result);
    EXPECT_EQ(window->transcript(), QStringLiteral("heard 8000 samples in en"));
    screenshot(QStringLiteral("result"));

    // The editor works on its own copy, so changing its text leaves the controller's final text as
    // it was recognised.
    window->findChild<QPlainTextEdit*>(QStringLiteral("transcript"))->setPlainText(QStringLiteral("edited"));
    EXPECT_EQ(controller.finalText(), QStringLiteral("heard 8000 samples in en"));
}

TEST_F(TranscriptionWindowTest, DroppedFilesOfTheKnownFormatsAreTranscribedInThePickedLanguage)
{
    auto* picker = window->findChild<QComboBox*>(QStringLiteral("language"));
    // The picker already stands on "Auto-detect", and setting the same entry again would signal no
    // change. Going through Dutch first makes the second pick a real one that gets stored.
    picker->setCurrentText(QStringLiteral("Dutch"));
    picker->setCurrentText(QStringLiteral("Auto-detect"));
    EXPECT_EQ(window->languageCode(), QStringLiteral("auto"));
    EXPECT_EQ(settings->stringValue(QStringLiteral("previousSelectedAudioLanguage")), QStringLiteral("Auto-detect"));

    // The upper case extension shows that the format is matched in any case here too.
    const QString path = dir.filePath(QStringLiteral("Note.WAV"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The value 3 does not matter, but the count does: the 1600 samples come back in the
    // transcript.
    file.write(encodeWave(std::vector<std::int16_t>(1600, 3)));
    file.close();

    // Nothing is written at this path, and isSupportedFile() turns the name down by its extension.
    drop(dir.filePath(QStringLiteral("music.aac")));
    settle();
    EXPECT_EQ(recognizer->calls(), 0) << "a format the window does not take is refused";

    drop(path);
    waitUntilIdle();
    EXPECT_EQ(recognizer->calls(), 1) << controller.errorText().toStdString();
    EXPECT_EQ(window->transcript(), QStringLiteral("heard 1600 samples in auto"));

    open();
    EXPECT_EQ(window->languageName(), QStringLiteral("Auto-detect")) << "the pick survives reopening";
}

TEST_F(TranscriptionWindowTest, ALanguageTheModelLacksIsRefusedWhereTheUserSeesIt)
{
    window->findChild<QComboBox*>(QStringLiteral("language"))->setCurrentText(QStringLiteral("French"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("record")), Qt::LeftButton);
    settle();
    // The refusal comes before the microphone is opened, so nothing is recorded that could not be
    // transcribed.
    EXPECT_FALSE(capture->isRecording());
    auto* error = window->findChild<QLabel*>(QStringLiteral("error"));
    EXPECT_TRUE(error->isVisible());
    // The message quotes the language code "fr", not the name "French" from the picker.
    EXPECT_TRUE(error->text().contains(QLatin1String("\"fr\""))) << error->text().toStdString();
    screenshot(QStringLiteral("refused"));
}

TEST_F(TranscriptionWindowTest, ClosingWhileRecordingStopsTheMicrophone)
{
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("record")), Qt::LeftButton);
    settle();
    ASSERT_TRUE(capture->isRecording());
    // No events are run between closing and the check, so the recording has to stop within close()
    // itself.
    window->close();
    EXPECT_FALSE(capture->isRecording());
    // No sound file may stay behind. A folder that was never created also lists as empty.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("SoundFiles"))).entryList(QDir::Files).isEmpty());
}

TEST(TranscriptionWindowFormats, TakesTheFiveFormatsInAnyCase)
{
    for (const char* name : { "a.mp3", "b.MP4", "c.m4a", "d.Mov", "e.wav" }) {
        EXPECT_TRUE(TranscriptionWindow::isSupportedFile(QString::fromLatin1(name))) << name;
    }
    // Two of these test the edges of the rule: "wav" has no extension at all, and in "c.wav.txt"
    // only the last extension counts.
    for (const char* name : { "a.aac", "b.flac", "wav", "c.wav.txt" }) {
        EXPECT_FALSE(TranscriptionWindow::isSupportedFile(QString::fromLatin1(name))) << name;
    }
    // The 33 entries include "Auto-detect", which leaves 32 named languages. Each entry is a pair
    // with the shown name first.
    EXPECT_EQ(TranscriptionWindow::languages().size(), 33);
    EXPECT_EQ(TranscriptionWindow::languages().first().first, QStringLiteral("Auto-detect"));
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

// Matches the action's data and not its shown text. Returns null when no entry fits, and menus
// that are filled on opening have to be filled before the search.
QAction* menuItem(TransTitleBar& bar, TransTitleBar::Menu menu, const QString& title)
{
    for (QAction* action : bar.button(menu)->menu()->actions()) {
        if (action->data().toString() == title) {
            return action;
        }
    }
    return nullptr;
}

TEST_F(TranscriptionWindowTest, TheTitleBarRewritesTheEditorsTextAndKeepsItOnAFailure)
{
    QStringList prompts;
    // One answer for each request, in order: the first rewrite fails and the second succeeds.
    std::vector<Result<QString>> answers { AppError(QStringLiteral("ai"), 1, QStringLiteral("Backend Error")),
        QStringLiteral("Tidy text") };
    QStringList copied;
    TranscriptActionServices services;
    // The prompt is taken by value, so the coroutine has its own copy. Each call removes the
    // answer it uses, so the list has to hold one for every request.
    services.complete = [&](QString prompt, double, int) -> QCoro::Task<Result<QString>> {
        prompts << programText::unmarked(prompt);
        Result<QString> answer = answers.front();
        answers.erase(answers.begin());
        co_return answer;
    };
    // The second name is there to be left out: the menu below is expected to list only "Work".
    services.brains = [] {
        return QStringList { QStringLiteral("Work"), QStringLiteral("xautoInbox") };
    };
    services.copyText = [&](QString text) {
        copied << text;
    };
    // SetUp() opened a window without services. They are passed at construction, so the window has
    // to be built again once they are complete.
    open(std::move(services));

    const QString path = dir.filePath(QStringLiteral("memo.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeWave(std::vector<std::int16_t>(1600, 3)));
    file.close();
    drop(path);
    waitUntilIdle();
    ASSERT_EQ(window->face(), TranscriptionWindow::Face::Result);
    auto* editor = window->findChild<QPlainTextEdit*>(QStringLiteral("transcript"));
    // This text differs from the transcript, so the prompt checked below shows that the editor's
    // text is sent and not the controller's.
    editor->setPlainText(QStringLiteral("my edit"));

    TransTitleBar& bar = *window->titleBar();
    EXPECT_EQ(bar.items(TransTitleBar::Menu::Convert),
        (QStringList { QStringLiteral("Expand"), QStringLiteral("Fix grammar"), QStringLiteral("Smart write"),
            QStringLiteral("Summarize") }));
    EXPECT_EQ(bar.items(TransTitleBar::Menu::Translate).size(), 33);
    EXPECT_TRUE(bar.items(TransTitleBar::Menu::Snippets).isEmpty());
    // Raises the menu's signal directly, which fills the entries without opening a popup.
    bar.button(TransTitleBar::Menu::AddToBrain)->menu()->aboutToShow();
    EXPECT_EQ(bar.items(TransTitleBar::Menu::AddToBrain), QStringList { QStringLiteral("Work") });

    menuItem(bar, TransTitleBar::Menu::Convert, QStringLiteral("Smart write"))->trigger();
    auto* error = window->findChild<QLabel*>(QStringLiteral("error"));
    // Waits for both conditions, because processing() alone could be false before the request has
    // begun.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !window->actions().processing() && error->isVisible(); }));
    // Exactly one request was made, with the edited text between the input and output markers.
    // After the failure the editor still holds that text.
    EXPECT_EQ(prompts, QStringList { QStringLiteral("\n\nInput:my edit\n\nOutput:") });
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("my edit"));
    EXPECT_EQ(error->text(), QStringLiteral("Backend Error"));

    menuItem(bar, TransTitleBar::Menu::Convert, QStringLiteral("Smart write"))->trigger();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return editor->toPlainText() == QStringLiteral("Tidy text"); }));
    // A successful rewrite also takes away the error left by the failed one.
    EXPECT_FALSE(error->isVisible());
    // QPlainTextEdit::setPlainText() clears the undo history, so the rewrite has to enter the text
    // as an edit for this step to work.
    editor->undo();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("my edit")) << "undo brings the replaced text back";
    // Brings "Tidy text" back, which is what the Copy action is expected to hand over next.
    editor->redo();

    menuItem(bar, TransTitleBar::Menu::Copy, QStringLiteral("Copy"))->trigger();
    EXPECT_EQ(copied, QStringList { QStringLiteral("Tidy text") });
    settle();
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("notice"))->isVisible());
    screenshot(QStringLiteral("actions"));
}

} // namespace
} // namespace corvane
