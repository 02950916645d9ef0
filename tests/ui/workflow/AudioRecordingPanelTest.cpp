// The workflow recording panel over the program's controller on doubles, and the audio agent
// recording through it; the screenshot goes under the build folder ("artifacts/workflow-*.png").
#include "ui/workflow/AudioRecordingPanel.h"
#include "ui/workflow/PanelAudioRecorder.h"

#include "platform/AudioCapture.h"
#include "platform/AudioDecoder.h"
#include "platform/SpeechTranscription.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane {
namespace ui_workflow_audio_recording_panel_test {

// The recognizer and the capture are members shared with the services, so a test can feed sound to
// the microphone and look at its state while a panel is recording through it.
class AudioRecordingPanelTest : public ::testing::Test
{
protected:
    TranscriptionServices services()
    {
        // Each call builds its own decoder and lane but hands over the same recognizer and
        // capture, so capture->advance() reaches the panel whichever call made its services.
        return TranscriptionServices { recognizer, std::make_shared<ScriptedAudioDecoder>(), capture,
            std::make_shared<SerialLane>(), {}, dir.filePath(QStringLiteral("SoundFiles")) };
    }

    // Declared first and so destroyed last, after the doubles; the folder and its sound files go
    // with it.
    QTemporaryDir dir;
    std::shared_ptr<ToneCapture> capture = std::make_shared<ToneCapture>();
    std::shared_ptr<ScriptedSpeechRecognizer> recognizer = std::make_shared<ScriptedSpeechRecognizer>(
        [](std::span<const float> samples, const QString&) -> Result<QString> {
            // The reply holds the sample count, which lets a test tell how much sound reached the
            // recognizer, not only that it was asked.
            return QStringLiteral("heard %1 samples").arg(samples.size());
        });
};

TEST_F(AudioRecordingPanelTest, StopHandsOnTheTranscriptOnceAndCloses)
{
    QList<std::optional<QString>> endings;
    // The panel has no parent and is deleted once it closes. The QPointer turns null at that
    // moment, which is what the test waits for.
    QPointer<ui::AudioRecordingPanel> panel = new ui::AudioRecordingPanel(
        services(), [&endings](std::optional<QString> transcript) { endings.append(transcript); });
    panel->show();
    panel->startRecording();
    // Recording begins some time after startRecording() returns, so the loop has to run before
    // sound can be fed in.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return capture->isRecording(); }));
    EXPECT_GE(panel->width(), 300);
    EXPECT_GE(panel->height(), 200);
    EXPECT_TRUE(panel->stopButton()->isEnabled());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(panel, folder + QStringLiteral("/workflow-recording-panel.png"));

    // Advancing by 500 yields 8000 samples, 16 for each step, and the transcript below has to name
    // that number.
    capture->advance(500);
    QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return panel.isNull(); }));
    ASSERT_EQ(endings.size(), 1);
    EXPECT_EQ(endings.first(), QStringLiteral("heard 8000 samples"));
    EXPECT_FALSE(capture->isRecording());
}

TEST_F(AudioRecordingPanelTest, ClosingFirstHandsOnNothingAndStopsTheMicrophone)
{
    QList<std::optional<QString>> endings;
    QPointer<ui::AudioRecordingPanel> panel = new ui::AudioRecordingPanel(
        services(), [&endings](std::optional<QString> transcript) { endings.append(transcript); });
    panel->show();
    panel->startRecording();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return capture->isRecording(); }));
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return panel.isNull(); }));
    // Comparing the whole list checks two things: that the callback ran exactly once, and that it
    // got an empty optional and not an empty text.
    EXPECT_EQ(endings, (QList<std::optional<QString>> { std::nullopt }));
    EXPECT_FALSE(capture->isRecording());
}

TEST_F(AudioRecordingPanelTest, TheAudioAgentWaitsForThePanelsTranscript)
{
    auto recorder = std::make_shared<ui::PanelAudioRecorder>([this] { return services(); });
    ToolServices tools;
    tools.recorder = recorder;
    AgentAudioToolLogic tool(tools);
    Agent agent;
    agent.tool = AgentTool::audio;
    WorkflowContext context { QString(), QString() };
    // The result is taken only later, by awaitResult, so the agent is still waiting for its
    // transcript when the timer's callback runs.
    auto running = tool.execute(ToolCall { agent, QString(), {}, context, true, CancelToken() });
    // The recording is driven from the loop while the agent waits.
    QTimer::singleShot(0, [&] {
        // The callback captures locals by reference; that holds because awaitResult below runs the
        // loop inside the same scope.
        ASSERT_NE(recorder->panel(), nullptr);
        async_test::processEventsUntil([&] { return capture->isRecording(); });
        capture->advance(250);
        QTest::mouseClick(recorder->panel()->stopButton(), Qt::LeftButton);
    });
    auto result = async_test::awaitResult(std::move(running));
    ASSERT_TRUE(result.ok()) << result.error().message().toStdString();
    // The same 16 samples for each step as in the first test: 250 gives 4000.
    EXPECT_EQ(result->content, QStringLiteral("heard 4000 samples"));

    // With no input device the same call comes back as an error of kind permissionDenied, and
    // nothing has to click in a panel for it to end.
    capture->setHasInputDevice(false);
    EXPECT_FALSE(recorder->microphoneAvailable());
    auto refused
        = async_test::awaitResult(tool.execute(ToolCall { agent, QString(), {}, context, true, CancelToken() }));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), int(AgentToolErrorKind::permissionDenied));
}

} // namespace ui_workflow_audio_recording_panel_test
} // namespace corvane
