#include "platform/SpeechSynthesis.h"

#include <gtest/gtest.h>

namespace corvane::test {

TEST(SpeechSynthesisTest, TheUtteranceBecomesTheProgramsVoiceRatePitchAndPause)
{
    SpeechUtterance chat;
    chat.text = QStringLiteral("-not an option");
    chat.rate = 0.5;
    chat.pitchMultiplier = 0.8;
    chat.postUtteranceDelay = std::chrono::milliseconds(200);
    const QStringList args = EspeakSpeechSynthesizer::arguments(chat);
    EXPECT_EQ(args,
        QStringList({ QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("175"),
            QStringLiteral("-p"), QStringLiteral("40"), QStringLiteral("-g"), QStringLiteral("20"),
            QStringLiteral("--stdin") }));
    // The text never reaches the command line, so a text that looks like an option stays text.
    EXPECT_FALSE(args.contains(chat.text));

    SpeechUtterance extreme;
    extreme.rate = 7;
    extreme.pitchMultiplier = 5;
    const QStringList wild = EspeakSpeechSynthesizer::arguments(extreme);
    EXPECT_EQ(wild.at(3), QStringLiteral("270"));
    EXPECT_EQ(wild.at(5), QStringLiteral("99"));
}

} // namespace corvane::test
