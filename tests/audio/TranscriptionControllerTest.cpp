/*
 * Drives a transcription controller through recording, file transcription, failure, closing and
 * discarding, with doubles in place of the microphone, decoder and speech engine. Audio runs from
 * the capture or a wave file to the recognizer, whose scripted answer reports the sample count, so
 * the final text tells how much sound arrived. The fixture's make() must run before a test touches
 * the controller. Two further tests leave the fixture aside: one checks the capture double itself,
 * the other queues several files through one shared lane.
 */
#include "audio/TranscriptionController.h"
#include "audio/FileTranscriber.h"
#include "platform/AudioCapture.h"
#include "platform/AudioDecoder.h"
#include "platform/SpeechTranscription.h"
#include "platform/WaveAudio.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::awaitResult;

using Answer = ScriptedSpeechRecognizer::Answer;

// Turns the length of the audio into the transcript, so a test can check by text alone that no
// samples were lost or added.
Result<QString> saysHowLong(std::span<const float> samples, const QString&)
{
    return QStringLiteral("%1 samples").arg(samples.size());
}

class TranscriptionControllerTest : public ::testing::Test
{
protected:
    // Builds a new recognizer and controller in place of the earlier pair, so a test may call it
    // once per case. The capture and decoder doubles are carried over with their settings. The
    // recognizer lists just "en" as its language, which is what makes "fr" fail below.
    void make(Answer answer, SpeechModelCheck check = {})
    {
        recognizer
            = std::make_shared<ScriptedSpeechRecognizer>(std::move(answer), QStringList { QStringLiteral("en") });
        controller = std::make_unique<TranscriptionController>(TranscriptionServices { recognizer, decoder, capture,
            std::make_shared<SerialLane>(), std::move(check), dir.filePath(QStringLiteral("SoundFiles")) });
    }

    // A folder that doesn't exist yet gives an empty list, so this may be asked before anything
    // was recorded.
    QStringList recordings() const { return QDir(dir.filePath(QStringLiteral("SoundFiles"))).entryList(QDir::Files); }

    // Members are destroyed in reverse order, so the controller goes first and the folder with its
    // recordings last.
    QTemporaryDir dir;
    std::shared_ptr<ToneCapture> capture = std::make_shared<ToneCapture>();
    std::shared_ptr<ScriptedAudioDecoder> decoder = std::make_shared<ScriptedAudioDecoder>();
    std::shared_ptr<ScriptedSpeechRecognizer> recognizer;
    std::unique_ptr<TranscriptionController> controller;
};

TEST_F(TranscriptionControllerTest, ASecondOfDictationBecomesTheFinalText)
{
    make(saysHowLong);
    QCoro::waitFor(controller->toggleRecord(QStringLiteral("en")));
    ASSERT_TRUE(controller->isRecording()) << controller->errorText().toStdString();

    // The double adds 16 samples per millisecond, so this makes 16000.
    capture->advance(1000);
    // The second toggle stops the recording and transcribes it; waiting for it means the text is
    // ready for the checks below.
    QCoro::waitFor(controller->toggleRecord(QStringLiteral("en")));
    ASSERT_EQ(recordings().size(), 1);
    EXPECT_TRUE(recordings().first().startsWith(QLatin1String("output-")));
    EXPECT_EQ(controller->finalText(), QStringLiteral("16000 samples"));
    EXPECT_EQ(controller->phase(), TranscriptionController::Phase::Idle);
    EXPECT_TRUE(controller->canTranscribe());
    EXPECT_FALSE(recognizer->calledOnGuiThread());
    EXPECT_EQ(recognizer->languagesAsked(), QStringList { QStringLiteral("en") });

    EXPECT_EQ(recordings().size(), 1) << "kept until the transcript is saved or discarded";
    controller->transcriptSaved();
    EXPECT_TRUE(recordings().isEmpty());
}

TEST_F(TranscriptionControllerTest, AFailedRunIsAnErrorAndKeepsTheEarlierText)
{
    // Captured by reference, so flipping it later changes the answer without a new controller,
    // which would have no earlier text to keep.
    bool failing = false;
    make([&](std::span<const float> samples, const QString& language) -> Result<QString> {
        if (failing) {
            return speechError(SpeechError::Engine, QStringLiteral("The model failed."));
        }
        return saysHowLong(samples, language);
    });
    const QString file = dir.filePath(QStringLiteral("a.wav"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(encodeWave(std::vector<std::int16_t>(800, 5)));
    // Closed before transcribing, so that buffered bytes are on disk when the file is read.
    out.close();

    EXPECT_TRUE(awaitResult(controller->transcribeFile(file, QStringLiteral("en"))).ok());
    EXPECT_EQ(controller->finalText(), QStringLiteral("800 samples"));

    failing = true;
    const Result<QString> failed = awaitResult(controller->transcribeFile(file, QStringLiteral("en")));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(controller->finalText(), QStringLiteral("800 samples")) << "a failure never replaces the transcript";
    EXPECT_EQ(controller->errorText(), QStringLiteral("The model failed."));
    EXPECT_FALSE(controller->isTranscribing());
}

TEST_F(TranscriptionControllerTest, WhatStandsInTheWayIsShownBeforeRecording)
{
    struct Case
    {
        const char* name;
        bool hasDevice;
        bool noModel;
        QString language;
        QString shows;
    };
    // Each row has a single obstacle, so the message can be traced to it. The last row looks for
    // the quoted code inside a longer message, which is why the check below uses contains().
    const std::vector<Case> cases {
        { "no model", true, true, QStringLiteral("en"), QStringLiteral("The Base model is unavailable on Linux.") },
        { "no microphone", false, false, QStringLiteral("en"), QStringLiteral("No microphone was found.") },
        { "a language the model lacks", true, false, QStringLiteral("fr"), QStringLiteral("\"fr\"") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture outlives each round, so this is set every time; otherwise the second row's
        // missing microphone would carry over into the third.
        capture->setHasInputDevice(c.hasDevice);
        make(saysHowLong, [&]() -> std::optional<AppError> {
            if (c.noModel) {
                return speechError(SpeechError::NoModel, QStringLiteral("The Base model is unavailable on Linux."));
            }
            return std::nullopt;
        });
        QCoro::waitFor(controller->toggleRecord(c.language));
        EXPECT_FALSE(controller->isRecording());
        EXPECT_FALSE(capture->isRecording());
        EXPECT_TRUE(controller->errorText().contains(c.shows)) << controller->errorText().toStdString();
    }
}

TEST_F(TranscriptionControllerTest, ClosingWhileRecordingStopsTheMicrophoneAndDeletesTheRecording)
{
    make(saysHowLong);
    QCoro::waitFor(controller->toggleRecord(QStringLiteral("en")));
    ASSERT_TRUE(capture->isRecording());
    // Sound is waiting when the window closes, so zero recognizer calls below mean it was dropped,
    // not that there was nothing to send.
    capture->advance(300);

    controller->close();
    EXPECT_FALSE(capture->isRecording());
    EXPECT_EQ(capture->stops(), 1);
    EXPECT_FALSE(controller->isRecording());
    EXPECT_TRUE(recordings().isEmpty());
    EXPECT_EQ(recognizer->calls(), 0) << "a closed window transcribes nothing";
}

TEST_F(TranscriptionControllerTest, DiscardingThrowsAwayTextAndRecording)
{
    make(saysHowLong);
    // "auto" is accepted although the recognizer lists just "en", unlike "fr" above.
    QCoro::waitFor(controller->toggleRecord(QStringLiteral("auto")));
    capture->advance(100);
    QCoro::waitFor(controller->toggleRecord(QStringLiteral("auto")));
    ASSERT_FALSE(controller->finalText().isEmpty());
    controller->discardTranscript();
    EXPECT_TRUE(controller->finalText().isEmpty());
    EXPECT_TRUE(recordings().isEmpty());
}

TEST(ToneCaptureDouble, ASecondStartStopsTheFirstRecording)
{
    QTemporaryDir dir;
    ToneCapture capture;
    ASSERT_TRUE(capture.start(dir.filePath(QStringLiteral("one.wav"))).ok());
    capture.advance(1000);
    ASSERT_TRUE(capture.start(dir.filePath(QStringLiteral("two.wav"))).ok());
    EXPECT_EQ(capture.stops(), 1);
    const auto first = decodeWaveFile(dir.filePath(QStringLiteral("one.wav")));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value().size(), 16000u);
    // 16000 samples of two bytes each plus a 44-byte header: 32000 + 44.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("one.wav"))).size(), 32044);

    EXPECT_FALSE(ToneCapture().stop().has_value()) << "stopping while idle does nothing";
    capture.setFailsToStart(true);
    // The second recording is still running here, so a failed start must also leave nothing
    // recording.
    EXPECT_FALSE(capture.start(dir.filePath(QStringLiteral("three.wav"))).ok());
    EXPECT_FALSE(capture.isRecording());
}

TEST(FileTranscriberTest, FilesGoOneAtATimeInOrderAndFailuresAreErrors)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 1; i <= 3; ++i) {
        paths << dir.filePath(QStringLiteral("%1.wav").arg(i));
        QFile out(paths.last());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(encodeWave(std::vector<std::int16_t>(std::size_t(i * 100), 1)));
    }
    paths << dir.filePath(QStringLiteral("missing.wav"));
    auto recognizer = std::make_shared<ScriptedSpeechRecognizer>(saysHowLong);
    auto lane = std::make_shared<SerialLane>();
    FileTranscriber transcriber(std::make_shared<ScriptedAudioDecoder>(), recognizer, lane, {});
    EXPECT_TRUE(transcriber.speechModelChosen());

    // Tasks begin to run when called, so the four are pending together before the first is
    // awaited. Awaiting each inside the loop would leave no overlap for the lane to prevent, and
    // the check for one at a time would prove nothing.
    std::vector<QCoro::Task<Result<QString>>> jobs;
    for (const QString& path : paths) {
        jobs.push_back(transcriber.transcribeForIndexing(path));
    }
    EXPECT_TRUE(lane->busy());
    std::vector<Result<QString>> results;
    for (auto& job : jobs) {
        results.push_back(awaitResult(std::move(job)));
    }
    ASSERT_TRUE(results[0].ok() && results[1].ok() && results[2].ok());
    EXPECT_EQ(results[0].value(), QStringLiteral("100 samples"));
    EXPECT_EQ(results[2].value(), QStringLiteral("300 samples"));
    EXPECT_FALSE(results[3].ok()) << "an unreadable file is an error, not an empty transcript";
    EXPECT_EQ(recognizer->mostAtOnce(), 1);
    // Three requests for four files: the missing one fails before the recognizer is asked.
    EXPECT_EQ(recognizer->languagesAsked(), QStringList(3, QStringLiteral("auto")));
    EXPECT_FALSE(lane->busy());

    FileTranscriber noModel(std::make_shared<ScriptedAudioDecoder>(), recognizer, lane,
        [] { return std::optional(speechError(SpeechError::NoModel, QStringLiteral("No speech model is chosen."))); });
    EXPECT_FALSE(noModel.speechModelChosen());
    // The first path was transcribed above, so this failure comes from the model check and not
    // from the file.
    EXPECT_FALSE(awaitResult(noModel.transcribeForIndexing(paths[0])).ok());
}

} // namespace
} // namespace corvane
