#pragma once

#include "ai/tools/ActiveBrain.h"
#include "ai/tools/ReActAgentStep.h"

#include <QString>
#include <QStringList>

namespace corvane {

/// Which agent tools a question is offered, by name, in the order the agent lists them. The agent
/// builds the tools from these names.
namespace ToolIntentMatcher {

enum class Intent
{
    webSearch,
    exportFile,
    image,
    diagram,
    support,
    webFetch,
};

/// Any phrase of the intent occurs in the lower-cased query, as a plain substring ("now" is found
/// in "know").
bool matchesIntent(const QString& query, Intent intent);
/// The product-support requests that switch agent mode on.
bool matchesSupportForceIntent(const QString& query);
bool matchesExportForceIntent(const QString& query);
bool containsURL(const QString& query);

/// The general chat bound to no brain: "default" in any letter case, with punctuation ignored.
bool isDefaultBrain(const QString& brain);

/// Every tool: 10 to 13 names.
QStringList allToolNames(const ActiveBrain& brain);
/// A small base set plus the tools whose intents the query shows.
QStringList filteredToolNames(const QString& query, const ActiveBrain& brain);

} // namespace ToolIntentMatcher

struct OfflineToolSelection
{
    QString tool;
    QString thought;
    bool needsFinalAnswer = false;
};

/// The next tool of an agent run on an offline model, by fixed keyword rules over the question and
/// the last step. Never names a tool that is not available ("none" aside).
namespace OfflineToolSelector {
OfflineToolSelection selectTool(const QString& query, const QStringList& availableTools, const ActiveBrain& activeBrain,
    const QList<ReActAgentStep>& scratchpad);
} // namespace OfflineToolSelector

} // namespace corvane
