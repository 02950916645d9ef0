/*
 * Checks the estimate of how many tokens a text will cost: visible characters divided by a ratio
 * for the language, rounded up. An identifier names the language from the opening of the text;
 * without one, the script of the letters picks the ratio. Scripted identifiers isolate the
 * arithmetic and the window of text shown, and one test uses the real CLD2 identifier on whole
 * sentences.
 */
#include "index/segments/TokenEstimate.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/LanguageIdDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace corvane::token_estimate_test {

/// Answers a scripted language and remembers how much text it was shown.
class WindowRecorder : public LanguageIdentifier
{
public:
    explicit WindowRecorder(std::optional<QString> answer)
        : m_answer(std::move(answer))
    { }
    std::optional<QString> dominantLanguage(const QString& text) const override
    {
        std::lock_guard lock(m_mutex);
        lastText = text;
        return m_answer;
    }
    // Stays null until the identifier is asked, which lets a test prove that no call was made.
    mutable QString lastText;

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_answer;
};

TEST(TokenEstimateTest, CharactersPerTokenFollowTheDominantLanguage)
{
    struct Case
    {
        const char* language; // nullptr: none recognised
        int characters;
        int tokens;
    };
    // The ratio is 4 for "en", 1.5 for "ja", 2 for "ar" and 3 for "ru". Rounding is upwards: 401 /
    // 4 gives 101 and 10 / 1.5 gives 7, so even one character costs a token.
    const Case cases[] = {
        { "en", 400, 100 },
        { "en", 401, 101 },
        { "fr", 8, 2 },
        { "pt", 9, 3 },
        { "ja", 10, 7 },
        { "ko", 3, 2 },
        { "zh", 3, 2 },
        { "zh-TW", 3, 2 },
        { "ar", 9, 5 },
        { "iw", 4, 2 },
        { "hi", 5, 3 },
        { "th", 2, 1 },
        { "nl", 9, 3 },
        { "ru", 10, 4 },
        { nullptr, 9, 3 },
        { "en", 1, 1 },
        { "ja", 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "none") + " x" + std::to_string(c.characters));
        LanguageIdDouble language(c.language ? std::optional<QString>(QString::fromLatin1(c.language)) : std::nullopt);
        // The text is plain "a" in each row, so a differing count can come only from the language
        // answered.
        EXPECT_EQ(estimateTokenCount(QString(c.characters, u'a'), &language), c.tokens);
    }
}

TEST(TokenEstimateTest, EmptyTextIsNothingAndAsksNoLanguage)
{
    WindowRecorder recorder(QStringLiteral("en"));
    EXPECT_EQ(estimateTokenCount(QString(), &recorder), 0);
    EXPECT_TRUE(recorder.lastText.isNull());
    EXPECT_EQ(estimateTokenCount(QStringLiteral("12345.789"), nullptr), 3);
}

TEST(TokenEstimateTest, OnlyTheFirstFiveHundredCharactersDecideTheLanguage)
{
    WindowRecorder recorder(QStringLiteral("en"));
    const QString text = QString(500, u'e') + QString(700, QChar(0x65E5));
    // All 1200 characters are counted, though only 500 are shown to the identifier: 1200 / 4 =
    // 300. Judged as Japanese, the same text would cost 800.
    EXPECT_EQ(estimateTokenCount(text, &recorder), 300);
    EXPECT_EQ(recorder.lastText, QString(500, u'e'));
}

TEST(TokenEstimateTest, CharactersAreWhatTheReaderSees)
{
    LanguageIdDouble english(QStringLiteral("en"));
    // Four emoji (one of them a family of joined people) and a letter with a combining accent.
    const QString text = QStringLiteral("😀👍🏽👨‍👩‍👧e\u0301!");
    // Five characters are visible, and 5 / 4 rounds up to 2. Counting the 17 UTF-16 code units
    // instead would give 5.
    EXPECT_EQ(estimateTokenCount(text, &english), 2);
}

TEST(TokenEstimateTest, TheProgramsIdentifierTellsTheLanguagesApart)
{
    Cld2LanguageIdentifier cld2;
    const QString english = QStringLiteral("The quick brown fox jumps over the lazy dog while the farmer watches from "
                                           "the porch and drinks his morning coffee.");
    // In both sentences each character is a single code unit, so size() equals the visible length
    // and can serve for the expected value.
    EXPECT_EQ(estimateTokenCount(english, &cld2), int(std::ceil(english.size() / 4.0)));
    const QString japanese
        = QStringLiteral("今日はとても良い天気ですね。明日も晴れるといいのですが、天気予報によると雨が降るそうです。");
    EXPECT_EQ(estimateTokenCount(japanese, &cld2), int(std::ceil(japanese.size() / 1.5)));
}

TEST(TokenEstimateTest, WithoutAnIdentifierTheScriptStandsForTheLanguage)
{
    struct Case
    {
        const char* name;
        QString text;
        qint64 tokens;
    };
    // In the mixed row six Latin letters outvote two Han ones, so all 8 characters are divided by
    // 4; the Han ratio of 1.5 would give 6. The accented row also has 8 visible characters, not
    // 16, and gives 2.
    const Case cases[] = {
        { "latin letters", QString(8, u'a'), 2 },
        { "han", QString(3, QChar(0x65E5)), 2 },
        { "hangul", QString(3, QChar(0xD55C)), 2 },
        { "arabic", QString(9, QChar(0x0628)), 5 },
        { "devanagari", QString(5, QChar(0x0915)), 3 },
        { "cyrillic is any other script", QString(10, QChar(0x0414)), 4 },
        { "digits and punctuation only", QStringLiteral("12345.789"), 3 },
        { "most letters decide", QString(6, u'a') + QString(2, QChar(0x65E5)), 2 },
        // Characters as the reader sees them: a letter with its accent is one.
        { "combining accents", QStringLiteral("e\u0301").repeated(8), 2 },
        { "empty", QString(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scriptTokenEstimate(c.text), c.tokens);
        // A null identifier is allowed and must lead to the same figure as the script estimate.
        EXPECT_EQ(estimateTokenCount(c.text, nullptr), c.tokens);
    }
    // Only the first 500 characters decide: Latin first, Japanese after.
    EXPECT_EQ(scriptTokenEstimate(QString(500, u'e') + QString(700, QChar(0x65E5))), 300);
}

} // namespace corvane::token_estimate_test
