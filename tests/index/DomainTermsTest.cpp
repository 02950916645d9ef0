/*
 * Checks how a question is widened with search terms suggested by a chat model. The expander
 * builds a prompt, sends it through a completer, reads the reply as a JSON array or else as prose,
 * cleans the terms and fills free places with the question's own key terms, up to eight in all.
 * When the request fails, those key terms are the whole answer. The tests take cleaning, parsing
 * and prompt building one at a time and then run the full path, with a scripted completer in place
 * of a model and a fake tagger to sort words.
 */
#include "index/fulltext/DomainTermExpander.h"

#include "FakeChatCompleter.h"
#include "FakeWordTagger.h"
#include "IndexTestSupport.h"

#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

using namespace corvane;
using test::FakeChatCompleter;

namespace index_domain_terms_test {

// Gives listed words the class Other, so that they do not count as key terms: "improve my focus"
// yields only "improve" and "focus". The tagger is filled before it is handed over, which keeps
// the tests independent of a real language tagger.
QueryAnalyzer taggedAnalyzer()
{
    auto tagger = std::make_shared<test::FakeWordTagger>();
    for (const char* other : { "how", "do", "i", "my", "the", "is", "what" }) {
        tagger->classes.insert(QString::fromUtf8(other), LexicalClass::Other);
    }
    return QueryAnalyzer(tagger);
}

} // namespace index_domain_terms_test

using namespace index_domain_terms_test;

TEST(DomainTerms, SanitizeTable)
{
    // No completer is needed, because cleaning terms sends no request.
    DomainTermExpander expander(nullptr, taggedAnalyzer());
    struct Case
    {
        const char* name;
        QStringList raw;
        QString query;
        QStringList expected;
    };
    // The model's terms come first and the question's key terms follow in question order, so
    // "sleep" stays ahead of "improve" and "focus". Splitting comes before the length check:
    // "ai/ml" is long enough as a whole, but both of its pieces are dropped. In the last case
    // eight terms already fill the list, which leaves no place for "improve".
    const Case cases[] = {
        { "underscore splits", { QStringLiteral("deep_work") }, QString(),
            { QStringLiteral("deep"), QStringLiteral("work") } },
        { "slash pieces too short", { QStringLiteral("ai/ml") }, QString(), {} },
        { "hyphen kept inside", { QStringLiteral("machine-learning") }, QString(),
            { QStringLiteral("machine-learning") } },
        { "hyphens trimmed", { QStringLiteral("--focus--") }, QString(), { QStringLiteral("focus") } },
        { "stop list", { QStringLiteral("Documents"), QStringLiteral("the"), QStringLiteral("query") }, QString(), {} },
        { "duplicates in any case once", { QStringLiteral("Sleep"), QStringLiteral("SLEEP"), QStringLiteral("sleep") },
            QString(), { QStringLiteral("sleep") } },
        { "key terms fill up", { QStringLiteral("sleep") }, QStringLiteral("improve my focus"),
            { QStringLiteral("sleep"), QStringLiteral("improve"), QStringLiteral("focus") } },
        { "ten items: first eight, no key term",
            QStringLiteral("one1 two2 three3 four4 five5 six6 seven7 eight8 nine9 ten10").split(u' '),
            QStringLiteral("improve"), QStringLiteral("one1 two2 three3 four4 five5 six6 seven7 eight8").split(u' ') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expander.sanitizeDomainTerms(c.raw, c.query), c.expected);
    }
}

TEST(DomainTerms, ParseReadsTheArrayElseTheProse)
{
    DomainTermExpander expander(nullptr, taggedAnalyzer());
    struct Case
    {
        const char* name;
        QString reply;
        std::optional<QStringList> expected;
    };
    // In the first case the words around the array must not leak into the terms. In the second the
    // closing bracket comes first, so there is no array and the words are read as prose. An array
    // of numbers is not a list of terms either, and its single digits are too short to count. No
    // usable term gives nullopt instead of an empty list, which tells a caller that the reply was
    // of no use.
    const Case cases[] = {
        { "prose around an array", QStringLiteral("Sure! [\"cardiac\", \"artery\"] Hope this helps"),
            QStringList { QStringLiteral("cardiac"), QStringLiteral("artery") } },
        { "reversed brackets are prose", QStringLiteral("] cardiac [artery"),
            QStringList { QStringLiteral("cardiac"), QStringLiteral("artery") } },
        { "comma list", QStringLiteral("cardiac, artery, blood"),
            QStringList { QStringLiteral("cardiac"), QStringLiteral("artery"), QStringLiteral("blood") } },
        { "numbers in the array are prose", QStringLiteral("[1, 2]"), std::nullopt },
        { "nothing usable", QStringLiteral("ok"), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The question is empty here, so no key terms are added and the result shows the reply
        // alone.
        EXPECT_EQ(expander.parseDomainTerms(c.reply, QString()), c.expected);
    }
}

TEST(DomainTerms, GoldenPrompts)
{
    // The last argument picks the short prompt. An empty domain still gets its line there, with
    // nothing after the colon. The whole text is compared, so a change to the prompt's wording has
    // to be made here as well.
    EXPECT_EQ(programText::unmarked(
                  DomainTermExpander::buildDomainTermPrompt(QStringLiteral("How do I focus?"), QString(), true)),
        QStringLiteral("Generate search keywords for document retrieval.\n\nQuery: How do I focus?\nDocument domain: "
                       "\n\nRules:\n- Output only a JSON array.\n- Each item must be a lowercase single word.\n- No "
                       "commas inside items.\n- No phrases with spaces.\n- Keep 5 to 8 items.\n\nExample:\n"
                       "[\"deep\", \"work\", \"focus\", \"attention\", \"productivity\", \"distraction\"]"));
    // Without a domain the long prompt keeps an empty line in its place, hence the three line
    // breaks after the query.
    EXPECT_EQ(
        programText::unmarked(DomainTermExpander::buildDomainTermPrompt(QStringLiteral("Q"), std::nullopt, false)),
        QStringLiteral(
            "You are a search query expander. Generate search terms that will help find relevant documents.\n\nUSER "
            "QUERY: Q\n\n\nGenerate 5-8 search terms including:\n1. Key concepts from the query (2-3 terms)\n2. Domain "
            "synonyms and related terms (3-5 terms)\n\nExamples:\n"
            "- \"death penalty\" → [\"death\", \"penalty\", \"capital\", \"punishment\", \"execution\", \"sentence\", "
            "\"convict\"]\n"
            "- \"heart disease\" → [\"heart\", \"disease\", \"cardiac\", \"cardiovascular\", \"artery\", "
            "\"cholesterol\", \"blood\"]\n"
            "- \"machine learning\" → [\"machine\", \"learning\", \"algorithm\", \"model\", \"training\", "
            "\"neural\", \"data\"]\n"
            "- \"contrato de alquiler\" → [\"contrato\", \"alquiler\", \"arrendamiento\", \"inquilino\", \"renta\", "
            "\"propiedad\", \"lease\"]\n\nReturn ONLY a JSON array of lowercase single-word strings:\n[\"term1\", "
            "\"term2\", \"synonym1\", \"related1\", ...]"));
    EXPECT_TRUE(programText::unmarked(
        DomainTermExpander::buildDomainTermPrompt(QStringLiteral("Q"), QStringLiteral("Law"), false))
                    .contains(u"USER QUERY: Q\nDOCUMENT DOMAIN: Law\n\nGenerate"));
}

TEST(DomainTerms, ExpansionIsRedactedAndFallsBackToCappedKeyTerms)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    // The replies are used in order: the first request gets the array, the second one fails.
    completer->script(
        { FakeChatCompleter::text(QStringLiteral("[\"cardiac\", \"artery\"]")), FakeChatCompleter::failure() });
    DomainTermExpander expander(completer, taggedAnalyzer());
    const ModelPreference cloud { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    // Ten words, more than the limit of eight. With two terms from the model, only the first six
    // of them, "heart" to "epsilon", still fit.
    const QString query = QStringLiteral("heart alpha beta gamma delta epsilon zeta theta iota kappa");

    EXPECT_EQ(QCoro::waitFor(expander.extractDomainTerms(
                  query, cloud, QStringLiteral("Cardiology notes"), QStringLiteral("Health"))),
        (QStringList { QStringLiteral("cardiac"), QStringLiteral("artery"), QStringLiteral("heart"),
            QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("delta"),
            QStringLiteral("epsilon") }));
    ASSERT_EQ(completer->requests.size(), 1);
    // The question and its context go to a cloud model here, so the request must leave redaction
    // on and name the brain it belongs to.
    EXPECT_FALSE(completer->requests[0].skipRedaction);
    EXPECT_EQ(completer->requests[0].redactionBrainId, QStringLiteral("Health"));
    EXPECT_EQ(completer->requests[0].systemPrompt, u"You are a helpful assistant.");
    EXPECT_TRUE(completer->requests[0].prompt.startsWith(u"You are a search query expander."));

    // A failed request: the question's own terms, capped like the model's.
    const QStringList fallback = QCoro::waitFor(expander.extractDomainTerms(query, cloud, std::nullopt, std::nullopt));
    // The model gave nothing, so all eight places go to the question, and "iota" and "kappa" are
    // cut.
    EXPECT_EQ(fallback.size(), 8);
    EXPECT_EQ(fallback.first(), u"heart");

    const ModelPreference local { QStringLiteral("Offline AI"), QStringLiteral("llama") };
    // The local preference switches to the short prompt. Both scripted replies are used up by now,
    // so only the prompt that was sent is looked at, not the terms.
    QCoro::waitFor(expander.extractDomainTerms(query, local, std::nullopt, std::nullopt));
    EXPECT_TRUE(completer->requests.last().prompt.startsWith(u"Generate search keywords"));
}
