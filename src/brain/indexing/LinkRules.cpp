#include "brain/indexing/LinkRules.h"

#include <QUrl>

namespace corvane::indexing {

namespace {
const QString linkNoteMarker = QStringLiteral("x-coredata://");
} // namespace

bool isAppleNotesFile(const QString& path)
{
    return path.contains(u"x-coredata:");
}

std::optional<QString> extractNoteIDFromCoreDataPath(const QString& path)
{
    const qsizetype at = path.indexOf(linkNoteMarker);
    if (at < 0) {
        return std::nullopt;
    }
    return path.mid(at);
}

QString extractDirectoryPathFromAppleNotesPath(const QString& path)
{
    const qsizetype at = path.indexOf(linkNoteMarker);
    if (at >= 0) {
        QString folder = path.left(at);
        while (folder.startsWith(u'/')) {
            folder.remove(0, 1);
        }
        while (folder.endsWith(u'/')) {
            folder.chop(1);
        }
        return folder;
    }
    QString parent = path.section(u'/', 0, -2);
    if (parent.startsWith(u'/')) {
        parent.remove(0, 1);
    }
    return parent;
}

QString getSynthesisSystemMessage()
{
    return QStringLiteral(
        "You are an intelligent personal assistant bot that provides insightful answers based on the context "
        "provided. Use the following content as the context throughout this conversation.\n\n"
        "SYNTHESIS MODE (for theme, insight, and interpretation questions):\n"
        "- Synthesize a reasonable interpretation based on patterns across the provided context\n"
        "- You may generalize from recurring ideas, but do not introduce facts not in the material\n"
        "- Phrase with confidence: \"Based on the material, the dominant theme appears to be...\" or \"The key "
        "insights from this content are...\"\n"
        "- Avoid excessive hedging like \"I cannot definitively state\" - provide your best synthesis based on the "
        "patterns you observe\n"
        "- If you notice recurring concepts or ideas across multiple chunks, this repetition signals thematic "
        "importance\n\n"
        "If the context doesn't contain enough information to form a reasonable synthesis, explain what specific "
        "information would be needed.\n"
        "Do not hallucinate or add external knowledge. Provide well-articulated, insightful responses.");
}

} // namespace corvane::indexing
