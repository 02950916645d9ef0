/*
 * Pins down what callers of Regex can rely on: matching and its options, captures, offsets, lists
 * of matches, replacement, escaping and use from several threads. Patterns go through one helper
 * that fails the test if they do not compile, except where the compile error itself is the
 * subject. Offsets are indices into the QString, also when a search is confined to stretches of
 * the text. The results of findAllWithin serve as the yardstick for findAllStartingAt, so a change
 * to one has to keep the two in step.
 */
#include "foundation/Regex.h"

#include <gtest/gtest.h>

#include <QtConcurrent/QtConcurrent>

namespace corvane {
namespace {

// The check is an EXPECT because ASSERT works only in functions that return nothing. After a
// failed compile, valueOrThrow leaves the test by an exception, so no caller gets an unusable
// pattern.
Regex compiled(const QString& pattern, RegexOptions options = RegexOption::None)
{
    auto regex = Regex::compile(pattern, options);
    EXPECT_TRUE(regex.ok()) << pattern.toStdString();
    return std::move(regex).valueOrThrow();
}

TEST(RegexTest, CaseInsensitiveFoldsUnicode)
{
    const Regex apples = compiled(QStringLiteral(u"äpfel"), RegexOption::CaseInsensitive);
    EXPECT_TRUE(apples.contains(QStringLiteral(u"ÄPFEL und Birnen")));
    EXPECT_TRUE(compiled(QStringLiteral(u"σοφία"), RegexOption::CaseInsensitive).contains(QStringLiteral(u"ΣΟΦΊΑ")));
    // The control: without the option the same pair must not match, so the folding above comes
    // from the option.
    EXPECT_FALSE(compiled(QStringLiteral(u"äpfel")).contains(QStringLiteral(u"ÄPFEL")));
}

TEST(RegexTest, OffsetsAreQStringIndicesPastSurrogatePairs)
{
    // Each emoji is two UTF-16 units; an engine counting code points would be off by one per emoji.
    const QString text = QStringLiteral(u"😀a 👍🏽 b😀c");
    const Regex letters = compiled(QStringLiteral(u"[a-c]"));
    const QList<RegexMatch> matches = letters.findAll(text);
    ASSERT_EQ(matches.size(), 3);
    for (const RegexMatch& match : matches) {
        SCOPED_TRACE(match.start());
        EXPECT_EQ(text.mid(match.start(), match.length()), match.captured());
        // Works because each of the three letters occurs once in the text; a repeated letter would
        // be found at its first place.
        EXPECT_EQ(text.indexOf(match.captured()), match.start());
    }
    EXPECT_EQ(matches[0].start(), 2);
    // The emoji take units 0-1, 4-5, 6-7 and 10-11, which puts a at 2, b at 9 and c at 12. Counted
    // in code points, c would be at 8.
    EXPECT_EQ(matches[2].start(), 12);

    // A match of an emoji itself spans both units.
    auto emoji = compiled(QStringLiteral(u"\\p{Emoji_Presentation}")).search(text, 1);
    ASSERT_TRUE(emoji);
    // The search began at 1, in the middle of the first emoji, and must not report that half. The
    // match is two units long because the skin tone at 6 is a character of its own.
    EXPECT_EQ(emoji->start(), 4);
    EXPECT_EQ(emoji->length(), 2);
}

TEST(RegexTest, CaptureGroupsByNumberAndName)
{
    const Regex date = compiled(QStringLiteral(u"(?<year>\\d{4})-(?<month>\\d\\d)(?:-(\\d\\d))?"));
    // Named and unnamed groups share one numbering: year is 1, month is 2 and the optional day is
    // 3.
    EXPECT_EQ(date.groupCount(), 3);
    auto match = date.search(QStringLiteral(u"due 2024-05 soon"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->captured(), QStringLiteral(u"2024-05"));
    EXPECT_EQ(match->captured(QStringLiteral(u"year")), QStringLiteral(u"2024"));
    // In the subject the year starts at 4 and the dash is at 8, so the month starts at 9.
    EXPECT_EQ(match->start(QStringLiteral(u"month")), 9);
    EXPECT_EQ(match->captured(2), QStringLiteral(u"05"));
    // A group that took no part, and a name that is not there.
    EXPECT_FALSE(match->hasCaptured(3));
    EXPECT_TRUE(match->captured(3).isNull());
    EXPECT_EQ(match->start(3), -1);
    EXPECT_TRUE(match->captured(QStringLiteral(u"day")).isNull());
    // A number beyond the last group gives a null string, just like a group that took no part.
    EXPECT_TRUE(match->captured(9).isNull());
}

TEST(RegexTest, MatchesOutliveTheSubjectString)
{
    std::optional<RegexMatch> match;
    {
        QString text = QStringLiteral(u"key=value");
        match = compiled(QStringLiteral(u"(\\w+)=(\\w+)")).match(text);
        // Overwrites the subject after the match was made. A match that only pointed into the
        // string would now read x's, or freed memory once the block ends. The regex was a
        // temporary and is gone as well.
        text.fill(u'x');
    }
    ASSERT_TRUE(match);
    EXPECT_EQ(match->captured(2), QStringLiteral(u"value"));
}

TEST(RegexTest, MatchIsWholeTextSearchIsAnywhere)
{
    const Regex digits = compiled(QStringLiteral(u"\\d+"));
    EXPECT_TRUE(digits.match(QStringLiteral(u"123")));
    EXPECT_FALSE(digits.match(QStringLiteral(u"a123")));
    EXPECT_TRUE(digits.search(QStringLiteral(u"a123")));
    auto later = digits.search(QStringLiteral(u"1 22 333"), 2);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->captured(), QStringLiteral(u"22"));
    // A start beyond the end of the text is no match, not an error.
    EXPECT_FALSE(digits.search(QStringLiteral(u"12"), 5));
    // Look-behind still sees the text before the starting offset.
    auto behind = compiled(QStringLiteral(u"(?<=a)b")).search(QStringLiteral(u"ab"), 1);
    ASSERT_TRUE(behind);
    // The offset is counted from the start of the text, not from where the search began.
    EXPECT_EQ(behind->start(), 1);
}

TEST(RegexTest, Options)
{
    const QString lines = QStringLiteral(u"one\ntwo");
    // By default ^ and $ stand for the ends of the whole text, and a dot does not match a line
    // break; each option lifts one of these limits.
    EXPECT_FALSE(compiled(QStringLiteral(u"^two$")).contains(lines));
    EXPECT_TRUE(compiled(QStringLiteral(u"^two$"), RegexOption::Multiline).contains(lines));
    EXPECT_FALSE(compiled(QStringLiteral(u"one.two")).contains(lines));
    EXPECT_TRUE(compiled(QStringLiteral(u"one.two"), RegexOption::DotMatchesAll).contains(lines));
    // Blanks and everything after # are ignored, so this pattern is simply one.
    EXPECT_TRUE(compiled(QStringLiteral(u"o n e # comment"), RegexOption::Comments).contains(lines));
}

TEST(RegexTest, FindAllHandlesEmptyMatches)
{
    const QList<RegexMatch> matches = compiled(QStringLiteral(u"x*")).findAll(QStringLiteral(u"axxb"));
    QStringList texts;
    for (const auto& m : matches) {
        texts << m.captured();
    }
    // The empty matches are at 0, at 3 right after xx, and at 4, the end of the text. After an
    // empty match the search has to move on by itself, or it would find the same one for ever.
    EXPECT_EQ(texts, (QStringList { QString(), QStringLiteral(u"xx"), QString(), QString() }));
}

TEST(RegexTest, TriedAtTheGivenStartsItFindsWhatASearchOfTheStretchFinds)
{
    // Reduces matches to pairs of start and end, so that results from two methods can be compared
    // and printed.
    const auto spans = [](const QList<RegexMatch>& matches) {
        QList<std::pair<int, int>> out;
        for (const RegexMatch& m : matches) {
            out.append({ m.start(), m.end() });
        }
        return out;
    };
    struct Case
    {
        QString pattern;
        QString text;
        // The end is exclusive: { 1, 4 } covers indices 1 to 3.
        std::pair<qsizetype, qsizetype> stretch;
        QList<qsizetype> starts;
    };
    // In the second case x at 0 lies outside the stretch but still satisfies the look-behind, and
    // the match is 1 to 4 although another y follows. In the third the stretch opens inside Anna,
    // and the starts 5, 13 and 23 are those of Berger, Peter and Xaver.
    const QList<Case> cases {
        // A start inside the last match is passed over, as a search goes on from its end.
        { u"aa"_qs, u"aaaaa"_qs, { 0, 5 }, { 0, 1, 2, 3, 4 } },
        // Look-behind and word boundaries see before the start; the stretch's end caps the match.
        { u"(?<=x)y+"_qs, u"xyyyy"_qs, { 1, 4 }, { 1, 2, 3 } },
        { u"\\b\\w+er\\b"_qs, u"Anna Berger, Peter und Xaver"_qs, { 2, 28 }, { 5, 13, 23 } },
        { u"x*"_qs, u"axxb"_qs, { 0, 4 }, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        const Regex regex = compiled(c.pattern);
        EXPECT_EQ(spans(regex.findAllStartingAt(c.text, c.stretch, c.starts)),
            spans(regex.findAllWithin(c.text, { c.stretch })))
            << c.pattern.toStdString();
    }
    // Leaving out start 0 moves the whole series: a plain search gives 0-2 and 2-4, here it is 1-3
    // and 3-5. The result is therefore not a plain search filtered by the starts.
    EXPECT_EQ(spans(compiled(u"aa"_qs).findAllStartingAt(u"aaaaa"_qs, { 0, 5 }, { 1, 2, 3, 4 })),
        (QList<std::pair<int, int>> { { 1, 3 }, { 3, 5 } }));
    EXPECT_TRUE(compiled(u"b"_qs).findAllStartingAt(u"abc"_qs, { 0, 3 }, { 0, 2 }).isEmpty())
        << "only the given starts are tried";
}

TEST(RegexTest, TriedAtTheGivenStartsOfSeveralStretchesEachMatchStaysInItsStretch)
{
    const auto spans = [](const QList<RegexMatch>& matches) {
        QList<std::pair<int, int>> out;
        for (const RegexMatch& m : matches) {
            out.append({ m.start(), m.end() });
        }
        return out;
    };
    const Regex ab = compiled(u"ab"_qs);
    const QString text = u"abab_abxab"_qs;
    // The first stretch ends between the a at 2 and the b at 3, so the second ab of the text
    // belongs to neither stretch.
    const TextStretches stretches { { 0, 3 }, { 5, 10 } };
    // 2 opens a match that would run past its stretch, 3 and 4 lie between the stretches.
    const QList<qsizetype> starts { 0, 2, 3, 4, 5, 8 };
    const QList<std::pair<int, int>> expected { { 0, 2 }, { 5, 7 }, { 8, 10 } };
    EXPECT_EQ(spans(ab.findAllStartingAt(text, stretches, starts)), expected);
    EXPECT_EQ(spans(ab.findAllWithin(text, stretches)), expected);
    // A search goes on from a match's end in the next stretch too, and look-behind sees across the gap.
    const Regex afterA = compiled(u"(?<=a)b+"_qs);
    const QString bs = u"abbxabb"_qs;
    const TextStretches apart { { 1, 3 }, { 5, 7 } };
    // The a at 4 lies in the gap, yet lets the b's at 5 match. Starts 2 and 6 fall inside matches
    // already found and are passed over.
    EXPECT_EQ(spans(afterA.findAllStartingAt(bs, apart, { 1, 2, 5, 6 })), spans(afterA.findAllWithin(bs, apart)));
    // No stretches means nothing to search, whatever starts are given.
    EXPECT_TRUE(ab.findAllStartingAt(text, TextStretches {}, starts).isEmpty());
}

TEST(RegexTest, BadPatternsAreErrorsNotCrashes)
{
    // Each pattern is broken in its own way: an open group, an open class, bounds in the wrong
    // order, a group name used twice and a lone backslash at the end.
    for (const char16_t* pattern : { u"(", u"[a-", u"a{2,1}", u"(?<n>a)(?<n>b)", u"\\" }) {
        const QString text = QString::fromUtf16(pattern);
        SCOPED_TRACE(text.toStdString());
        auto regex = Regex::compile(text);
        ASSERT_FALSE(regex.ok());
        EXPECT_EQ(regex.error().domain(), regexErrorDomain);
        EXPECT_EQ(regex.error().code(), static_cast<int>(RegexError::BadPattern));
    }
}

TEST(RegexTest, ReplaceWithTemplate)
{
    const Regex pair = compiled(QStringLiteral(u"(?<k>\\w+)=(\\w+)"));
    EXPECT_EQ(*pair.replace(QStringLiteral(u"a=1, b=2"), QStringLiteral(u"$2:${k}")), QStringLiteral(u"1:a, 2:b"));
    // An escaped dollar is plain text, so $1 comes out as written.
    EXPECT_EQ(*pair.replace(QStringLiteral(u"a=1"), QStringLiteral(u"\\$1")), QStringLiteral(u"$1"));
    auto bad = pair.replace(QStringLiteral(u"a=1"), QStringLiteral(u"$7"));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().code(), static_cast<int>(RegexError::BadReplacement));
    // Group 7 does not exist here either, but with no match the text comes back unchanged and the
    // bad template is not reported.
    EXPECT_EQ(*pair.replace(QStringLiteral(u"none here"), QStringLiteral(u"$7")), QStringLiteral(u"none here"));
}

TEST(RegexTest, ReplaceWithFunctionKeepsTheRestAndSurrogates)
{
    const Regex word = compiled(QStringLiteral(u"\\p{L}+"));
    // What the function returns is inserted as it is: the dollar it adds is not read as the start
    // of a group reference.
    const QString out = word.replace(
        QStringLiteral(u"😀ab cd😀"), [](const RegexMatch& m) -> QString { return m.captured().toUpper() + u'$'; });
    EXPECT_EQ(out, QStringLiteral(u"😀AB$ CD$😀"));
}

TEST(RegexTest, EscapedTextMatchesItselfLiterally)
{
    // Holds blanks, a # and a tab, which matter only when comments are allowed, and \E, which
    // would end a quoted \Q stretch too early.
    const QString literal = QStringLiteral(u"a.b*c (d) [e] $f ^g \\h \\E |i {2} #j k\tl");
    for (RegexOptions options : { RegexOptions(RegexOption::None), RegexOptions(RegexOption::Comments) }) {
        const Regex regex = compiled(Regex::escape(literal), options);
        EXPECT_TRUE(regex.match(literal));
        EXPECT_FALSE(regex.contains(QStringLiteral(u"aXb")));
    }
}

TEST(RegexTest, OnePatternServesManyThreads)
{
    const Regex regex = compiled(QStringLiteral(u"(\\d+)-(\\d+)"));
    QList<int> inputs;
    for (int i = 0; i < 64; ++i) {
        inputs << i;
    }
    // The pattern is compiled once and then used by all the workers, 64 inputs with 200 searches
    // each. They only return a bool, and the one assertion is made back on the test's own thread.
    const QList<bool> results = QtConcurrent::blockingMapped(inputs, [regex](int i) {
        const QString text = QStringLiteral(u"x %1-%2 y").arg(i).arg(i * 7);
        for (int round = 0; round < 200; ++round) {
            auto m = regex.search(text);
            // Each input has numbers of its own, such as 3-21 for 3, so captures mixed up between
            // threads would show as a wrong value.
            if (!m || m->captured(1).toInt() != i || m->captured(2).toInt() != i * 7) {
                return false;
            }
        }
        return true;
    });
    EXPECT_FALSE(results.contains(false));
}

} // namespace
} // namespace corvane
