/*
 * Tests the path from audio to text: decoding and converting samples, the PocketSphinx engine, the
 * language check wrapped around an engine, and the transcriber that joins a decoder to a
 * recogniser. One test runs the real English model on synthesised speech and judges it by word
 * error rate. Most of the others use scripted decoders and engines, to pin down which failures
 * become errors and which steps are skipped.
 */
#include "platform/AudioDecoder.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PocketSphinxRecognizer.h"
#include "platform/SpeechTranscription.h"
#include "platform/WaveAudio.h"
#include "testing/SpokenEnglish.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace corvane {
namespace {

using test::wordErrorRate;
using test::wordsOf;

// A 300 Hz sine at 0.3 of full scale: real samples with no words in them, for cases where what is
// heard doesn't matter.
std::vector<float> tone(int samples)
{
    std::vector<float> out;
    for (int i = 0; i < samples; ++i) {
        out.push_back(0.3f * float(std::sin(2 * M_PI * 300 * i / double(speechSampleRate))));
    }
    return out;
}

TEST(PocketSphinx, RefusesLanguagesOtherThanEnglishByName)
{
    PocketSphinxRecognizer recognizer;
    const auto german = recognizer.recognize(tone(1600), QStringLiteral("de"), CancelToken());
    ASSERT_FALSE(german.ok());
    EXPECT_EQ(german.error().code(), int(SpeechError::Language));
    // The message must name both the refused language, in quotes, and the one that would work.
    EXPECT_TRUE(german.error().message().contains(QLatin1String("\"de\""))) << german.error().message().toStdString();
    EXPECT_TRUE(german.error().message().contains(QLatin1String("en")));
}

TEST(PocketSphinx, RunsOnTheInstalledEnglishModel)
{
    // The package script installs the model and the synthesiser, so their absence is a broken
    // setup, not a reason to skip.
    PocketSphinxRecognizer recognizer;
    ASSERT_TRUE(recognizer.isAvailable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Short: the recogniser's time grows with what it hears, and it hears this four times below.
    const QString said = QStringLiteral("we walked to the park today and then we went home for dinner");
    // Returns the samples and also leaves them in speech.wav, which the microphone part below
    // reads again.
    const std::vector<float> speech = test::spokenEnglish(said, dir.filePath(QStringLiteral("speech.wav")));
    ASSERT_GT(speech.size(), size_t(speechSampleRate)) << "a few seconds of speech";
    // Synthetic speech from a file, as the decoder hands it over. The engine does poorly on a
    // synthesiser's voice heard cold, so the bound only tells a transcript from noise.
    for (const QString& language : { QStringLiteral("en"), QStringLiteral("auto"), QString() }) {
        SCOPED_TRACE(language.toStdString());
        const auto text = recognizer.recognize(speech, language, CancelToken());
        ASSERT_TRUE(text.ok()) << text.error().message().toStdString();
        // The spoken sentence has 13 words, so a bound of 0.9 allows 11 errors and the later bound
        // of 0.3 allows three.
        const double rate = wordErrorRate(wordsOf(said), wordsOf(*text));
        std::cout << "word error rate of the decoded file: " << rate << '\n';
        EXPECT_LE(rate, 0.9) << text->toStdString();
    }

    // The same speech as a microphone offering 22.05 kHz records it, converted on its way to the
    // file, heard by a recogniser that has heard nothing before.
    QFile wave(dir.filePath(QStringLiteral("speech.wav")));
    ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
    const QByteArray file = wave.readAll();
    // Finds the tag of the wave file's data chunk. The samples start eight bytes further on, after
    // the four bytes of the tag and the four of the chunk's length.
    const qsizetype data = file.indexOf("data");
    ASSERT_GT(data, 0);
    SpeechCaptureConverter microphone(22050, 1, SpeechCaptureConverter::SampleKind::Int16);
    const QByteArray words = microphone.convert(file.mid(data + 8));
    // The header takes a number of samples, and each 16-bit sample is two bytes: 32000 bytes make
    // 16000 samples. Header and samples then pass through the same decoding as a recorded file.
    const Result<std::vector<float>> recorded = decodeWaveBytes(waveHeader(words.size() / 2) + words);
    ASSERT_TRUE(recorded.ok());
    // A new recogniser, because the first has already heard this sentence three times and could
    // carry over what it adapted to.
    PocketSphinxRecognizer cold;
    const auto heard = cold.recognize(*recorded, QStringLiteral("en"), CancelToken());
    ASSERT_TRUE(heard.ok());
    const double recordedRate = wordErrorRate(wordsOf(said), wordsOf(*heard));
    std::cout << "word error rate of the recording: " << recordedRate << '\n';
    EXPECT_LE(recordedRate, 0.3) << heard->toStdString();
    for (const char* word : { "today", "home", "dinner" }) {
        EXPECT_TRUE(wordsOf(*heard).contains(QString::fromLatin1(word))) << word << ": " << heard->toStdString();
    }

    // Sound without speech, and no sound at all, are both valid input. Only success is required,
    // since the engine may still make some words out of a tone.
    const auto silence = recognizer.recognize(tone(speechSampleRate), QStringLiteral("en"), CancelToken());
    ASSERT_TRUE(silence.ok());
    const auto empty = recognizer.recognize({}, QStringLiteral("en"), CancelToken());
    ASSERT_TRUE(empty.ok());
}

// The check applies when the language is "auto" or empty. It lets through text too short to judge,
// and it stays out of the way when the user chose English, even if the transcript reads as French.
TEST(LanguageCheckedRecognizer, AnAutomaticTranscriptThatIsNotEnglishIsRefused)
{
    const QString french = QStringLiteral(
        "Nous avons décidé de reporter la réunion du conseil à la semaine prochaine parce que plusieurs membres sont "
        "absents et que le budget doit encore être revu par la direction financière avant toute décision.");
    const QString english = QStringLiteral(
        "We decided to move the board meeting to next week because several members are away and the budget still "
        "has to be reviewed by the finance team before any decision is made.");
    struct Case
    {
        const char* name;
        QString transcript;
        QString language;
        bool kept;
    };
    const std::vector<Case> cases {
        { "French speech written out on automatic", french, QStringLiteral("auto"), false },
        { "French speech with no language given", french, QString(), false },
        { "English speech on automatic", english, QStringLiteral("auto"), true },
        { "a few words, too short to judge", QStringLiteral("bonjour à tous"), QStringLiteral("auto"), true },
        { "English chosen by the user", french, QStringLiteral("en"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine returns the case's transcript whatever it hears and offers only English, so
        // the outcome depends on the language check alone.
        auto engine = std::make_shared<ScriptedSpeechRecognizer>(
            [text = c.transcript](std::span<const float>, const QString&) -> Result<QString> { return text; },
            QStringList { QStringLiteral("en") });
        LanguageCheckedRecognizer recognizer(engine, std::make_shared<Cld2LanguageIdentifier>());
        const Result<QString> text = recognizer.recognize(tone(1600), c.language, CancelToken());
        ASSERT_EQ(text.ok(), c.kept);
        if (c.kept) {
            EXPECT_EQ(*text, c.transcript);
        } else {
            EXPECT_EQ(text.error().code(), int(SpeechError::Language));
            EXPECT_TRUE(text.error().message().contains(QLatin1String("English")))
                << text.error().message().toStdString();
        }
    }
}

TEST(PocketSphinx, AMissingModelIsAnErrorNotAnEmptyTranscript)
{
    // An empty folder given as the model's location stands for a model that isn't installed.
    QTemporaryDir nowhere;
    PocketSphinxRecognizer recognizer(nowhere.path());
    EXPECT_FALSE(recognizer.isAvailable());
    const auto text = recognizer.recognize(tone(1600), QStringLiteral("en"), CancelToken());
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().code(), int(SpeechError::Unavailable));
}

TEST(RecognizingTranscriber, DecoderAndEngineFailuresAreErrorsNeverText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeWave(std::vector<std::int16_t>(3200, 100)));
    // Closing flushes the samples to disk before the transcriber opens the same path.
    file.close();

    auto decoder = std::make_shared<ScriptedAudioDecoder>();
    auto failing
        = std::make_shared<ScriptedSpeechRecognizer>([](std::span<const float>, const QString&) -> Result<QString> {
              return speechError(SpeechError::Engine, QStringLiteral("The model failed."));
          });
    const Transcript failed = RecognizingTranscriber(decoder, failing).transcribe(path);
    // A failure must leave the text empty, so that no error message can be taken for something
    // that was said.
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.text.isEmpty());

    std::size_t heard = 0;
    auto counting = std::make_shared<ScriptedSpeechRecognizer>(
        [&](std::span<const float> samples, const QString&) -> Result<QString> {
            heard = samples.size();
            return QStringLiteral("hello there");
        });
    const Transcript good = RecognizingTranscriber(decoder, counting).transcribe(path);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.text, QStringLiteral("hello there"));
    // All 3200 samples written to the file reach the engine, so the decoder neither cut nor padded
    // them.
    EXPECT_EQ(heard, 3200u);
    EXPECT_EQ(counting->languagesAsked(), QStringList { QStringLiteral("auto") })
        << "files of a brain leave the language to the engine";

    const Transcript unreadable
        = RecognizingTranscriber(decoder, counting).transcribe(dir.filePath(QStringLiteral("gone.wav")));
    EXPECT_FALSE(unreadable.ok());
    // Still the one call from the good file above: the missing file stopped at the decoder.
    EXPECT_EQ(counting->calls(), 1) << "nothing is recognised when nothing was decoded";

    // A language the engine does not know is refused before the file is read at all.
    int decoded = 0;
    // Counts its calls and never looks at the path, which makes the order of language check and
    // decoding visible.
    auto watched = std::make_shared<ScriptedAudioDecoder>([&](const QString&) -> Result<std::vector<float>> {
        ++decoded;
        return std::vector<float>(3200, 0.1f);
    });
    const Transcript german = RecognizingTranscriber(watched, counting).transcribe(path, QStringLiteral("de"));
    EXPECT_FALSE(german.ok());
    EXPECT_TRUE(german.text.isEmpty());
    EXPECT_TRUE(german.error.contains(QLatin1String("\"de\""))) << german.error.toStdString();
    EXPECT_EQ(decoded, 0) << "the file was decoded only to be refused";
    EXPECT_EQ(counting->calls(), 1);
    // The same decoder and engine with a known language do decode, so the zero above came from the
    // refusal and not from a decoder that was never connected.
    ASSERT_TRUE(RecognizingTranscriber(watched, counting).transcribe(path, QStringLiteral("en")).ok());
    EXPECT_EQ(decoded, 1);
}

} // namespace
} // namespace corvane
