/*
 * Pins down how a question is read before a search: its kind, its key terms, its entity phrases
 * and the search mode for a query type. The kind and the mode come from free-standing calls, while
 * the two extractors need an analyzer built on a word tagger. A scripted tagger supplies word
 * classes and names, so the expected lists depend on the entries each test sets and not on a real
 * language model.
 */
#include "index/fulltext/QueryAnalysis.h"

#include "FakeWordTagger.h"
#include "IndexTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(QueryAnalysis, QuestionKindByFirstMatchingWord)
{
    // Rows one and two both contain "first" but differ in kind, so the word met earlier, When or
    // Why, decides. A cue need not open the question: "What was decided in the yearly review?"
    // still counts as temporal.
    const std::pair<const char*, QuestionKind> cases[] = {
        { "When did the first war start?", QuestionKind::temporal },
        { "Why was the first plan rejected?", QuestionKind::narrative },
        { "Whenever it rains, what happens?", QuestionKind::temporal },
        { "How did the company grow?", QuestionKind::narrative },
        { "Which themes recur?", QuestionKind::synthesis },
        { "What was decided in the yearly review?", QuestionKind::temporal },
        { "Who owns the farm?", QuestionKind::factual },
    };
    for (const auto& [question, kind] : cases) {
        SCOPED_TRACE(question);
        EXPECT_EQ(QueryAnalyzer::questionKind(QString::fromUtf8(question)), kind);
    }
}

TEST(QueryAnalysis, KeyTermsAreContentWordsOnceInTextOrder)
{
    auto tagger = std::make_shared<test::FakeWordTagger>();
    tagger->classes.insert(QStringLiteral("The"), LexicalClass::Other);
    tagger->classes.insert(QStringLiteral("of"), LexicalClass::Other);
    tagger->classes.insert(QStringLiteral("grew"), LexicalClass::Verb);
    tagger->classes.insert(QStringLiteral("quickly"), LexicalClass::Adverb);
    QueryAnalyzer analyzer(tagger);
    // "revenue" occurs twice but is listed once, at its first place, and "Acme" comes back in
    // lower case.
    EXPECT_EQ(analyzer.extractKeyTerms(QStringLiteral("The revenue of Acme grew quickly, revenue up")),
        (QStringList { QStringLiteral("revenue"), QStringLiteral("acme"), QStringLiteral("grew") }));
}

TEST(QueryAnalysis, EntityPhrases)
{
    auto tagger = std::make_shared<test::FakeWordTagger>();
    tagger->classes.insert(QStringLiteral("Compare"), LexicalClass::Verb);
    tagger->names.insert(QStringLiteral("Oakfield"), NameType::PlaceName);
    tagger->names.insert(QStringLiteral("River"), NameType::PlaceName);
    tagger->names.insert(QStringLiteral("Tuesday"), NameType::None);
    QueryAnalyzer analyzer(tagger);
    struct Case
    {
        const char* question;
        QStringList phrases;
    };
    // Oakfield alone is kept because it is tagged as a place, while the untagged Word alone is
    // dropped. Two capitalised words in a row pass even with Tuesday set to None. The comma after
    // Schmidt does not end a run, but "I" does, which leaves Ask and Anna as single words.
    const Case cases[] = {
        { "Compare Red River Farm and Oakfield reports",
            { QStringLiteral("Red River Farm"), QStringLiteral("Oakfield") } },
        { "Did I meet Anna Schmidt, Bob Stone? yes", { QStringLiteral("Anna Schmidt Bob Stone") } },
        { "Ask I Anna", {} },
        { "Meet Tuesday at noon", { QStringLiteral("Meet Tuesday") } },
        { "lower case only about oakfield", {} },
        { "O'Brien Family notes", { QStringLiteral("O'Brien Family") } },
        { "A single Word here", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(analyzer.extractEntityPhrases(QString::fromUtf8(c.question)), c.phrases);
    }
}

TEST(QueryAnalysis, ModesFollowQueryTypes)
{
    EXPECT_EQ(searchModeFor(QueryType::factual), SearchMode::precision);
    EXPECT_EQ(searchModeFor(QueryType::comparative), SearchMode::balanced);
    EXPECT_EQ(searchModeFor(QueryType::exploratory), SearchMode::summarization);
    EXPECT_EQ(searchModeFor(QueryType::synthesis), SearchMode::interpretive);
    // An unknown type shares the balanced mode with comparative questions.
    EXPECT_EQ(searchModeFor(QueryType::unknown), SearchMode::balanced);
}
