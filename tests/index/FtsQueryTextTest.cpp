/*
 * Compares, as plain strings, what the fts helpers make of question text for an FTS5 MATCH:
 * operator terms, quoted tokens, prefix terms, column filters and a question cut down to its
 * content words. The table tests loop over MatchCase rows and put the row's name in the trace, so
 * a failure tells which input broke. No database is opened, so a change of spacing, quoting or
 * letter case in a helper fails here even when FTS5 would read both forms alike.
 */
#include "index/fulltext/FtsQueryText.h"

#include "FakeWordTagger.h"
#include "IndexTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace index_fts_query_text_test {

struct MatchCase
{
    const char* name;
    QString input;
    QString expected;
};

} // namespace index_fts_query_text_test

using namespace index_fts_query_text_test;

TEST(FtsQueryText, AndMatchTexts)
{
    const MatchCase cases[] = {
        { "date and possessive", QStringLiteral("budget 2024-03-15 report's"),
            QStringLiteral("{content context}: (budget AND \"2024-03-15\" AND report)") },
        { "short pieces dropped", QStringLiteral("ai is big data"),
            QStringLiteral("{content context}: (big AND data)") },
        { "reserved characters removed", QStringLiteral("(alpha) beta* ^gamma"),
            QStringLiteral("{content context}: (alpha AND beta AND gamma)") },
        { "comma left in a word is quoted", QStringLiteral("apples, pears"),
            QStringLiteral("{content context}: (\"apples,\" AND pears)") },
        { "keywords stay lower-case terms", QStringLiteral("cats and dogs or mice"),
            QStringLiteral("{content context}: (cats AND and AND dogs AND mice)") },
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3 is the shortest piece kept: "ai", "is" and "or" fall out, while "and" has three
        // letters and stays. It stays in lower case because FTS5 takes only upper-case AND, OR and
        // NOT as operators.
        EXPECT_EQ(fts::contentAndContextOperatorQuery(fts::operatorTerms(c.input, 3), QStringLiteral(" AND "), true),
            c.expected);
    }
}

TEST(FtsQueryText, QuotingKeepsOnlyWordsAndQuotesCompounds)
{
    // An apostrophe is taken out and its halves joined, so "report's" becomes "reports" here,
    // whereas operatorTerms cuts it to "report". Inner hyphens, dots and slashes survive inside
    // quotes, since FTS5 rejects them in a bare word.
    const MatchCase cases[] = {
        { "apostrophes", QStringLiteral("don't report's 'tis"), QStringLiteral("dont report tis") },
        { "compounds", QStringLiteral("e-mail v1.2 a/b"), QStringLiteral("\"e-mail\" \"v1.2\" \"a/b\"") },
        { "only punctuation", QStringLiteral("-- ... ()"), QString() },
        { "non-latin letters are bare", QStringLiteral("Müller Ελλάδα"), QStringLiteral("Müller Ελλάδα") },
        { "quote inside a word is removed", QStringLiteral("say\"hi\""), QStringLiteral("sayhi") },
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fts::quoteFTS5SpecialTokens(c.input), c.expected);
    }
}

TEST(FtsQueryText, PrefixTerms)
{
    // The star stands after the closing quote, which makes FTS5 treat the phrase's last token as a
    // prefix; the date is quoted without one. "ok;" is three characters long with its semicolon
    // and gives a term, while the bare "it" and "no" give none.
    const MatchCase cases[] = {
        { "worked example", QStringLiteral("cats' toys, 12/05/2023"),
            QStringLiteral("cats* OR toys* OR \"12/05/2023\"") },
        { "two-letter token gives no term", QStringLiteral("it works"), QStringLiteral("works*") },
        { "compound is a prefix phrase", QStringLiteral("e-mail budget."), QStringLiteral("\"e-mail\"* OR budget*") },
        { "trailing punctuation", QStringLiteral("what?! ok; no"), QStringLiteral("what* OR ok*") },
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fts::prefixTerms(c.input).join(QStringLiteral(" OR ")), c.expected);
    }
}

TEST(FtsQueryText, ContextMatchTexts)
{
    // Unlike prefixTerms with "ok;", the trailing mark does not save "it?" here: the term is
    // dropped.
    EXPECT_EQ(fts::contextMatchText(fts::contextTerms(QStringLiteral("Who wrote it?"))),
        QStringLiteral("{context content}: (who* OR wrote*)"));
    EXPECT_EQ(fts::contextMatchText(fts::contextTerms(QStringLiteral("Q3 e-mail"))),
        QStringLiteral("{context content}: (\"e-mail\"*)"));
    // With no term left the text must be empty, because FTS5 reports a syntax error for a column
    // filter over empty brackets.
    EXPECT_EQ(fts::contextMatchText(fts::contextTerms(QStringLiteral("a b ??"))), QString());
}

TEST(FtsQueryText, ColumnFilterBindsEveryTerm)
{
    // Without the brackets FTS5 would apply the column filter to "budget" alone and look for
    // "report" in all columns.
    EXPECT_EQ(fts::contentAndContextQuery(QStringLiteral("budget report"), true),
        QStringLiteral("{content context}: (budget report)"));
    EXPECT_EQ(fts::contentAndContextQuery(QStringLiteral("budget report"), false), QStringLiteral("budget report"));
    EXPECT_EQ(fts::contentAndContextQuery(QString(), true), QString());
}

TEST(FtsQueryText, ReplaceStopWordsKeepsContentWordsThenDates)
{
    test::FakeWordTagger tagger;
    tagger.classes.insert(QStringLiteral("wrote"), LexicalClass::Verb);
    tagger.classes.insert(QStringLiteral("Compare"), LexicalClass::Verb);
    // Both tagged words are verbs, so only the capital letter keeps "Compare". One Chinese word
    // empties the whole result, "report" included.
    const MatchCase cases[] = {
        { "stop words and one letter dropped", QStringLiteral("What is the capital of France"),
            QStringLiteral("capital france") },
        { "dates last, in reverse order", QStringLiteral("invoices 2023-01-05 and 12/05/2023 paid"),
            QStringLiteral("invoices paid 12/05/2023 2023-01-05") },
        { "lower-case verb dropped", QStringLiteral("Alice wrote reports"), QStringLiteral("alice reports") },
        { "capitalised verb kept", QStringLiteral("Compare budgets"), QStringLiteral("compare budgets") },
        { "punctuation trimmed from both ends", QStringLiteral("«budget» (forecast)"),
            QStringLiteral("budget forecast") },
        { "chinese gives nothing", QStringLiteral("预算 report"), QString() },
        { "japanese kana gives nothing", QStringLiteral("カタカナ"), QString() },
        { "only stop words", QStringLiteral("what is it"), QString() },
        { "empty", QString(), QString() },
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fts::replaceStopWords(c.input, tagger), c.expected);
    }
}

TEST(FtsQueryText, ReplaceStopWordsWithTheLinuxTagger)
{
    HeuristicWordTagger tagger;
    EXPECT_EQ(fts::replaceStopWords(QStringLiteral("What is the capital of France?"), tagger),
        QStringLiteral("capital france"));
    // "wrote" goes although no word class was set by hand, and the possessive is kept whole,
    // unlike in operatorTerms.
    EXPECT_EQ(fts::replaceStopWords(QStringLiteral("Who wrote the budget report's summary?"), tagger),
        QStringLiteral("budget report's summary"));
}
