// Speech in any language on this computer, over the program as main() composes it: the user opens
// the transcription window, follows its gear to the speech models, downloads a whisper model from
// the (scripted) model host, and a recording dropped on the window is heard by that model, not by
// the built-in English engine.
#include "app/AppDelegate.h"
#include "audio/SpeechModelCatalogue.h"
#include "audio/TranscriptionController.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "platform/WaveAudio.h"
#include "program/Program.h"
#include "ui/audio/SpeechModelListView.h"
#include "ui/audio/TranscriptionWindow.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/shell/ProgramOverHome.h"
#include "vocabulary/PreferencePane.h"

#include "MainWindowSteps.h"

#include "testing/TinyWhisperModel.h"
#include "testing/ViewChecks.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;

// Builds on the base fixture's home, doubles, scripted server and application(). Two of the tests
// start through launch(), which waits for the launch work; the banner test composes its own
// Program and reaches the Audio pane through the main window.
class OnDeviceSpeechTest : public program_over_home::ProgramOverHomeTest
{
protected:
    /// The program over the home, its speech models at the scripted server with Tiny pinned to
    /// the test's own model, once its launch has run.
    std::unique_ptr<Program> launch()
    {
        // The machine is a plain value that is filled in first and then moved into compose(), so
        // every change to it has to come before that call.
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.speechModelSource = server.url(QStringLiteral("/models/"));
        machine.speechModels = shippedSpeechModels();
        // The loop takes each entry by reference so that the edit lands in the machine's own list.
        // Size and SHA-256 are computed from the bytes the test serves, so what the catalogue
        // promises and what the host sends agree; the other entries keep their shipped values.
        for (SpeechModelEntry& e : machine.speechModels) {
            if (e.name == QLatin1String("Tiny")) {
                e.size = model.size();
                e.sha256 = QString::fromLatin1(QCryptographicHash::hash(model, QCryptographicHash::Sha256).toHex());
            }
        }
        machine.speechThreads = 1;
        auto shell = std::make_unique<Program>(application(), AppEnvironment::compose(std::move(machine)));
        // Both spies exist before start() runs, so a signal emitted during start() itself is
        // counted. The wait below takes the two signals in either order.
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. On a timeout the failure is recorded and the program is still
        // handed back.
        EXPECT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        return shell;
    }

    // Looks the button up afresh on each call and returns null when no visible row carries the
    // name. Callers that poll test for null and ask again rather than keep the button, since a
    // refreshed list deletes the old row together with its button.
    static QPushButton* actionOf(SpeechModelListView* list, const QString& name)
    {
        // The list puts new rows in place of the old ones, which go once deferred deletes run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("speechModelRow"))) {
            if (row->property("modelName").toString() == name && row->isVisible()) {
                return row->findChild<QPushButton*>(QStringLiteral("action"));
            }
        }
        return nullptr;
    }

    static void drop(TranscriptionWindow* window, const QString& path)
    {
        // The event holds only a pointer to this data. Delivery below is a direct call that
        // returns before the function does, so a local object lives long enough; posting the event
        // instead would leave it with a dead pointer.
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(path) });
        // The event goes in through QObject because event() is public there and protected in
        // QWidget; the call is virtual, so the window's own handling still runs.
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Only the target of a drag in progress gets drops from Qt, and a test cannot start one.
        static_cast<QObject*>(window)->event(&event);
    }

    // Made once per test, so the pinned size, the pinned digest and the body the server sends all
    // come from the same bytes.
    const QByteArray model = test::TinyWhisperModel {}.bytes();
};

// A model whose download fails on the Audio pane says so in a banner that stays until closed; on a
// laptop's short screen and on a large one it lies over no model's name, description or button.
TEST_F(OnDeviceSpeechTest, AFailedDownloadsBannerOnTheAudioPaneLeavesEveryModelRowWhole)
{
    namespace checks = corvane::test::view_checks;
    // The alert service is replaced before machine() is given the services, so the program is
    // composed with this one and not with the double that the download test reads banners from.
    doubles.services.alerts = std::make_shared<SignalAlertService>();
    // The host answers 503, so no model arrives and Tiny can keep its shipped size and digest
    // here.
    server.on("GET", QStringLiteral("/models/ggml-tiny.bin"), test::ScriptedResponse { 503, {}, "busy" });
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    machine.speechModelSource = server.url(QStringLiteral("/models/"));
    machine.speechModels = shippedSpeechModels();
    Program shell(application(), AppEnvironment::compose(std::move(machine)));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    QWidget* window = main->window();
    checks::ScreenOfSize screen;
    // Only the first pass clicks Download. The second size has to find a banner without another
    // failure, which is how the test also shows that the banner stays up.
    bool failed = false;
    for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(screen.set(size));
        window->showNormal();
        window->resize(size);
        main->model().chooseRoute(mainwindow::SegmentIcon::preference);
        main->model().selectedPreference.set(PreferenceLeftSideType::audio);
        SpeechModelListView* models = nullptr;
        // The pointer is cleared on each poll so that a list found earlier is not kept once it is
        // hidden. Waiting for the button of Large-v3-turbo means the rows are there, not just the
        // empty list.
        ASSERT_TRUE(processEventsUntil([&] {
            models = nullptr;
            for (auto* found : window->findChildren<SpeechModelListView*>()) {
                models = found->isVisible() ? found : models;
            }
            return models && actionOf(models, QStringLiteral("Large-v3-turbo"));
        }));
        if (!failed) {
            QTest::mouseClick(actionOf(models, QStringLiteral("Tiny")), Qt::LeftButton);
            failed = true;
        }
        LumenoErrorItemView* banner = nullptr;
        // isVisible() stays true for a card that is clipped away completely, so the visible region
        // has to be non-empty as well.
        ASSERT_TRUE(processEventsUntil([&] {
            banner = nullptr;
            for (auto* card : window->findChildren<LumenoErrorItemView*>()) {
                banner = card->isVisible() && !card->visibleRegion().isEmpty() ? card : banner;
            }
            return banner != nullptr;
        })) << "no banner said the download failed";
        // The card's place is measured below, so the loop runs a while first for layout or
        // movement still under way.
        checks::letTheLoopRun(100);
        QStringList texts;
        for (QLabel* label : banner->findChildren<QLabel*>()) {
            texts << label->text();
        }
        const QString said = texts.join(u'|');
        EXPECT_TRUE(said.contains(QStringLiteral("The Tiny model was not downloaded"))) << said.toStdString();
        // The banner's rectangle is put into the window's coordinates, the ones window->rect()
        // uses. In a window 1280 wide, a card 400 wide placed at x 900 would end at 1300 and fail
        // the check.
        const QRect over(banner->mapTo(window, QPoint(0, 0)), banner->size());
        EXPECT_TRUE(window->rect().contains(over));
        const QStringList covered
            = checks::controlsUnder(window, over, banner) + checks::wordsUnder(window, over, banner);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(u", ").toStdString();
        checks::checkedShot(window,
            checks::artifactPath(QStringLiteral("audio-pane-banner-%1x%2.png").arg(size.width()).arg(size.height())));
    }
}

TEST_F(OnDeviceSpeechTest, AWhisperModelDownloadedFromTheWindowsGearHearsADroppedRecording)
{
    // Scripted before launch and with the very bytes launch() pins, under the address that
    // speechModelSource and the model's file name make together.
    server.on("GET", QStringLiteral("/models/ggml-tiny.bin"),
        test::ScriptedResponse { 200, { { "Content-Type", "application/octet-stream" } }, model });
    const std::unique_ptr<Program> shell = launch();
    Q_EMIT shell->delegate().transcribeWindowRequested();
    TranscriptionWindow* window = nullptr;
    // The lambda assigns and tests at once: window stays null until a visible one is found, and
    // the wait ends with the pointer set.
    ASSERT_TRUE(processEventsUntil([&] { return (window = findVisibleAnywhere<TranscriptionWindow>()); }));
    auto* controller = window->findChild<TranscriptionController*>();
    ASSERT_NE(controller, nullptr);

    auto* gear = window->findChild<QToolButton*>(QStringLiteral("speechModels"));
    ASSERT_TRUE(gear && gear->isVisible());
    QTest::mouseClick(gear, Qt::LeftButton);
    SpeechModelListView* models = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (models = findVisibleAnywhere<SpeechModelListView>()); }));
    // The starting point for what follows: the built-in engine is in use, so "Selected" on Tiny
    // later is a change the download brought about.
    EXPECT_EQ(actionOf(models, builtInSpeechModelName)->text(), QStringLiteral("Selected"))
        << "the English engine while no whisper model is here";
    // One click has to do both, download and select; the test presses nothing more before it
    // expects "Selected". While the rows are being replaced the button may be missing, hence the
    // null check in the poll.
    QTest::mouseClick(actionOf(models, QStringLiteral("Tiny")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        QPushButton* tiny = actionOf(models, QStringLiteral("Tiny"));
        return tiny && tiny->text() == QLatin1String("Selected");
    })) << "the downloaded model is the one in use";
    EXPECT_TRUE(doubles.alerts->banners().isEmpty());
    // The stored file is named after the model, Tiny.bin, not after the served ggml-tiny.bin.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("AudioModels/Tiny.bin"))));

    window->findChild<QComboBox*>(QStringLiteral("language"))->setCurrentText(QStringLiteral("Auto-detect"));
    const QString recording = home.filePath(QStringLiteral("talk.wav"));
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeWave(toPcm16(test::hummedRecording(3))));
    // Closing flushes the recording to disk; the window is given only the path, so the file must
    // be complete before the drop.
    file.close();
    // The count is taken just before the drop, so the later comparison concerns this recording
    // alone.
    const int englishCalls = doubles.speechRecognizer->calls();
    bool started = false;
    bool ended = false;
    // The signal can also come while nothing is being transcribed, so an end counts only after a
    // start. Readings of false, true, false leave ended at false, false, true. The connection is
    // made before the drop so that the start is not missed.
    QObject::connect(controller, &TranscriptionController::changed, controller, [&] {
        started = started || controller->isTranscribing();
        ended = started && !controller->isTranscribing();
    });
    drop(window, recording);
    // An error also ends the wait, so a failed transcription is reported with its text rather than
    // as a timeout.
    ASSERT_TRUE(processEventsUntil([&] { return ended || !controller->errorText().isEmpty(); }));
    EXPECT_TRUE(controller->errorText().isEmpty()) << controller->errorText().toStdString();
    EXPECT_EQ(doubles.speechRecognizer->calls(), englishCalls) << "the English engine heard nothing";
    const auto engine = shell->delegate().environment().speechModels->engine();
    // This shows only that some other recognizer is current; the number of languages on the next
    // line tells which kind it is.
    EXPECT_NE(engine->current(), doubles.speechRecognizer);
    EXPECT_EQ(engine->languages().size(), 100) << "the window's recognizer is the whisper model";
}

// The window starts on the language the rest of the program takes (automatic while nothing is
// chosen) and stores nothing by opening; a language the built-in engine lacks is refused in its
// words with the way on: the speech models, where a whisper model hears it.
TEST_F(OnDeviceSpeechTest, TheWindowKeepsTheChosenLanguageAndARefusedOneLeadsToTheSpeechModels)
{
    // No model file is scripted on the server here: the test stops at the offer to download, with
    // the built-in engine in use throughout.
    const std::unique_ptr<Program> shell = launch();
    UserDefaults& settings = *shell->delegate().environment().defaults;
    const QString languageKey = QStringLiteral("previousSelectedAudioLanguage");
    Q_EMIT shell->delegate().transcribeWindowRequested();
    TranscriptionWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = findVisibleAnywhere<TranscriptionWindow>()); }));
    EXPECT_EQ(window->languageName(), QStringLiteral("Auto-detect"));
    EXPECT_FALSE(settings.contains(languageKey)) << "opening the window chose nothing for the user";

    auto* picker = window->findChild<QComboBox*>(QStringLiteral("language"));
    // Picking from the code goes the same way as a user's pick, and the setting is read on the
    // next line without running the event loop, so it has to be stored at once.
    picker->setCurrentText(QStringLiteral("German"));
    EXPECT_EQ(settings.stringValue(languageKey), QStringLiteral("German"));
    auto* record = window->findChild<QPushButton*>(QStringLiteral("record"));
    QTest::mouseClick(record, Qt::LeftButton);
    // The label exists from the start and is merely hidden, so the wait is for its visibility. The
    // message names the language by its code, "de" for the picked German.
    auto* error = window->findChild<QLabel*>(QStringLiteral("error"));
    ASSERT_TRUE(processEventsUntil([&] { return error->isVisible(); }));
    EXPECT_EQ(error->text(),
        QStringLiteral("Speech recognition here understands en only; the language \"de\" is not available."));
    auto* wayOn = window->findChild<QPushButton*>(QStringLiteral("downloadSpeechModel"));
    ASSERT_TRUE(wayOn && wayOn->isVisible()) << "the refusal is no dead end";
    EXPECT_EQ(wayOn->text(), QStringLiteral("Download a speech model"));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(
        window->window(), folder + QStringLiteral("/transcription-language-refused.png"));
    QTest::mouseClick(wayOn, Qt::LeftButton);
    SpeechModelListView* models = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (models = findVisibleAnywhere<SpeechModelListView>()); }));
    // Following the way on only opens the list. Tiny still offers "Download", so nothing was
    // fetched on the user's behalf.
    EXPECT_EQ(actionOf(models, QStringLiteral("Tiny"))->text(), QStringLiteral("Download"));
    EXPECT_EQ(settings.stringValue(languageKey), QStringLiteral("German")) << "the user's pick stays";
}

} // namespace
} // namespace corvane::ui
