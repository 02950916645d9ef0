#include "foundation/AsciiWords.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

bool isLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isLetterDigitOrUnderscore(char16_t u)
{
    return isLetter(u) || (u >= u'0' && u <= u'9') || u == u'_';
}

} // namespace

// Every unit at every place of a run longer than the four units told at once, in both kinds of run: a unit the
// lanes misread ("@" and "[" beside the letters, "/" and ":" beside the digits, "`" and "{") ends or goes on
// wrongly at one of the places.
TEST(AsciiWordsTest, EveryUnitAtEveryPlaceEndsTheRunAsAPlainReadingDoes)
{
    std::vector<char16_t> units;
    for (char16_t u = 0; u < 0x80; ++u) {
        units.push_back(u);
    }
    for (const char16_t u :
        { char16_t(0xE9), char16_t(0x212A), char16_t(0xFF41), char16_t(0xD83D), char16_t(0x0161), char16_t(0xFFFF) }) {
        units.push_back(u);
    }
    constexpr qsizetype length = 11;
    for (const char16_t u : units) {
        for (qsizetype at = 0; at < length; ++at) {
            QString text(length, u'k');
            text[at] = QChar(u);
            for (const qsizetype from : { qsizetype(0), qsizetype(1), qsizetype(3) }) {
                const qsizetype letters = from <= at && !isLetter(u) ? at : length;
                const qsizetype words = from <= at && !isLetterDigitOrUnderscore(u) ? at : length;
                EXPECT_EQ(asciiWordEnd(text.constData(), from, length), letters) << int(u) << " at " << at;
                EXPECT_EQ(asciiWordEnd<true>(text.constData(), from, length), words) << int(u) << " at " << at;
            }
        }
    }
}

TEST(AsciiWordsTest, StopsAtTheGivenEndAndAtAnEmptyRun)
{
    const QString text = u"Straße"_qs;
    EXPECT_EQ(asciiWordEnd(text.constData(), 0, text.size()), 4);
    EXPECT_EQ(asciiWordEnd(text.constData(), 0, 2), 2);
    EXPECT_EQ(asciiWordEnd(text.constData(), 4, text.size()), 4);
    EXPECT_EQ(asciiWordEnd(text.constData(), text.size(), text.size()), text.size());
}

// The same reading for the scans that pass over all but a range of ASCII: the units just outside the range ("/" and
// ":" beside the digits, "'" and ":" beside "(".."9"), any unit beyond ASCII, and a later unit of the range behind
// an earlier one.
TEST(AsciiWordsTest, NextUnitInARangeOrBeyondAsciiAsAPlainReadingFindsIt)
{
    std::vector<char16_t> units;
    for (char16_t u = 0; u < 0x80; ++u) {
        units.push_back(u);
    }
    for (const char16_t u : { char16_t(0x80), char16_t(0xE9), char16_t(0x0660), char16_t(0xD83D), char16_t(0xFFFF) }) {
        units.push_back(u);
    }
    const auto plain = [](const QString& text, qsizetype from, char16_t low, char16_t high) {
        qsizetype k = from;
        while (k < text.size() && text[k].unicode() < 0x80 && !(text[k] >= low && text[k] <= high)) {
            ++k;
        }
        return k;
    };
    constexpr qsizetype length = 11;
    for (const char16_t u : units) {
        for (qsizetype at = 0; at < length; ++at) {
            for (const QChar background : { QChar(u'k'), QChar(u' ') }) {
                QString text(length, background);
                text[at] = QChar(u);
                // A digit further on, which the first unit found must not be mistaken for.
                if (at + 2 < length) {
                    text[at + 2] = u'7';
                }
                for (const qsizetype from : { qsizetype(0), qsizetype(1), qsizetype(3) }) {
                    EXPECT_EQ(
                        (nextInRangeOrWide<u'0', u'9'>(text.constData(), from, length)), plain(text, from, u'0', u'9'))
                        << int(u) << " at " << at;
                    EXPECT_EQ(
                        (nextInRangeOrWide<u'(', u'9'>(text.constData(), from, length)), plain(text, from, u'(', u'9'))
                        << int(u) << " at " << at;
                }
            }
        }
    }
    const QString digits = u"ab12"_qs;
    EXPECT_EQ((nextInRangeOrWide<u'0', u'9'>(digits.constData(), 0, 2)), 2) << "stops at the given end";
    EXPECT_EQ((nextInRangeOrWide<u'0', u'9'>(digits.constData(), 4, 4)), 4);
}
