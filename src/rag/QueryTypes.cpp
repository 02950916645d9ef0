/*
 * Translates the two sets of question kinds into names and chunk numbers. For display names and
 * counts the classifier's five labels have no tables of their own: toAnalyzerType turns them into
 * an analysis kind, whose row is then read. Lookup by name walks allCases and compares raw values,
 * so a new kind has to enter that list as well as the switches. Kinds without a row leave the
 * switch by break and take the fallback return below it.
 */
#include "rag/QueryTypes.h"

namespace corvane {

namespace analyzedQueryType {

QString rawValue(AnalyzedQueryType type)
{
    switch (type) {
    case AnalyzedQueryType::factual:
        return QStringLiteral("factual");
    case AnalyzedQueryType::comparative:
        return QStringLiteral("comparative");
    case AnalyzedQueryType::list:
        return QStringLiteral("list");
    case AnalyzedQueryType::exploratory:
        return QStringLiteral("exploratory");
    case AnalyzedQueryType::synthesis:
        return QStringLiteral("synthesis");
    case AnalyzedQueryType::howTo:
        return QStringLiteral("howTo");
    case AnalyzedQueryType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// "unknown" is itself a match, so it differs from a name that fits nothing: "HOWTO" gives howTo,
// "Unknown" gives unknown, and an empty name gives no value.
std::optional<AnalyzedQueryType> fromName(const QString& name)
{
    for (AnalyzedQueryType type : allCases) {
        if (rawValue(type).compare(name, Qt::CaseInsensitive) == 0) {
            return type;
        }
    }
    return std::nullopt;
}

QString displayName(AnalyzedQueryType type)
{
    switch (type) {
    case AnalyzedQueryType::factual:
        return QStringLiteral("Specific fact lookup");
    case AnalyzedQueryType::comparative:
        return QStringLiteral("Comparison analysis");
    case AnalyzedQueryType::list:
        return QStringLiteral("List enumeration");
    case AnalyzedQueryType::exploratory:
        return QStringLiteral("Broad exploration");
    case AnalyzedQueryType::synthesis:
        return QStringLiteral("Summary synthesis");
    case AnalyzedQueryType::howTo:
        return QStringLiteral("How-to guide");
    case AnalyzedQueryType::unknown:
        break;
    }
    return QStringLiteral("General query");
}

int recommendedChunkCount(AnalyzedQueryType type)
{
    switch (type) {
    case AnalyzedQueryType::factual:
        return 15;
    case AnalyzedQueryType::comparative:
        return 25;
    case AnalyzedQueryType::list:
    case AnalyzedQueryType::exploratory:
        return 30;
    case AnalyzedQueryType::synthesis:
        return 45;
    case AnalyzedQueryType::howTo:
    case AnalyzedQueryType::unknown:
        break;
    }
    return 20;
}

// Each number is at least twice the recommended count of the same kind, which leaves the ranking
// something to choose from: 45 against 15 for factual, 90 against 45 for synthesis, 50 against 20
// in the fallback.
int candidateChunkCount(AnalyzedQueryType type)
{
    switch (type) {
    case AnalyzedQueryType::factual:
        return 45;
    case AnalyzedQueryType::comparative:
    case AnalyzedQueryType::exploratory:
        return 60;
    case AnalyzedQueryType::list:
        return 70;
    case AnalyzedQueryType::synthesis:
        return 90;
    case AnalyzedQueryType::howTo:
    case AnalyzedQueryType::unknown:
        break;
    }
    return 50;
}

bool benefitsFromExpansion(AnalyzedQueryType type)
{
    return type != AnalyzedQueryType::synthesis && type != AnalyzedQueryType::unknown;
}

} // namespace analyzedQueryType

namespace classifierLabel {

QString rawValue(QueryType type)
{
    return queryTypeName(type);
}

// Letter case counts here, unlike in fromName, so a label in other capitals gives no value.
std::optional<QueryType> fromRawValue(const QString& name)
{
    for (QueryType type : allCases) {
        if (rawValue(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

QString description(QueryType type)
{
    return analyzedQueryType::displayName(toAnalyzerType(type));
}

int recommendedChunkCount(QueryType type)
{
    return analyzedQueryType::recommendedChunkCount(toAnalyzerType(type));
}

int candidateChunkCount(QueryType type)
{
    return analyzedQueryType::candidateChunkCount(toAnalyzerType(type));
}

// Not forwarded through toAnalyzerType, because the answers differ: unknown gives true here and
// false in benefitsFromExpansion.
bool benefitsFromQueryExpansion(QueryType type)
{
    return type != QueryType::synthesis;
}

// The classifier has no label for list or howTo, so neither comes out of this mapping and their
// rows are not reached from a label.
AnalyzedQueryType toAnalyzerType(QueryType type)
{
    switch (type) {
    case QueryType::factual:
        return AnalyzedQueryType::factual;
    case QueryType::comparative:
        return AnalyzedQueryType::comparative;
    case QueryType::exploratory:
        return AnalyzedQueryType::exploratory;
    case QueryType::synthesis:
        return AnalyzedQueryType::synthesis;
    case QueryType::unknown:
        break;
    }
    return AnalyzedQueryType::unknown;
}

} // namespace classifierLabel

} // namespace corvane
