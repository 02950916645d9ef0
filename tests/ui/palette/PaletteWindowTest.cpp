// The palette's window offscreen over its real model (stores in a temporary folder, the scripted
// server as the palette's model); screenshots under the build folder ("artifacts/palette-*.png").

#include "../../palette/PaletteTestSupport.h"

#include "audio/SerialLane.h"
#include "palette/PaletteListModel.h"
#include "platform/AudioCapture.h"
#include "platform/AudioDecoder.h"
#include "platform/SpeechTranscription.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/TextFields.h"
#include "ui/palette/BrainPopUpView.h"
#include "ui/palette/SuperCommandMarkdownPreview.h"
#include "ui/palette/SuperCommandMicView.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include "testing/ViewChecks.h"
#include "ui/kit/FormViews.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QThread>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using palette::SuperCommandVM;

// Opens a real palette window before each test, on top of the palette fixture's model, stores and
// scripted server. Speech is scripted too: tests decide through the members below whether a model
// is chosen and when a transcription may finish.
class PaletteWindowTest : public palette::test::PaletteFixture, public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback reads the fixture's flag at each transcription, so a test can hold one
        // after the window is built.
        recognizer = std::make_shared<ScriptedSpeechRecognizer>(
            [this](std::span<const float>, const QString&) -> Result<QString> {
                // Held while a test looks at the palette during the transcription.
                while (holdTranscription.load()) {
                    // This waits off the test's thread; otherwise the test could never go on to
                    // clear the flag. Sleeping briefly keeps the wait from using up a processor
                    // core.
                    QThread::msleep(5);
                }
                return QStringLiteral("dictated words");
            },
            QStringList { QStringLiteral("en") });
        TranscriptionServices speech { recognizer, std::make_shared<ScriptedAudioDecoder>(), capture,
            std::make_shared<SerialLane>(),
            [this]() -> std::optional<AppError> {
                // Asked again when dictation starts, so changing the flag on an open window takes
                // effect at the next click on the microphone.
                if (!speechModelChosen) {
                    return AppError(QStringLiteral("Speech"), 1, QStringLiteral("No speech model is set up"));
                }
                return std::nullopt;
            },
            storesDir.filePath(QStringLiteral("SoundFiles")) };
        window = std::make_unique<SuperCommandNewView>(model(), speech, *defaults);
        // Opens with no text, so a test that needs a selection sets it on the model itself.
        window->open(QString(), std::nullopt, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Drops the window while the model, the settings and the speech doubles it was built on still
    // exist.
    void TearDown() override { window.reset(); }

    /// An answer shown as a finished preview.
    void showAnswer(const QString& text)
    {
        // The text goes straight into the model, without the server. The copy button appearing is
        // the sign that the window has caught up with it.
        model().manualStream(text);
        model().commandRun().canFollowInChat.set(true);
        ASSERT_TRUE(processEventsUntil([&] { return window->copyButton()->isVisible(); }));
    }

    // Reads the names from the list's model, leaving out the section headers; an empty result
    // therefore means that no command is left, whatever headers remain.
    QStringList visibleNames() const
    {
        QStringList names;
        const QAbstractItemModel* list = window->list()->model();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (!list->index(row, 0).data(palette::PaletteListModel::IsHeaderRole).toBool()) {
                names << list->index(row, 0).data().toString();
            }
        }
        return names;
    }

    /// The window's picture (kept as an artifact), after checking that every control is in reach,
    /// no two buttons overlap and no text is cut.
    static QImage shoot(QWidget* widget, const QString& name)
    {
        return corvane::test::view_checks::checkedShot(widget,
            corvane::test::view_checks::artifactPath(QStringLiteral("palette-") + name + QStringLiteral(".png")));
    }

    // Shared with the window's speech services, so that a test can feed or stop the recording the
    // microphone started.
    std::shared_ptr<ToneCapture> capture = std::make_shared<ToneCapture>();
    std::shared_ptr<ScriptedSpeechRecognizer> recognizer;
    // Atomic because the test sets it while the recognizer reads it on another thread.
    std::atomic<bool> holdTranscription { false };
    bool speechModelChosen = true;
    // Declared last, so even without TearDown it would be destroyed before the members above.
    std::unique_ptr<SuperCommandNewView> window;
};

TEST_F(PaletteWindowTest, TypingFiltersTheListAndBringsTheBackButton)
{
    model().userSelectedText.set(QStringLiteral("some text"));
    EXPECT_FALSE(window->backButton()->isVisible());
    QTest::keyClicks(window->field(), QStringLiteral("grammar"));
    // List and back button follow the typing through the event loop, so both are awaited together;
    // checking the button straight after the list could come too early.
    ASSERT_TRUE(processEventsUntil([&] {
        return visibleNames() == QStringList { QStringLiteral("Fix Grammar") } && window->backButton()->isVisible();
    }));
    // Row 0 carries the count text, which goes by the filtered list: one command gives "1 item".
    EXPECT_EQ(window->list()->model()->index(0, 0).data(palette::PaletteListModel::CountTextRole).toString(),
        QStringLiteral("1 item"));
    QTest::mouseClick(window->backButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !window->backButton()->isVisible(); }));
    EXPECT_TRUE(window->field()->toPlainText().isEmpty());
    // The list is back in full: more than 20 names against the one left by the filter.
    EXPECT_GT(visibleNames().size(), 20);
}

TEST_F(PaletteWindowTest, ReturnRunsTheTypedTextAndTheAnswerReplacesTheList)
{
    // The answer comes in two pieces and must be joined before it is rendered: the check below
    // expects one unbroken "Some bold answer", without the asterisks.
    serveAnswer({ QStringLiteral("Some **bold** "), QStringLiteral("answer") });
    // The text has to match no command, otherwise Return would have a row to run.
    QTest::keyClicks(window->field(), QStringLiteral("zzz nothing matches"));
    ASSERT_TRUE(processEventsUntil([&] { return visibleNames().isEmpty(); }));
    EXPECT_TRUE(window->customTaskHint()->isVisible());
    QTest::keyClick(window->field(), Qt::Key_Return);
    // The preview may show while words are still coming, so the loader must have gone as well
    // before the finished state is checked.
    ASSERT_TRUE(
        processEventsUntil([&] { return window->preview()->isVisible() && !model().commandRun().showLoader.get(); }));
    EXPECT_FALSE(window->customTaskHint()->isVisible());
    EXPECT_TRUE(window->followUpButton()->isVisible());
    EXPECT_TRUE(window->preview()->renderedView()->toPlainText().contains(QLatin1String("Some bold answer")));
    // The request holds the typed text, a colon and a line break, and nothing more.
    EXPECT_EQ(sentUserText(), QStringLiteral("zzz nothing matches:\n"));
}

// The custom-task hint ends the list's scrolled content: 75 pixels under the last row of a short
// list, and past the end of a long one until the user scrolls there, never over a row.
TEST_F(PaletteWindowTest, TheCustomTaskHintEndsTheListsScrolledContent)
{
    QListView* list = window->list();
    QLabel* hint = window->customTaskHint();
    // Measured anew at each call, because the rectangle is in viewport coordinates and moves with
    // scrolling and filtering.
    const auto lastRowBottom = [list] {
        return list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0)).bottom();
    };
    model().userSelectedText.set(QStringLiteral("some text"));
    model().filterSuperCommands(QString());
    // Gives the layout time to settle; the geometry read below is not final right after the model
    // changes.
    corvane::test::view_checks::letTheLoopRun(20);
    ASSERT_GT(visibleNames().size(), 20);
    // isVisibleTo() asks whether the hint is shown within the list, which holds even while it lies
    // outside the part in view.
    ASSERT_TRUE(hint->isVisibleTo(list));
    EXPECT_EQ(hint->parentWidget(), list->viewport()) << "inside the list's scroll area";
    // A top at or beyond the viewport's height means that not one pixel of the hint covers the
    // rows before scrolling.
    EXPECT_GE(hint->geometry().top(), list->viewport()->height()) << "past the rows in view";
    QScrollBar* scroll = list->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    corvane::test::view_checks::letTheLoopRun(5);
    // QRect's bottom() is the last pixel inside the rectangle, so the space below begins one
    // further: a row ending at pixel 399 puts the hint at 399 + 1 + 75 = 475.
    EXPECT_EQ(hint->geometry().top(), lastRowBottom() + 1 + 75);
    EXPECT_TRUE(list->viewport()->rect().contains(hint->geometry())) << "the end of the list shows the hint";
    shoot(window.get(), QStringLiteral("list-end"));

    QTest::keyClicks(window->field(), QStringLiteral("grammar"));
    ASSERT_TRUE(processEventsUntil([&] { return visibleNames() == QStringList { QStringLiteral("Fix Grammar") }; }));
    corvane::test::view_checks::letTheLoopRun(5);
    EXPECT_EQ(scroll->maximum(), 0) << "a short list does not scroll";
    // The same distance holds without scrolling, measured from the one remaining row.
    EXPECT_EQ(hint->geometry().top(), lastRowBottom() + 1 + 75);
    EXPECT_TRUE(list->viewport()->rect().contains(hint->geometry()));
    EXPECT_TRUE(hint->isVisible());
    shoot(window.get(), QStringLiteral("list-short"));

    // This adds to the text already in the field, giving "grammar zzz", which matches nothing.
    QTest::keyClicks(window->field(), QStringLiteral(" zzz"));
    ASSERT_TRUE(processEventsUntil([&] { return visibleNames().isEmpty(); }));
    corvane::test::view_checks::letTheLoopRun(5);
    // With no row to measure from, the distance counts from the top of the viewport.
    EXPECT_EQ(hint->geometry().top(), 75) << "an empty list shows the hint alone";
    EXPECT_EQ(hint->width(), list->viewport()->width());
    EXPECT_TRUE(hint->isVisible());
}

// A server that answers at once and writes its first words seconds later (a model warming up):
// the window keeps its loader meanwhile, instead of the bare list as if nothing had been asked.
TEST_F(PaletteWindowTest, TheLoaderStaysUntilTheAnswersFirstWords)
{
    corvane::test::ScriptedResponse late = corvane::test::ScriptedResponse::eventStream(
        { corvane::test::sseChunk("Late "), corvane::test::sseChunk("words"), corvane::test::sseDone() });
    // The delay sits on the first chunk, so the response itself starts at once and then stays
    // silent for three seconds.
    late.chunks.front().delayBefore = std::chrono::milliseconds(3000);
    server.on("POST", chatPath, std::move(late));
    QTest::keyClicks(window->field(), QStringLiteral("zzz nothing matches"));
    ASSERT_TRUE(processEventsUntil([&] { return visibleNames().isEmpty(); }));
    QTest::keyClick(window->field(), Qt::Key_Return);

    // Long enough for the request to go out and the server's answer to begin.
    QDeadlineTimer silence(1500);
    bool loaderWent = false;
    // Stops at the first moment the loader is gone, so even a short disappearance that happens to
    // be sampled fails the test. The 1500 ms end well inside the 3000 ms of silence.
    while (!silence.hasExpired() && !loaderWent) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        loaderWent = !model().commandRun().showLoader.get();
    }
    EXPECT_FALSE(loaderWent) << "the loader went before any word came";
    // Neither list nor preview may stand in for the loader during the silence.
    EXPECT_FALSE(window->list()->isVisible());
    EXPECT_FALSE(window->preview()->isVisible());
    // The loader is the program's turning ring, centred across the window, drawn in the primary colour.
    ActivityIndicator* loader = window->loader();
    EXPECT_TRUE(loader->isTurning());
    EXPECT_EQ(loader->style(), ActivityIndicatorStyle::ring);
    // In window coordinates, as the picture taken below shows the whole window.
    const QRect ring = corvane::test::view_checks::inWindow(loader);
    EXPECT_EQ(ring.size(), QSize(40, 40));
    // QRect's centre is a whole pixel, so rectangles of odd and even width can differ by one
    // although both are centred.
    EXPECT_LE(std::abs(ring.center().x() - window->rect().center().x()), 1);
    const QImage during = shoot(window.get(), QStringLiteral("loader"));
    // A thin ring leaves much of its square empty, so a twentieth of the area in the primary
    // colour is enough to show that it was drawn.
    EXPECT_GT(
        corvane::test::view_checks::shareOfColor(during, ring, CorvaneTheme::Primary::p500().current(), 24), 0.05);

    // This wait has to last for the rest of the server's delay.
    ASSERT_TRUE(
        processEventsUntil([&] { return window->preview()->isVisible() && !model().commandRun().showLoader.get(); }));
    // "Late " and "words" are separate chunks, so the preview can already be visible with half of
    // the text.
    ASSERT_TRUE(processEventsUntil(
        [&] { return window->preview()->renderedView()->toPlainText().contains(QLatin1String("Late words")); }));
    EXPECT_FALSE(loader->isTurning()) << "nothing turns behind the answer";
}

TEST_F(PaletteWindowTest, CtrlCCopiesOneThingOnly)
{
    // One state of selection and where the copy must land: paletteCopies are those the palette
    // makes through the fixture's desk, fieldCopy is what the text field puts on the system
    // clipboard.
    struct Case
    {
        const char* name;
        QString typed;
        std::function<void()> prepare;
        QStringList paletteCopies;
        QString fieldCopy;
    };
    const Case cases[] = {
        { "nothing selected: the whole answer", QString(), [] {}, { QStringLiteral("The whole answer") }, QString() },
        { "a part of the answer selected", QString(),
            [this] {
                QTextBrowser* rendered = window->preview()->renderedView();
                QTextCursor cursor = rendered->textCursor();
                // In "The whole answer" position 4 is before the "w" and position 9 after the "e",
                // so the selection is exactly "whole".
                cursor.setPosition(4);
                cursor.setPosition(9, QTextCursor::KeepAnchor);
                rendered->setTextCursor(cursor);
            },
            { QStringLiteral("whole") }, QString() },
        { "text selected in the field: the field copies it", QStringLiteral("typed words"),
            [this] { window->field()->selectAll(); }, {}, QStringLiteral("typed words") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both destinations are emptied for each case, so a copy left by the previous one cannot
        // pass for a new one.
        desk.copied.clear();
        QGuiApplication::clipboard()->clear();
        window->setHintText(c.typed);
        showAnswer(QStringLiteral("The whole answer"));
        // Runs after the answer is shown, because the second case selects inside the rendered
        // text.
        c.prepare();
        window->field()->setFocus();
        QTest::keyClick(window->field(), Qt::Key_C, Qt::ControlModifier);
        // An empty list is also a claim: when the field copies, the palette must not copy the
        // answer too.
        EXPECT_EQ(desk.copied, c.paletteCopies);
        // The system clipboard is checked just for the case in which the field does the copying.
        if (!c.fieldCopy.isEmpty()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.fieldCopy);
        }
    }
}

TEST_F(PaletteWindowTest, TheBannerKeepsTheWindowsSizeAndAPinnedPaletteStaysOpen)
{
    const QSize before = window->size();
    model().displayPopUpView();
    ASSERT_TRUE(processEventsUntil([&] { return window->banner()->isShown(); }));
    // The banner has to fit into the window as it is, without making it grow.
    EXPECT_EQ(window->size(), before);

    // A point near the corner, addressed to the window itself, so that the double click pins the
    // palette.
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(model().dontClose.get());
    QEvent deactivate(QEvent::WindowDeactivate);
    // The deactivation is sent by hand, which makes the test independent of how the platform moves
    // focus between windows.
    QApplication::sendEvent(window.get(), &deactivate);
    EXPECT_TRUE(window->isVisible());

    // The same event now closes the palette, which shows that it was the pin that kept it open
    // before.
    model().dontClose.set(false);
    QApplication::sendEvent(window.get(), &deactivate);
    EXPECT_FALSE(window->isVisible());
    // Losing the window ends the opening.
    EXPECT_TRUE(model().userSelectedText.get().isEmpty());
}

TEST_F(PaletteWindowTest, TheBrainChooserWrapsAndRowsGoByTheModel)
{
    addBrain(QStringLiteral("Alpha"));
    addBrain(QStringLiteral("Beta"));
    // Three, because "default" is listed beside the two brains added here.
    ASSERT_TRUE(processEventsUntil([&] { return window->brainChooser()->brains().size() == 3; }));
    BrainPopUpView* chooser = window->brainChooser();
    QTest::keyClick(window->field(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(chooser->isExpanded());
    QListWidget* list = chooser->list();
    ASSERT_NE(list, nullptr);
    // Starting from "default", two steps down reach Beta, the third wraps round to "default", and
    // one step up from there wraps back to Beta.
    const std::pair<Qt::Key, const char*> steps[]
        = { { Qt::Key_Down, "Alpha" }, { Qt::Key_Down, "Beta" }, { Qt::Key_Down, "default" }, { Qt::Key_Up, "Beta" } };
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(list, key);
        EXPECT_EQ(chooser->selectedBrain(), QString::fromUtf8(expected));
    }
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(chooser->isExpanded());
    // Return hands the chooser's last choice to the window; moving through the list had changed it
    // within the chooser.
    EXPECT_EQ(window->selectedBrain(), QStringLiteral("Beta"));
    // The list's own selection did not move while the chooser had the keys.
    EXPECT_EQ(model().selectedId.get(), std::nullopt);
}

TEST_F(PaletteWindowTest, AnswersShowMarkupAsTextAndLinksStayOnTheWeb)
{
    showAnswer(QStringLiteral("<script>alert(1)</script> and <img src=\"file:///etc/passwd\">\r\nnext"));
    // Plain text of the rendered view: if the tags were treated as HTML, they would be missing
    // from it.
    const QString shown = window->preview()->renderedView()->toPlainText();
    EXPECT_TRUE(shown.contains(QLatin1String("<script>alert(1)</script>")));
    EXPECT_TRUE(shown.contains(QLatin1String("<img src=\"file:///etc/passwd\">")));
    // The answer breaks its line with "\r\n"; the carriage return must not reach the view.
    EXPECT_FALSE(shown.contains(u'\r'));
    window->preview()->setSelectionMode(true);
    // A longer answer arriving while the raw view is open must update that view and leave the mode
    // on, so that reading is not interrupted.
    model().manualStream(QStringLiteral("<script>alert(1)</script> grown"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return window->preview()->rawView()->toPlainText().endsWith(QLatin1String("grown")); }));
    EXPECT_TRUE(window->preview()->isSelectionMode());
    // The signal is sent directly, as a click on such a link would do, so the check covers the
    // handling and not the rendering. A file address must open nothing.
    Q_EMIT window->preview()->linkActivated(QStringLiteral("file:///bin/sh"));
    EXPECT_TRUE(desk.openedUrls.isEmpty());
}

TEST_F(PaletteWindowTest, ALineBreakInsideAParagraphStaysALineBreak)
{
    showAnswer(QStringLiteral("First line\nsecond line\n\nNext paragraph"));
    const QString shown = window->preview()->renderedView()->toPlainText();
    // Markdown usually lets a single line break run on as a space, so the break has to be kept on
    // purpose; the blank line still separates paragraphs.
    EXPECT_TRUE(shown.contains(QStringLiteral("First line\nsecond line"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("First line second line")));
}

TEST_F(PaletteWindowTest, TheMicrophoneDictatesIntoTheFieldOneStateAtATime)
{
    SuperCommandMicView* mic = window->microphone();
    QTest::mouseClick(mic, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return mic->state() == SuperCommandMicView::State::recording; }));
    // Recording alone asks the recognizer nothing; its first request comes with the transcription.
    EXPECT_EQ(recognizer->languagesAsked(), QStringList());
    capture->advance(500);
    // Set before the second click, since the scripted recognizer would otherwise answer at once
    // and the transcribing state could pass unseen.
    holdTranscription = true;
    // Shift+Ctrl+M is the same click.
    QTest::keyClick(window->field(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return mic->state() == SuperCommandMicView::State::transcribing; }));
    mic->toggle();
    // The one start is from the first click.
    EXPECT_EQ(capture->starts(), 1) << "a click while transcribing starts nothing";
    holdTranscription = false;
    // Letting the recognizer go brings its words into the field, and the microphone returns to
    // idle.
    ASSERT_TRUE(processEventsUntil([&] { return window->hintText() == QStringLiteral("dictated words"); }));
    EXPECT_EQ(mic->state(), SuperCommandMicView::State::idle);
    // Exactly one request was made, so the ignored click started no second transcription either.
    EXPECT_EQ(recognizer->languagesAsked(), QStringList { QStringLiteral("auto") });
}

TEST_F(PaletteWindowTest, DictationWithoutAModelOrALostRecordingIsSaid)
{
    speechModelChosen = false;
    window->microphone()->toggle();
    // Without a speech model the click leads to the audio window, and the check comes before the
    // device is touched: nothing was started.
    EXPECT_EQ(desk.audioWindows, 1);
    EXPECT_EQ(capture->starts(), 0);

    // The window stays the same; the next click finds the model chosen.
    speechModelChosen = true;
    window->microphone()->toggle();
    ASSERT_TRUE(
        processEventsUntil([&] { return window->microphone()->state() == SuperCommandMicView::State::recording; }));
    // The device goes away: the recorder stops by itself.
    capture->stop();
    // The loss is reported in the palette's status line, with no click from the user.
    ASSERT_TRUE(processEventsUntil([&] { return !model().commandRun().statusText.get().isEmpty(); }));
    EXPECT_TRUE(model().commandRun().statusText.get().startsWith(QLatin1String("No dictation: ")));
    EXPECT_EQ(window->microphone()->state(), SuperCommandMicView::State::idle);
    // An interrupted recording leaves no partial text in the field.
    EXPECT_TRUE(window->hintText().isEmpty());
}

TEST_F(PaletteWindowTest, ScreenshotsInLightAndDark)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    model().userSelectedText.set(QStringLiteral("Selected text"));
    model().filterSuperCommands(QString());
    double lightness[2] = { 0, 0 };
    for (bool dark : { false, true }) {
        applyCorvaneTheme(*app, dark);
        // Clears the answer of the previous pass; without this the dark pass would photograph the
        // old preview instead of the list.
        model().reset();
        model().filterSuperCommands(QString());
        corvane::test::view_checks::letTheLoopRun(20);
        const QImage list = shoot(window.get(), dark ? QStringLiteral("list-dark") : QStringLiteral("list-light"));
        lightness[dark ? 1 : 0] = corvane::test::view_checks::meanLightness(list);
        // One line of instruction needs no scroll bar.
        EXPECT_FALSE(window->field()->verticalScrollBar()->isVisible());
        // The document's height is fractional, so it is rounded up: 20.4 needs a field of at least
        // 21 pixels.
        EXPECT_GE(window->field()->height(), qCeil(window->field()->document()->size().height()));
        // Heading, bold text and a list in one answer, so the picture covers several kinds of
        // formatting.
        showAnswer(QStringLiteral("## Summary\n\nThe **launch** is on March 3.\n\n- Lisbon office\n- 10:00"));
        model().displayPopUpView();
        corvane::test::view_checks::letTheLoopRun(20);
        shoot(window.get(), dark ? QStringLiteral("answer-dark") : QStringLiteral("answer-light"));
        // The keys of this desktop on the caps: Ctrl, never the Command sign.
        for (QAbstractButton* button : { window->copyButton(), window->followUpButton(), window->insertButton() }) {
            auto* footer = qobject_cast<SuperCommandButton*>(button);
            ASSERT_NE(footer, nullptr);
            // value(0) gives an empty string when there are no keys, so a button without a
            // shortcut fails the comparison instead of reading past the list.
            EXPECT_EQ(footer->keys().value(0), QStringLiteral("Ctrl"));
        }
    }
    // The theme outlasts this test, so it goes back to light.
    applyCorvaneTheme(*app, false);
    // The dark look is plainly darker than the light one.
    EXPECT_LT(lightness[1] + 60, lightness[0]) << lightness[1] << " against " << lightness[0];
}

} // namespace
} // namespace corvane::ui
