/*
 * Fixes the size of the stop-word set, the exactness of its lookup and the form of its entries,
 * which together mean that callers have to lower-case and trim a word before asking.
 */
#include "index/fulltext/StopWords.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(StopWords, HoldsEveryDistinctEntryOnce)
{
    EXPECT_EQ(stopWords().size(), 3469);
}

TEST(StopWords, MembershipIsExact)
{
    struct Case
    {
        const char16_t* word;
        bool listed;
    };
    // Lookup ignores neither case nor punctuation: "the" is listed but "The" is not, and "herse"
    // is found only with its trailing quote. A phrase such as "por qué" is an entry beside its two
    // words.
    const Case cases[] = {
        { u"the", true },
        { u"über", true },
        { u"und", true },
        { u"och", true },
        { u"että", true },
        { u"chto", true },
        { u"10", true },
        { u"39", true },
        { u"microsoft", true },
        { u"www", true },
        { u"http", true },
        { u"por qué", true },
        { u"i.e.", true },
        { u"don't", true },
        { u"herse\"", true },
        { u"himse\"", true },
        { u"itse\"", true },
        { u"myse\"", true },
        { u"capital", false },
        { u"Capital", false },
        { u"The", false },
        { u"herse", false },
        { u"por", true },
        { u"qué", true },
        { u"11", false },
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(isStopWord(word), c.listed);
    }
}

TEST(StopWords, AllEntriesAreLowerCaseAndTrimmed)
{
    // An entry with a capital or outer space could never match a word prepared in lower case.
    for (const QString& word : stopWords()) {
        EXPECT_EQ(word, word.toLower()) << word.toStdString();
        EXPECT_EQ(word, word.trimmed()) << word.toStdString();
        EXPECT_FALSE(word.isEmpty());
    }
}
