#include "platform/SpeechTranscription.h"
#include "platform/WaveAudio.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/SpokenEnglish.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace corvane {
namespace {

// Short sentences: the recogniser's time grows with the length of what it hears, and every case
// below hears them again; six words are enough for two recordings to come out as different words.
const QString weatherSaid = QStringLiteral("we walked to the park today");
const QString reportSaid = QStringLiteral("please send the report on friday");

/// The words the program's recogniser hears in `samples` after it has heard each of `before`.
QString heardAfter(const std::vector<const std::vector<float>*>& before, const std::vector<float>& samples)
{
    const PlatformServices services = makeLinuxRecognitionServices();
    for (const std::vector<float>* earlier : before) {
        EXPECT_TRUE(services.speechRecognizer->recognize(*earlier, QStringLiteral("en"), CancelToken()).ok());
    }
    const Result<QString> text = services.speechRecognizer->recognize(samples, QStringLiteral("en"), CancelToken());
    EXPECT_TRUE(text.ok()) << text.error().message().toStdString();
    return text.ok() ? *text : QString();
}

// A file indexed into a brain, or a dictation, must come out as the same words however many
// recordings the program heard since it started.
TEST(LinuxRecognitionServices, ARecordingComesOutAsTheSameWordsWhateverWasHeardBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString weatherFile = dir.filePath(QStringLiteral("weather.wav"));
    const QString reportFile = dir.filePath(QStringLiteral("report.wav"));
    const std::vector<float> weather = test::spokenEnglish(weatherSaid, weatherFile);
    const std::vector<float> report = test::spokenEnglish(reportSaid, reportFile);
    ASSERT_FALSE(weather.empty() || report.empty());

    const QString weatherFirst = heardAfter({}, weather);
    const QString reportFirst = heardAfter({}, report);
    ASSERT_FALSE(weatherFirst.isEmpty());
    ASSERT_FALSE(reportFirst.isEmpty());
    EXPECT_NE(weatherFirst, reportFirst);

    struct Case
    {
        const char* name;
        std::vector<const std::vector<float>*> before;
        const std::vector<float>* heard;
        QString expected;
    };
    const std::vector<Case> cases {
        { "the same recording the third time", { &weather, &weather }, &weather, weatherFirst },
        { "after another recording", { &report }, &weather, weatherFirst },
        { "the other recording after this one", { &weather }, &report, reportFirst },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(heardAfter(c.before, *c.heard).toStdString(), c.expected.toStdString());
    }

    // A recording given up halfway leaves nothing behind for the next one either.
    const PlatformServices services = makeLinuxRecognitionServices();
    std::vector<float> longSpeech;
    while (longSpeech.size() < std::size_t(speechSampleRate) * 180) {
        longSpeech.insert(longSpeech.end(), report.begin(), report.end());
    }
    const CancelToken token;
    std::thread canceller([token] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        token.cancel();
    });
    const Result<QString> givenUp = services.speechRecognizer->recognize(longSpeech, QStringLiteral("en"), token);
    canceller.join();
    ASSERT_FALSE(givenUp.ok()) << "three minutes of speech are not heard in 0.3 s";
    EXPECT_EQ(givenUp.error().code(), int(SpeechError::Cancelled));

    // Files take the transcriber's road through the same recogniser, leaving the language to it.
    for (const QString& file : { reportFile, weatherFile, weatherFile }) {
        const Transcript transcript = services.speech->transcribe(file);
        ASSERT_TRUE(transcript.ok()) << transcript.error.toStdString();
        EXPECT_EQ(transcript.text.toStdString(), (file == weatherFile ? weatherFirst : reportFirst).toStdString());
    }
}

} // namespace
} // namespace corvane
