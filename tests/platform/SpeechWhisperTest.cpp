#include "platform/WaveAudio.h"
#include "platform/WhisperRecognizer.h"
#include "testing/TinyWhisperModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

std::vector<float> humming(double seconds)
{
    return test::hummedRecording(seconds);
}

class WhisperRecognizerTest : public ::testing::Test
{
protected:
    QString writeModel(test::TinyWhisperModel model = {}, const QString& name = QStringLiteral("Tiny.bin"))
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(model.writeTo(path));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(WhisperRecognizerTest, RunsARecordingInTheLanguageChosenOrTheOneItHears)
{
    WhisperRecognizer recognizer(writeModel(), 1);
    ASSERT_TRUE(recognizer.isAvailable());
    const std::vector<float> audio = humming(3);
    // A language the user chose is the one the engine writes in.
    const Result<QString> german = recognizer.recognize(audio, QStringLiteral("de"), CancelToken());
    ASSERT_TRUE(german.ok()) << german.error().message().toStdString();
    EXPECT_EQ(recognizer.lastLanguage(), QStringLiteral("de"));
    // Left to the engine, the language is whatever the model judges the audio to be: random
    // weights judge at random, but always a language whisper has.
    for (const QString& automatic : { QStringLiteral("auto"), QString() }) {
        const Result<QString> judged = recognizer.recognize(audio, automatic, CancelToken());
        ASSERT_TRUE(judged.ok()) << judged.error().message().toStdString();
        EXPECT_TRUE(WhisperRecognizer::allLanguages().contains(recognizer.lastLanguage()))
            << recognizer.lastLanguage().toStdString();
    }
    EXPECT_EQ(recognizer.languages().size(), 100);
    EXPECT_TRUE(recognizer.languages().contains(QStringLiteral("fr")));
}

TEST_F(WhisperRecognizerTest, RefusesWhatItCannotRunWithAReason)
{
    const std::vector<float> audio = humming(2);
    WhisperRecognizer multilingual(writeModel());
    const Result<QString> unknown = multilingual.recognize(audio, QStringLiteral("xx"), CancelToken());
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code(), int(SpeechError::Language));

    WhisperRecognizer missing(dir.filePath(QStringLiteral("Base.bin")));
    EXPECT_FALSE(missing.isAvailable());
    const Result<QString> none = missing.recognize(audio, QStringLiteral("auto"), CancelToken());
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().code(), int(SpeechError::NoModel));

    // A file of the right name that is no whisper model is refused, and the program lives on.
    for (const QByteArray& bytes : { QByteArray("not a model at all"), QByteArray("lmgg\x01\x02", 6) }) {
        QFile junk(dir.filePath(QStringLiteral("Junk.bin")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write(bytes);
        junk.close();
        WhisperRecognizer broken(junk.fileName());
        const Result<QString> failed = broken.recognize(audio, QStringLiteral("auto"), CancelToken());
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().code(), int(SpeechError::Engine));
    }
}

TEST_F(WhisperRecognizerTest, AnEnglishOnlyModelRefusesOtherLanguagesOnceLoaded)
{
    test::TinyWhisperModel english;
    english.vocabulary = 51864;
    WhisperRecognizer recognizer(writeModel(english, QStringLiteral("English.bin")), 1);
    const Result<QString> first = recognizer.recognize(humming(2), QStringLiteral("de"), CancelToken());
    ASSERT_FALSE(first.ok()) << "asked before the model said what it knows";
    EXPECT_EQ(first.error().code(), int(SpeechError::Language));
    EXPECT_EQ(recognizer.languages(), QStringList { QStringLiteral("en") });
    EXPECT_TRUE(recognizer.recognize(humming(2), QStringLiteral("en"), CancelToken()).ok());
}

TEST_F(WhisperRecognizerTest, NoSpeechIsAnEmptyTextAndACancelIsNoText)
{
    WhisperRecognizer recognizer(writeModel(), 1);
    for (const double seconds : { 0.0, 0.5 }) {
        const Result<QString> silent = recognizer.recognize(humming(seconds), QStringLiteral("auto"), CancelToken());
        ASSERT_TRUE(silent.ok()) << seconds;
        EXPECT_TRUE(silent->isEmpty());
    }
    const CancelToken cancelled;
    cancelled.cancel();
    const Result<QString> stopped = recognizer.recognize(humming(3), QStringLiteral("en"), cancelled);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().code(), int(SpeechError::Cancelled));
    EXPECT_TRUE(recognizer.recognize(humming(3), QStringLiteral("en"), CancelToken()).ok()) << "usable after a cancel";
}

TEST(WhisperThreads, LeaveTwoProcessorsAndUseAtMostEight)
{
    const std::pair<int, int> cases[]
        = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 8, 6 }, { 10, 8 }, { 16, 8 } };
    for (const auto& [processors, threads] : cases) {
        EXPECT_EQ(WhisperRecognizer::threadsFor(processors), threads) << processors;
    }
}

} // namespace
} // namespace corvane
