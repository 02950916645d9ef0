#pragma once

#include "index/fulltext/WordTagger.h"

#include <QString>
#include <QStringList>

namespace corvane {

/// How a search ranks and widens its candidates, derived from the caller's query type.
enum class SearchMode
{
    precision,
    balanced,
    summarization,
    interpretive,
};

/// The query types the callers of the agentic search classify questions into.
enum class QueryType
{
    factual,
    comparative,
    exploratory,
    synthesis,
    unknown,
};

enum class QuestionKind
{
    factual,
    temporal,
    narrative,
    synthesis,
};

SearchMode searchModeFor(QueryType type);
QString searchModeName(SearchMode mode);
/// "factual", "comparative", "exploratory", "synthesis" or "unknown".
QString queryTypeName(QueryType type);
QString questionKindName(QuestionKind kind);

struct QueryIntent
{
    SearchMode mode = SearchMode::balanced;
    QuestionKind kind = QuestionKind::factual;
    /// Content words of the question, lower case, in the order they first appear.
    QStringList keyTerms;
    /// Capitalised multi-word phrases, then single names, as written.
    QStringList entityPhrases;

    bool isEntityAnchored() const { return !entityPhrases.isEmpty(); }
};

/// Reads a question with the tagger and a few string rules; no model is asked.
class QueryAnalyzer
{
public:
    explicit QueryAnalyzer(std::shared_ptr<const WordTagger> tagger = defaultWordTagger());

    QueryIntent analyzeQuery(const QString& query, SearchMode mode) const;
    static QuestionKind questionKind(const QString& query);
    /// Nouns, verbs and adjectives of 3+ characters, lower-cased, each once, in text order.
    QStringList extractKeyTerms(const QString& text) const;
    /// Runs of 2+ capitalised words (a sentence-opening verb does not join a run), then single
    /// words the tagger marks as names and no run covers.
    QStringList extractEntityPhrases(const QString& text) const;

private:
    std::shared_ptr<const WordTagger> m_tagger;
};

} // namespace corvane
