#include "platform/WordDictionary.h"

#include "platform/WordHash.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace corvane;

namespace platform_word_dictionary_test {

struct SpellingCase
{
    const char* name;
    const char16_t* word;
    quint8 expected;
};

void PrintTo(const SpellingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShippedDictionaryTable : public ::testing::TestWithParam<SpellingCase>
{
};

// The index the build made from the word lists, as the program reads it: each word with every spelling the lists give
// it, and the names no list holds with none.
TEST_P(ShippedDictionaryTable, GivesEachWordItsSpellings)
{
    const SpellingCase& c = GetParam();
    EXPECT_EQ(int(WordDictionary::shipped().spellings(QStringView(c.word))), int(c.expected));
}

const SpellingCase spellingCases[] = {
    { "English word", u"warehouse", englishWord },
    { "English proper name that is a word too", u"smith", englishWord | englishProperName },
    { "German noun", u"lagerhaus", germanNoun },
    { "German verb", u"gegangen", germanWord },
    { "French word with its accents", u"réunion", frenchWord },
    { "Spanish word", u"almacén", spanishWord },
    { "word of several languages", u"action", englishWord | frenchWord | germanNoun },
    { "name no list holds", u"tendai", 0 },
    { "product no list holds", u"fitbit", 0 },
    // The English list holds every possessive, which the index leaves out.
    { "possessive", u"house's", 0 },
};

INSTANTIATE_TEST_SUITE_P(Spellings, ShippedDictionaryTable, ::testing::ValuesIn(spellingCases),
    [](const ::testing::TestParamInfo<SpellingCase>& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace platform_word_dictionary_test

TEST(WordDictionary, ShipsTheFourLanguagesLists)
{
    // Debian's lists hold about 100,000 English, 350,000 German and French and 86,000 Spanish words.
    EXPECT_GT(WordDictionary::shipped().size(), 700000);
}

// Entries of one 16-bit prefix sit side by side, and a hash differing only in the flags' byte is the same word.
TEST(WordDictionary, FindsEveryEntryOfAnIndexAndNothingBeside)
{
    const quint64 first = gazetteer::hashWord(u"alpha") & ~quint64(0xFF);
    std::vector<quint64> entries { first | englishWord, (first + 0x100) | germanNoun,
        (gazetteer::hashWord(u"omega") & ~quint64(0xFF)) | spanishWord, 0xFFFF'FFFF'FFFF'FF00ull | frenchWord };
    std::sort(entries.begin(), entries.end());
    QByteArray index;
    for (quint64 e : entries) {
        const quint64 little = qToLittleEndian(e);
        index.append(reinterpret_cast<const char*>(&little), sizeof little);
    }
    const WordDictionary dictionary(index);
    EXPECT_EQ(dictionary.size(), 4);
    EXPECT_EQ(dictionary.spellings(QStringView(u"alpha")), englishWord);
    EXPECT_EQ(dictionary.spellings(first | 0x7F), englishWord);
    EXPECT_EQ(dictionary.spellings(first + 0x100), germanNoun);
    EXPECT_EQ(dictionary.spellings(QStringView(u"omega")), spanishWord);
    EXPECT_EQ(dictionary.spellings(0xFFFF'FFFF'FFFF'FFFFull), frenchWord);
    EXPECT_EQ(dictionary.spellings(first + 0x200), 0);
    EXPECT_EQ(dictionary.spellings(QStringView(u"beta")), 0);
    EXPECT_EQ(dictionary.spellings(0), 0);
}

TEST(WordDictionary, AnIndexCutMidEntryHoldsNothing)
{
    const quint64 entry = qToLittleEndian((gazetteer::hashWord(u"alpha") & ~quint64(0xFF)) | englishWord);
    QByteArray index(reinterpret_cast<const char*>(&entry), sizeof entry);
    index.chop(1);
    const WordDictionary dictionary(index);
    EXPECT_EQ(dictionary.size(), 0);
    EXPECT_EQ(dictionary.spellings(QStringView(u"alpha")), 0);
}
