/*
 * Checks language detection and sentiment scoring on natural sentences, using a real
 * Cld2LanguageIdentifier rather than a fake. Both detectors get the same mixed text so that their
 * reach can be told apart, and sentiment is checked by score range rather than by exact value,
 * except where 0 is expected.
 */
#include "ml/LanguageHelpers.h"
#include "platform/Cld2LanguageIdentifier.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

const QString french
    = QStringLiteral("Bonjour à tous, je voudrais réserver une table pour quatre personnes ce soir au restaurant.");
const QString german = QStringLiteral(
    "Guten Morgen, ich möchte heute Abend einen Tisch für vier Personen in Ihrem Restaurant reservieren.");

TEST(LanguageDetection, TheShortDetectorReadsOnlyTheFirstHundredCharacters)
{
    const Cld2LanguageIdentifier identifier;
    // The French sentence has 91 characters, so nine spaces fill it to 100 and the 396 German
    // characters start exactly at index 100. A detector limited to the first hundred sees no
    // German.
    const QString mixed = french.left(100).leftJustified(100, u' ') + german.repeated(4);
    EXPECT_EQ(detectLanguage(identifier, mixed), QStringLiteral("French"));
    EXPECT_EQ(detectLanguageNew(identifier, mixed), QStringLiteral("German"));
    EXPECT_FALSE(detectLanguage(identifier, QString()).has_value());
    EXPECT_FALSE(detectLanguageNew(identifier, QString()).has_value());
}

TEST(Sentiment, ScoresTheFirstEnglishParagraphByTheWordList)
{
    const Cld2LanguageIdentifier identifier;
    struct Case
    {
        const char* text;
        double low;
        double high;
    };
    // Equal bounds of 0.0 demand an exact zero. In the fourth text the negative words stand after
    // a blank line, outside the first paragraph, and must not count.
    const std::vector<Case> cases {
        { "What a wonderful, lovely and excellent day this has been for all of us.", 0.5, 1.0 },
        { "This is a terrible, awful and horrible mess that nobody wanted at all.", -1.0, -0.5 },
        { "The meeting is at three in the afternoon in the second room downstairs.", 0.0, 0.0 },
        { "The meeting is at three in the afternoon in the second room.\n\nIt was a terrible, awful disaster.", 0.0,
            0.0 },
        { "I can't stand this queue in front of the post office today.", -1.0, -0.1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double score = getSentiment(identifier, QString::fromUtf8(c.text));
        EXPECT_GE(score, c.low);
        EXPECT_LE(score, c.high);
    }
    EXPECT_EQ(getSentiment(identifier,
                  QStringLiteral("C'est une journée merveilleuse, excellente et magnifique pour nous tous.")),
        0.0)
        << "other languages score 0";
}

} // namespace
} // namespace corvane
