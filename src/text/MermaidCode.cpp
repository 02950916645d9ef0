#include "text/MermaidCode.h"

namespace corvane {

QList<ContentSegment> extractMermaidDiagrams(const QString& text)
{
    QList<ContentSegment> pieces;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype marker = text.indexOf(mermaidMarker, at);
        if (marker < 0) {
            const QString rest = text.mid(at).trimmed();
            if (!rest.isEmpty()) {
                pieces.append({ false, rest });
            }
            break;
        }
        const QString before = text.mid(at, marker - at).trimmed();
        if (!before.isEmpty()) {
            pieces.append({ false, before });
        }
        qsizetype end = text.indexOf(QStringLiteral("\n\n"), marker + mermaidMarker.size());
        if (end < 0) {
            end = text.size();
        }
        pieces.append({ true, text.mid(marker, end - marker).trimmed() });
        at = end;
    }
    return pieces;
}

QString extractMermaidCode(const QString& reply)
{
    static const QString opening = QStringLiteral("```mermaid");
    static const QString closing = QStringLiteral("```");
    const qsizetype open = reply.lastIndexOf(opening);
    if (open < 0) {
        return reply;
    }
    const qsizetype start = open + opening.size();
    const qsizetype close = reply.indexOf(closing, start);
    if (close < 0) {
        return reply;
    }
    return reply.mid(start, close - start).trimmed();
}

} // namespace corvane
