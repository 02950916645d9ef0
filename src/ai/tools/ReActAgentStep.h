#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace corvane {

/// One tool call of an agent run and what came back. The offline tool rules read the same steps
/// the loop writes, so a step is never copied into a smaller record on its way to them.
struct ReActAgentStep
{
    QString thought;
    QString action;
    QString input;
    QString observation;
    /// Absent when the tool returned none.
    std::optional<QVariantMap> artifacts;
    QDateTime timestamp = QDateTime::currentDateTimeUtc();
    /// The tool's own words in `observation` (see `ReActToolResult::programWords`).
    QStringList programWords;
};

} // namespace corvane
