#pragma once

#include "index/fulltext/QueryAnalysis.h"
#include "index/vector/HybridRetrieval.h"

#include <QString>

#include <array>
#include <optional>

namespace corvane {

/// The analysis' seven kinds of question and what each asks of the retrieval.
namespace analyzedQueryType {
inline constexpr std::array<AnalyzedQueryType, 7> allCases { AnalyzedQueryType::factual, AnalyzedQueryType::comparative,
    AnalyzedQueryType::list, AnalyzedQueryType::exploratory, AnalyzedQueryType::synthesis, AnalyzedQueryType::howTo,
    AnalyzedQueryType::unknown };
QString rawValue(AnalyzedQueryType type);
/// Matches a raw value in any letter case.
std::optional<AnalyzedQueryType> fromName(const QString& name);
QString displayName(AnalyzedQueryType type);
/// The chunks the answer keeps.
int recommendedChunkCount(AnalyzedQueryType type);
/// The candidates each search asks for.
int candidateChunkCount(AnalyzedQueryType type);
bool benefitsFromExpansion(AnalyzedQueryType type);
} // namespace analyzedQueryType

/// The classifier's five labels.
namespace classifierLabel {
inline constexpr std::array<QueryType, 5> allCases { QueryType::factual, QueryType::comparative, QueryType::exploratory,
    QueryType::synthesis, QueryType::unknown };
QString rawValue(QueryType type);
/// Exactly the five raw values.
std::optional<QueryType> fromRawValue(const QString& name);
QString description(QueryType type);
int recommendedChunkCount(QueryType type);
int candidateChunkCount(QueryType type);
bool benefitsFromQueryExpansion(QueryType type);
AnalyzedQueryType toAnalyzerType(QueryType type);
} // namespace classifierLabel

} // namespace corvane
