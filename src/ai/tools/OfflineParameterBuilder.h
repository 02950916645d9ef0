#pragma once

#include "ai/tools/ToolIntentMatcher.h"
#include "index/fulltext/QueryAnalysis.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace corvane {

/// The input of a tool chosen by the offline selector, built by rules: the JSON text of one
/// object, keys in a fixed order. Only the brain-search input asks a model (the classifier).
namespace OfflineParameterBuilder {

/// Classifies a question with the run's chat model; never fails (falls back on its own rules).
using QueryClassify = std::function<QCoro::Task<QueryType>(QString query, std::optional<ModelPreference>)>;

QCoro::Task<QString> buildParameters(QString tool, QString query, QString activeBrain, QList<ReActAgentStep> scratchpad,
    std::optional<ModelPreference> modelPreference, QueryClassify classify);

/// A JSON string's content: backslash, quote, line feed, carriage return and tab as their short
/// escapes, every other control character as \u00XX, so the result always parses.
QString escaped(const QString& text);
QString buildBrainFileReaderParams(const QString& brain, const QList<ReActAgentStep>& scratchpad);
QString buildCalculatorParams(const QString& query);
QString buildCoreDataQueryParams(const QString& query, const QString& brain);
QString buildExportParams(const QString& query, const QList<ReActAgentStep>& scratchpad);
QStringList extractFilePaths(const QString& observation);

} // namespace OfflineParameterBuilder

} // namespace corvane
