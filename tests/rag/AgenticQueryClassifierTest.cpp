/*
 * Pins down how AgenticQueryClassifier sorts questions into simple and complex. The detected
 * language chooses keyword tables, rules read them in a fixed order, and a question that no rule
 * settles is decided by a score, which must lie above one half to mean complex. That score is 0.4
 * × token + 0.35 × linguistic + 0.25 × structural measure. ScriptedLanguage and ScriptedTagger fix
 * the language and the verbs, so a test can set the score against the rule it examines, while
 * classifyWithDebugInfo gives the measures without the rules.
 */
#include "RagTestSupport.h"

#include "index/fulltext/WordTagger.h"
#include "platform/LanguageIdentifier.h"
#include "rag/AgenticQueryClassifier.h"

#include <QSet>

#include <atomic>
#include <thread>

namespace corvane::test {

namespace agentic_classifier_test {

/// Answers one scripted language and keeps the last text it was asked about.
class ScriptedLanguage : public LanguageIdentifier
{
public:
    explicit ScriptedLanguage(std::optional<QString> answer)
        : m_answer(std::move(answer))
    { }
    std::optional<QString> dominantLanguage(const QString& text) const override
    {
        lastText = text;
        return m_answer;
    }
    // Mutable because the interface's method is const. It is written without a lock, so this
    // double suits tests that classify on one thread.
    mutable QString lastText;

private:
    std::optional<QString> m_answer;
};

/// Words are the blank-separated pieces; the listed ones (or all) are verbs. Lets a test fix the
/// measures without depending on how the program's own tagger reads English.
class ScriptedTagger : public WordTagger
{
public:
    explicit ScriptedTagger(QSet<QString> verbs = {}, bool allVerbs = false)
        : m_verbs(std::move(verbs))
        , m_allVerbs(allVerbs)
    { }
    QList<TaggedWord> words(const QString& text) const override
    {
        QList<TaggedWord> result;
        // Splits at the blank character alone and drops empty pieces, so doubled blanks add no
        // words, but a tab or line break would stay inside a word.
        for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
            TaggedWord word;
            word.token = piece;
            // The match is exact: punctuation stays attached to a piece and case counts, so a
            // listed verb must be written just as it stands in the text handed to the tagger.
            word.lexicalClass = m_allVerbs || m_verbs.contains(piece) ? LexicalClass::Verb : LexicalClass::Noun;
            result.append(word);
        }
        return result;
    }

private:
    QSet<QString> m_verbs;
    bool m_allVerbs;
};

// An empty verb list makes every word a noun, which removes the verb part, 0.6 of the linguistic
// measure.
std::shared_ptr<const WordTagger> noVerbs()
{
    return std::make_shared<ScriptedTagger>();
}

// Any question of eight or more words then scores complex (0.4 + 0.35 × 0.6 > 0.5), so a simple
// answer can only come from a rule.
std::shared_ptr<const WordTagger> allVerbs()
{
    return std::make_shared<ScriptedTagger>(QSet<QString> {}, true);
}

// Without a tagger argument the classifier reads words with the program's own tagger; the language
// stays scripted in either case.
AgenticQueryClassifier classifierIn(const char* language, std::shared_ptr<const WordTagger> tagger = nullptr)
{
    return AgenticQueryClassifier(std::make_shared<ScriptedLanguage>(QString::fromUtf8(language)), std::move(tagger));
}

// Turns the verdict into a word so that a failed comparison prints "simple" or "complex" instead
// of a bare number.
const char* nameOf(QueryComplexity complexity)
{
    return complexity == QueryComplexity::simple ? "simple" : "complex";
}

// One row of a table: the language the recogniser will report, the question in UTF-8 and the
// verdict it must get. The language is set by hand and need not match the text.
struct Question
{
    const char* language;
    const char* text;
    QueryComplexity expected;
};

void expectAll(std::initializer_list<Question> questions, std::shared_ptr<const WordTagger> tagger = nullptr)
{
    for (const Question& q : questions) {
        SCOPED_TRACE(std::string(q.language) + ": " + q.text);
        // Built anew for each row because a ScriptedLanguage knows one answer only; the tagger is
        // shared by all rows.
        const AgenticQueryClassifier classifier = classifierIn(q.language, tagger);
        EXPECT_STREQ(nameOf(classifier.classifyQuery(QString::fromUtf8(q.text))), nameOf(q.expected));
    }
}

// The tagger is chosen so that the score alone would not give the expected verdict for the longer
// questions. For example, "Contrast the two offers from our suppliers" has seven words and 42
// characters, so without verbs it scores 0.4 × 7/8 + 0.25 × 0.4 × 42/150 = 0.378, which is simple;
// complex can only come from the table.
TEST(AgenticQueryClassifierTest, EachLanguageReadsItsOwnKeywordTables)
{
    // Long enough for the score to say complex: these are simple by their language's prefixes.
    expectAll(
        {
            { "en", "What is a vector database used by search engines", QueryComplexity::simple },
            { "es", "Qué es una base de datos vectorial para buscadores", QueryComplexity::simple },
            { "fr", "Qu'est-ce que la photosynthèse chez les plantes vertes", QueryComplexity::simple },
            { "de", "Was ist ein Vektorspeicher für die Suche in Dokumenten", QueryComplexity::simple },
            { "es", "Muéstrame las facturas de este mes por favor ahora", QueryComplexity::simple },
            { "de", "Zeig mir die Rechnungen von diesem Monat bitte jetzt", QueryComplexity::simple },
            // Written without blanks, these are one word each and so simple by the word count too;
            // the scope tables make their own simple answers.
            { "ja", "誰が電話を発明しましたか", QueryComplexity::simple },
            { "ja", "このブレインにあるファイルは", QueryComplexity::simple },
            { "zh", "什么时候开会", QueryComplexity::simple },
            { "zh", "这个大脑里有什么", QueryComplexity::simple },
        },
        allVerbs());
    // With no verbs the score stays at one half or below: these are complex by their language's tables.
    expectAll(
        {
            { "en", "Contrast the two offers from our suppliers", QueryComplexity::complex },
            { "es", "¿Por qué sube el precio del café?", QueryComplexity::complex },
            { "es", "Dame una tabla con los precios", QueryComplexity::complex },
            { "fr", "Pourquoi le ciel est-il bleu", QueryComplexity::complex },
            { "fr", "Peux-tu évaluer ce contrat de location", QueryComplexity::complex },
            { "de", "Vor- und Nachteile von Solarstrom", QueryComplexity::complex },
            { "de", "Bitte die Ergebnisse als Tabelle", QueryComplexity::complex },
            { "ja", "なぜ空は青いのですか", QueryComplexity::complex },
            { "ja", "売上のグラフを見せて", QueryComplexity::complex },
            { "zh", "为什么天空是蓝色的", QueryComplexity::complex },
            { "zh", "导出上个月的销售数据", QueryComplexity::complex },
        },
        noVerbs());
}

// The same sentence is given under different languages, so the verdict shows which list was read:
// "analizar" counts under "es" but not under "en". "it" and "zh-Hant" have no list of their own
// and read the English one, which is why the last row is simple although "zh" makes the same text
// complex.
TEST(AgenticQueryClassifierTest, TheDetectedLanguageChoosesTheListAndOthersReadEnglish)
{
    expectAll(
        {
            { "es", "analizar los datos de ventas del trimestre", QueryComplexity::complex },
            { "en", "analizar los datos de ventas del trimestre", QueryComplexity::simple },
            { "es", "compare the two offers from our suppliers", QueryComplexity::simple },
            { "it", "analyze i dati di vendita del trimestre", QueryComplexity::complex },
            { "zh-Hant", "compare 兩份合約", QueryComplexity::complex },
            { "zh-Hant", "为什么天空是蓝色的", QueryComplexity::simple },
        },
        noVerbs());
    // A recogniser with no answer counts as English.
    const AgenticQueryClassifier undecided(std::make_shared<ScriptedLanguage>(std::nullopt), noVerbs());
    EXPECT_EQ(undecided.classifyQuery(QStringLiteral("compare the two offers")), QueryComplexity::complex);
}

TEST(AgenticQueryClassifierTest, ThePlatformRecogniserPicksTheTables)
{
    // Each of these is complex only by its own language's list: read against the English lists it
    // would reach the score, which keeps questions this short simple.
    const AgenticQueryClassifier classifier;
    // Classified twice, once with the platform's recogniser and once with English forced. The
    // second, simple verdict shows that the first depends on the detected language.
    for (const char* text : { "¿Por qué sube el precio del café?", "Pourquoi le ciel est-il bleu",
             "Vor- und Nachteile von Solarstrom", "なぜ空は青いのですか", "为什么天空是蓝色的" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(classifier.classifyQuery(QString::fromUtf8(text)), QueryComplexity::complex);
        EXPECT_EQ(classifierIn("en").classifyQuery(QString::fromUtf8(text)), QueryComplexity::simple);
    }
}

// Rows that match two rules show by their verdict which is tried first. "what is a flowchart"
// opens with a simple prefix yet is complex through the export rule, and "why" is complex although
// it has fewer than four words. Moving a rule in the classifier therefore shows up here even when
// its keywords stay the same.
TEST(AgenticQueryClassifierTest, RulesApplyInTheirOrder)
{
    expectAll({
        // Reasoning comes before the simple prefix.
        { "en", "what is the impact of remote work", QueryComplexity::complex },
        { "en", "why", QueryComplexity::complex },
        // The global-brain and export rules come before the simple prefix.
        { "en", "list all brains", QueryComplexity::complex },
        { "en", "what is a flowchart", QueryComplexity::complex },
        // The scope rule ends the classification before the action pattern is tried.
        { "en", "show me my notes in this brain", QueryComplexity::simple },
        { "en", "summarize the brain and its open questions", QueryComplexity::complex },
        // The descriptive override.
        { "en", "summarize my meeting notes", QueryComplexity::simple },
        { "en", "summarize notes about quantum computing", QueryComplexity::complex },
        { "en", "summarize notes about projects", QueryComplexity::simple },
        { "en", "explain the difference", QueryComplexity::complex },
        { "en", "describe the old building", QueryComplexity::simple },
        { "en", "describe the kitchen and the hall", QueryComplexity::complex },
        { "en", "describe the risks of the move", QueryComplexity::complex },
        // Complex patterns.
        { "en", "how many invoices arrived", QueryComplexity::complex },
        { "en", "give me my open invoices", QueryComplexity::complex },
        // Fewer than four words.
        { "en", "tell me something", QueryComplexity::simple },
    });
}

// Compares each variant with the plain text's own verdict instead of a fixed one, so it checks
// only that case and outer blanks have no influence.
TEST(AgenticQueryClassifierTest, CaseAndSurroundingBlanksMakeNoDifference)
{
    const AgenticQueryClassifier classifier = classifierIn("en");
    for (const char* text : { "what is the impact of remote work", "tell me something", "list all brains",
             "show me my notes in this brain", "the committee reviewed the budget figures for next year" }) {
        SCOPED_TRACE(text);
        const QString plain = QString::fromUtf8(text);
        const QueryComplexity expected = classifier.classifyQuery(plain);
        EXPECT_EQ(classifier.classifyQuery(plain.toUpper()), expected);
        EXPECT_EQ(classifier.classifyQuery(QStringLiteral("  \n\t") + plain + QStringLiteral(" \r\n ")), expected);
        // The measures must match exactly as well. Outer blanks that were counted as characters
        // would raise the structural measure even where the verdict stayed the same.
        EXPECT_EQ(
            classifier.classifyWithDebugInfo(QStringLiteral("\n ") + plain.toUpper() + QStringLiteral("  ")).breakdown,
            classifier.classifyWithDebugInfo(plain).breakdown);
    }
}

// All words count as verbs here, so a question this long scores complex, and a simple verdict
// means the prefix was found behind the opening marks.
TEST(AgenticQueryClassifierTest, OpeningPunctuationDoesNotHideASimplePrefix)
{
    expectAll(
        {
            { "es", "¿Qué es una base de datos vectorial para buscadores?", QueryComplexity::simple },
            { "es", "¡Muéstrame las facturas de este mes por favor ahora!", QueryComplexity::simple },
            { "fr", "« Qu'est-ce que la photosynthèse chez les plantes vertes ? »", QueryComplexity::simple },
            { "en", "\"What is a vector database used by search engines?\"", QueryComplexity::simple },
            // Only the opening marks are passed over: the prefix must still open the question.
            { "es", "¿Sabes qué es una base de datos vectorial para buscadores?", QueryComplexity::complex },
        },
        allVerbs());
}

TEST(AgenticQueryClassifierTest, NoRuleLeavesTheScoreToDecideAndHalfIsSimple)
{
    // Over 150 characters, over eight words, no question word, no clause separator and no table
    // entry: token measure 1, structural measure 0.4, so the linguistic measure tips it.
    const QString text = QStringLiteral("the river meadows north of the old town flood every spring ").repeated(3);
    const struct
    {
        const char* name;
        QSet<QString> verbs;
        QueryComplexity expected;
        double finalScore;
    } cases[] = {
        { "no verb", {}, QueryComplexity::simple, 0.4 + 0.25 * 0.4 },
        { "verbs", { QStringLiteral("flood") }, QueryComplexity::complex, 0.4 + 0.35 * 0.6 + 0.25 * 0.4 },
    };
    // "flood" occurs three times, and two verbs already fill the verb part, so it adds 0.35 × 0.6
    // = 0.21. The score goes from 0.5, simple, to 0.71, complex.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AgenticQueryClassifier classifier = classifierIn("en", std::make_shared<ScriptedTagger>(c.verbs));
        const AgenticQueryClassifier::DebugInfo info = classifier.classifyWithDebugInfo(text);
        EXPECT_DOUBLE_EQ(info.breakdown.value(QStringLiteral("finalScore")), c.finalScore);
        EXPECT_EQ(info.complexity, c.expected);
        EXPECT_EQ(classifier.classifyQuery(text), c.expected);
    }
    // Compared exactly on purpose: EXPECT_DOUBLE_EQ would accept a sum a rounding step above one
    // half, and such a sum would already be complex.
    EXPECT_EQ(
        classifierIn("en", noVerbs()).classifyWithDebugInfo(text).breakdown.value(QStringLiteral("finalScore")), 0.5)
        << "exactly one half, which is not above it";

    // The program's own tagger: a long question with verbs and question words.
    EXPECT_EQ(classifierIn("en").classifyQuery(
                  QStringLiteral("tell me which suppliers raised prices last quarter and which ones kept them steady")),
        QueryComplexity::complex);
}

// The diagnostic and the real classification may disagree on the same text, because the diagnostic
// takes its verdict from the score alone. Both directions are shown: a rule that makes a high
// score simple, and one that makes a low score complex.
TEST(AgenticQueryClassifierTest, TheDiagnosticReportsTheThreeMeasuresWithoutTheRules)
{
    const AgenticQueryClassifier classifier
        = classifierIn("en", std::make_shared<ScriptedTagger>(QSet<QString> { QStringLiteral("covers") }));
    // Six words of eight, one verb of two, one question word of two, one " and " and 35 characters.
    const QString text = QStringLiteral("Which report covers North and South");
    const AgenticQueryClassifier::DebugInfo info = classifier.classifyWithDebugInfo(text);
    EXPECT_EQ(info.breakdown.size(), 4);
    // The parts are 6/8 = 0.75, 0.3 + 0.2 = 0.5 and 0.12 + 0.093 = 0.213. One " and " is worth 0.2
    // of the separator part, and 150 characters would fill the length part.
    const double token = 6.0 / 8.0;
    const double linguistic = 0.6 * 0.5 + 0.4 * 0.5;
    const double structural = 0.6 * 0.2 + 0.4 * (35.0 / 150.0);
    EXPECT_DOUBLE_EQ(info.breakdown.value(QStringLiteral("tokenScore")), token);
    EXPECT_DOUBLE_EQ(info.breakdown.value(QStringLiteral("linguisticScore")), linguistic);
    EXPECT_DOUBLE_EQ(info.breakdown.value(QStringLiteral("structuralScore")), structural);
    // 0.3 + 0.175 + 0.053 gives about 0.528, just above one half, so the score by itself says
    // complex.
    EXPECT_DOUBLE_EQ(
        info.breakdown.value(QStringLiteral("finalScore")), 0.4 * token + 0.35 * linguistic + 0.25 * structural);
    EXPECT_EQ(info.complexity, QueryComplexity::complex);
    EXPECT_EQ(classifier.classifyQuery(text), QueryComplexity::simple) << "the prefix \"which\" decides first";

    // With the program's tagger: "why" alone is a question word and no verb, far below one half,
    // although the reasoning table makes the full classification complex.
    const AgenticQueryClassifier plain = classifierIn("en");
    // Three characters add only 0.4 × 3/150 = 0.008 to the structural measure, so the total is
    // 0.05 + 0.07 + 0.002 = 0.122.
    const AgenticQueryClassifier::DebugInfo why = plain.classifyWithDebugInfo(QStringLiteral("why"));
    EXPECT_EQ(why.complexity, QueryComplexity::simple);
    EXPECT_DOUBLE_EQ(why.breakdown.value(QStringLiteral("tokenScore")), 1.0 / 8.0);
    EXPECT_DOUBLE_EQ(why.breakdown.value(QStringLiteral("linguisticScore")), 0.4 * 0.5);
    EXPECT_EQ(plain.classifyQuery(QStringLiteral("why")), QueryComplexity::complex);
    // Two verbs fill the verb part, 0.6, and the single question word "why" gives half of the
    // other, 0.4 × 0.5, which makes 0.8.
    EXPECT_DOUBLE_EQ(plain.classifyWithDebugInfo(QStringLiteral("why does it work"))
                         .breakdown.value(QStringLiteral("linguisticScore")),
        0.6 + 0.4 * 0.5)
        << "\"does\" and \"work\" are verbs";
}

// The same five words are measured against a different full count for each language: eight by
// default and six for Japanese. The Chinese value of 1.0 shows only that five words are enough,
// since the measure stops at one. The regional tags "zh-Hant" and "zh-TW" count as Chinese here,
// although "zh-Hant" reads the English keyword tables.
TEST(AgenticQueryClassifierTest, TokenThresholdFollowsTheLanguage)
{
    // Blanks between the characters make this five words; written together they would be a single
    // one to a tagger that splits at blanks.
    const QString fiveWords = QStringLiteral("一 二 三 四 五");
    const struct
    {
        const char* language;
        double tokenScore;
    } cases[] = {
        { "en", 5.0 / 8.0 },
        { "it", 5.0 / 8.0 },
        { "ja", 5.0 / 6.0 },
        { "zh", 1.0 },
        { "zh-Hant", 1.0 },
        { "zh-TW", 1.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_DOUBLE_EQ(classifierIn(c.language, noVerbs())
                             .classifyWithDebugInfo(fiveWords)
                             .breakdown.value(QStringLiteral("tokenScore")),
            c.tokenScore);
    }
}

// Each expected value is 0.6 × separator part + 0.4 × characters/150. "x and y and z" has two
// separators, so 2 × 0.2 = 0.4, while the doubled word in "x and and y" adds its 0.2 once. The row
// with "moreover" and "whereas" reaches the full 1.0. The accented row has 13 code points but 12
// characters, and 12 is the number that counts.
TEST(AgenticQueryClassifierTest, ConjunctionsCountOnceAndSeparatorsEachTime)
{
    const struct
    {
        const char* text;
        double structural;
    } cases[] = {
        { "x and y and z", 0.6 * 0.4 + 0.4 * 13.0 / 150.0 },
        { "x and and y", 0.6 * 0.2 + 0.4 * 11.0 / 150.0 },
        { "x or y but z", 0.6 * 0.4 + 0.4 * 12.0 / 150.0 },
        { "however x however y however", 0.6 * 0.5 + 0.4 * 27.0 / 150.0 },
        { "moreover x whereas y and then z", 0.6 * 1.0 + 0.4 * 31.0 / 150.0 },
        // The accent is a code point of its own; characters are what a reader counts.
        { "cafe\xCC\x81 and tea", 0.6 * 0.2 + 0.4 * 12.0 / 150.0 },
        { "", 0.0 },
    };
    const AgenticQueryClassifier classifier = classifierIn("en", noVerbs());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(classifier.classifyWithDebugInfo(QString::fromUtf8(c.text))
                             .breakdown.value(QStringLiteral("structuralScore")),
            c.structural);
    }
    // 400 characters would give 400/150, well over one; the part is held at one and there are no
    // separators, so 0.4 × 1 remains.
    EXPECT_DOUBLE_EQ(classifier.classifyWithDebugInfo(QStringLiteral("x").repeated(400))
                         .breakdown.value(QStringLiteral("structuralScore")),
        0.4)
        << "the character part stops at one";
}

// Covers both ends of the input range: text with nothing to measure must give zeros and a simple
// verdict, and very long text must reach the recogniser shortened.
TEST(AgenticQueryClassifierTest, EmptyBlankAndVeryLongQuestionsAllGetAnAnswer)
{
    const AgenticQueryClassifier classifier = classifierIn("en");
    for (const QString& blank : { QString(), QStringLiteral("   \n\t \r\n") }) {
        EXPECT_EQ(classifier.classifyQuery(blank), QueryComplexity::simple);
        EXPECT_TRUE(classifier.isSimpleQuery(blank));
        const AgenticQueryClassifier::DebugInfo info = classifier.classifyWithDebugInfo(blank);
        EXPECT_EQ(info.complexity, QueryComplexity::simple);
        for (const char* key : { "tokenScore", "linguisticScore", "structuralScore", "finalScore" }) {
            // The default of -1 tells a missing entry from a measured zero, so all four keys must
            // be present even for blank input.
            EXPECT_EQ(info.breakdown.value(QString::fromLatin1(key), -1.0), 0.0) << key;
        }
    }

    // The recogniser is shown the first hundred characters only, cut between characters.
    const struct
    {
        const char* name;
        QString text;
        QString seen;
        QueryComplexity expected;
    } cases[] = {
        { "words", QStringLiteral("The team shipped the release ").repeated(4000),
            QStringLiteral("the team shipped the release ").repeated(4).left(100), QueryComplexity::complex },
        { "emoji with a skin tone", QStringLiteral("👍🏽").repeated(300), QStringLiteral("👍🏽").repeated(100),
            QueryComplexity::simple },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a variable of its own so that the text it was shown can be read after the
        // classifier has used it.
        auto language = std::make_shared<ScriptedLanguage>(QStringLiteral("en"));
        const AgenticQueryClassifier recorded(
            language, std::make_shared<ScriptedTagger>(QSet<QString> { QStringLiteral("shipped") }));
        EXPECT_EQ(recorded.classifyQuery(c.text), c.expected);
        EXPECT_EQ(language->lastText, c.seen);
    }
}

TEST(AgenticQueryClassifierTest, AnswersTheRetrievalPipelineAtOnce)
{
    AgenticQueryClassifier concrete = classifierIn("en");
    // Called through the base interface, the one AdaptiveRAG also accepts. There a simple verdict
    // becomes moderate, meaning one retrieval, and complex stays complex.
    QueryComplexityClassifier& classifier = concrete;
    const struct
    {
        const char* question;
        QueryComplexityLevel level;
    } cases[] = {
        { "tell me something", QueryComplexityLevel::moderate },
        { "list all brains", QueryComplexityLevel::complex },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        int calls = 0;
        std::optional<QueryComplexityLevel> answer;
        QCoro::Task<QueryComplexityLevel> task = classifier.classify(QString::fromUtf8(c.question), CancelToken());
        EXPECT_TRUE(task.isReady()) << "finished before returning";
        auto delivered = task.then([&](QueryComplexityLevel level) {
            ++calls;
            answer = level;
        });
        // No event loop runs between then() and this check, so a count of one means the callback
        // ran at once and was not posted for later.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, c.level);
    }
}

// One const instance is shared without any lock, so classifyQuery and classifyWithDebugInfo must
// not change state that another thread could see. The expected values are worked out on a single
// thread first.
TEST(AgenticQueryClassifierTest, OneInstanceServesSeveralThreadsAtOnce)
{
    const AgenticQueryClassifier classifier;
    const QStringList questions { QStringLiteral("what is the impact of remote work"),
        QStringLiteral("tell me which suppliers raised prices last quarter and which ones kept them steady"),
        QStringLiteral("¿Por qué sube el precio del café?"), QStringLiteral("売上のグラフを見せて"),
        QStringLiteral("describe the old building") };
    QList<QueryComplexity> expected;
    QList<double> expectedScores;
    for (const QString& question : questions) {
        expected.append(classifier.classifyQuery(question));
        expectedScores.append(classifier.classifyWithDebugInfo(question).breakdown.value(QStringLiteral("finalScore")));
    }
    // Threads only count mismatches, and the test reports the total after they end. The counter is
    // atomic because four threads may raise it at once; together they make 4 × 25 × 5 = 500
    // comparisons.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 25; ++round) {
                for (qsizetype i = 0; i < questions.size(); ++i) {
                    // Scores are compared exactly, because the same question must go through the
                    // same arithmetic on every thread.
                    if (classifier.classifyQuery(questions[i]) != expected[i]
                        || classifier.classifyWithDebugInfo(questions[i]).breakdown.value(QStringLiteral("finalScore"))
                            != expectedScores[i]) {
                        ++mismatches;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the result is read, and before the locals captured by reference go
        // out of scope. Destroying a thread that was not joined would end the process.
        thread.join();
    }
    EXPECT_EQ(mismatches, 0);
}

// Both isSimpleQuery and classify must go through the virtual classifyQuery. The question is
// simple for the base class, so a method that bypassed the override would still give the base
// class's answer and fail here.
TEST(AgenticQueryClassifierTest, AnOverridingClassificationChangesEveryAnswer)
{
    class AlwaysComplex : public AgenticQueryClassifier
    {
    public:
        using AgenticQueryClassifier::AgenticQueryClassifier;
        QueryComplexity classifyQuery(const QString&) const override { return QueryComplexity::complex; }
    };
    const QString question = QStringLiteral("tell me something");
    EXPECT_TRUE(classifierIn("en").isSimpleQuery(question));
    AlwaysComplex overriding(std::make_shared<ScriptedLanguage>(QStringLiteral("en")));
    EXPECT_FALSE(overriding.isSimpleQuery(question));
    EXPECT_EQ(async_test::awaitResult(overriding.classify(question, CancelToken())), QueryComplexityLevel::complex);
}

} // namespace agentic_classifier_test

} // namespace corvane::test
