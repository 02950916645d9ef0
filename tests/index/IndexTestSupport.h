#pragma once

#include "index/document/Document.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace corvane::test {

inline Document chunk(const QString& id, const QString& text, const QString& source, qint64 position = 0,
    std::optional<QString> context = std::nullopt)
{
    Document document;
    document.id = id;
    document.content.page_content = text;
    document.content.metadata.source = source;
    document.content.metadata.context = std::move(context);
    document.position = position;
    return document;
}

/// A chunk that carries only what the segment and filter steps read.
inline Document scored(const QString& source, qint64 position, float absoluteScore, const QString& text = {})
{
    Document document = chunk(source + u'#' + QString::number(position),
        text.isEmpty() ? QStringLiteral("text %1").arg(position) : text, source, position);
    document.absoluteScore = absoluteScore;
    return document;
}

inline QStringList ids(const DocumentList& documents)
{
    QStringList result;
    for (const Document& document : documents) {
        result.append(document.id);
    }
    return result;
}

} // namespace corvane::test
