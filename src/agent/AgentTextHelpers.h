#pragma once

#include "agent/AgentTypes.h"
#include "ai/tools/ToolTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::agent {

/// `text` as a JSON string literal, quotes included: quote, backslash and every control
/// character escaped, so the result always parses back to `text`.
QString jsonStringLiteral(const QString& text);

/// Rewrites the text members of a parameter object that the tool's schema types as number,
/// integer, array or object into those kinds ("3" → 3, "[1]" → [1]); a member the schema types as
/// text, or does not know, keeps its text. Nothing when `parameters` is not one JSON object or a
/// conversion gives a non-finite number. Numbers are read without regard to the process locale.
std::optional<QString> tryFixJSON(const QString& parameters, const ToolDefinition::JSONSchema& schema);

/// Fills a missing, empty or non-text "brainName" with `selectedBrain` (a number becomes its
/// decimal text); anything that is not a JSON object comes back unchanged.
QString injectBrainNameIfNeeded(const QString& input, const QString& selectedBrain);

/// Attaches a diagram made by the diagram tool that the answer left out, and marks a Mermaid code
/// block of the answer for the diagram view while keeping the prose around it.
QString postProcessFinalResult(const QString& answer, const QList<ReActAgentStep>& steps);

/// The short lower-case name of a tool for status texts.
QString getToolDisplayName(const QString& toolName);

/// The generic shortener of an observation for the step account.
QString summarizeObservation(const QString& observation, int maxLength);
/// The per-tool account of one step's observation.
QString stepObservationSummary(const ReActAgentStep& step);
/// `text` (a step's observation, whole or shortened) as a model reads it: the tool's own words in
/// it are marked as the program's, so redaction rewrites only what the tool found.
QString withToolWords(const QString& text, const ReActAgentStep& step);
/// "\nPrevious actions:\n" and one block per step; empty for no steps.
QString scratchpadStringSummary(const QList<ReActAgentStep>& steps);

/// The file names after each "Content from " of a file reader's observation, trimmed.
QStringList contentFromNames(const QString& observation);

} // namespace corvane::agent
