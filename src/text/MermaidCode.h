#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// What stands before diagram code in an answer, so the chat knows to draw it.
inline const QString mermaidMarker = QStringLiteral("{{mermaid}}");

/// A piece of text around diagram markers: prose, or a diagram with its "{{mermaid}}" marker.
struct ContentSegment
{
    bool isMermaid = false;
    QString text;

    bool operator==(const ContentSegment&) const = default;
};

/// The text cut at diagram markers, in order of appearance; a diagram runs from its marker to the
/// next blank line (or the end). Pieces are trimmed; empty prose is left out.
QList<ContentSegment> extractMermaidDiagrams(const QString& text);

/// The code of a model's diagram reply: inside the last "```mermaid" fence that is closed, trimmed;
/// the whole reply when there is none.
QString extractMermaidCode(const QString& reply);

} // namespace corvane
