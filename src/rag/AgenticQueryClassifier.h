#pragma once

#include "rag/AdaptiveRetrieval.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

class LanguageIdentifier;
class WordTagger;
struct TaggedWord;

enum class QueryComplexity
{
    simple,
    complex,
};

/// Rates a question simple or complex without asking a model: keyword tables for English, Spanish,
/// French, German, Japanese and simplified Chinese decide first, and a weighted score of length,
/// verbs and question words, and clause structure decides what no table does.
///
/// Holds only constants once built, so one instance may serve calls from any number of threads at
/// once. Every question, the empty one included, gets an answer; nothing is ever reported as an
/// error.
class AgenticQueryClassifier : public QueryComplexityClassifier
{
public:
    struct DebugInfo
    {
        QueryComplexity complexity = QueryComplexity::simple;
        /// Exactly "tokenScore", "linguisticScore", "structuralScore" and "finalScore".
        QHash<QString, double> breakdown;
    };

    /// Language-keyed tables hold one list per ISO 639-1 code ("en", "es", "fr", "de", "ja", "zh");
    /// any other language reads the English list.
    using LanguageTable = QHash<QString, QStringList>;

    static constexpr int complexTokenThreshold = 8;
    static constexpr int verbCountThreshold = 2;

    /// Both services are optional: without them the platform's language identifier and the
    /// program's word tagger are used.
    explicit AgenticQueryClassifier(std::shared_ptr<const LanguageIdentifier> languageIdentifier = nullptr,
        std::shared_ptr<const WordTagger> wordTagger = nullptr);
    ~AgenticQueryClassifier() override;

    virtual QueryComplexity classifyQuery(const QString& query) const;
    /// Goes through `classifyQuery`, so a subclass that overrides it changes this answer too.
    bool isSimpleQuery(const QString& query) const;
    /// The retrieval pipeline's question: simple answers moderate, complex answers complex. The task
    /// is already finished when this returns; the token is never consulted because nothing here
    /// waits.
    QCoro::Task<QueryComplexityLevel> classify(QString query, CancelToken token) override;
    /// The three measures and the final score alone, with none of the keyword rules, so the answer
    /// can differ from `classifyQuery` for the same question.
    DebugInfo classifyWithDebugInfo(const QString& query) const;

    // Keyword tables. Every entry is lower case, and every test runs on the lower-cased question.
    const LanguageTable reasoningIndicators;
    const LanguageTable reasoningQuestions;
    const LanguageTable evaluationIndicators;
    const LanguageTable creationIndicators;
    const LanguageTable exportOutputActions;
    const LanguageTable simpleQueryPatterns;
    const LanguageTable scopeLimiters;
    const QStringList simpleDescriptivePatterns;
    const QStringList complexityKeywords;
    const QStringList temporalConditionalConstraints;
    const QStringList genericTopics;
    const QStringList researchPatterns;
    const QStringList complexConjunctions;
    const QStringList userQueryPatterns;
    const QStringList actionPatterns;
    const QStringList globalBrainPatterns;

private:
    QueryComplexity performClassification(const QString& query) const;
    bool matchesSimplePattern(const QString& text, const QString& language) const;
    bool matchesExportOperation(const QString& text, const QString& language) const;
    bool containsComplexityOverride(const QString& text) const;
    bool matchesComplexPattern(const QString& text) const;
    bool matchesScopeLimiter(const QString& text, const QString& language) const;
    bool matchesReasoningIndicators(const QString& text, const QString& language) const;
    double calculateStructuralComplexity(const QString& text) const;
    QString detectQueryLanguage(const QString& text) const;
    static int getTokenThreshold(const QString& language);
    double calculateTokenComplexity(const QList<TaggedWord>& words, const QString& language) const;
    double calculateLinguisticComplexity(const QList<TaggedWord>& words) const;
    /// Step 8 on an already normalised text: the three measures and their weighted sum.
    DebugInfo score(const QString& text, const QString& language) const;

    std::shared_ptr<const LanguageIdentifier> m_languageIdentifier;
    std::shared_ptr<const WordTagger> m_wordTagger;
};

} // namespace corvane
