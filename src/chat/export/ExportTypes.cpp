/*
 * Maps the export formats to their raw values, card titles, symbol names and file extensions
 * through switches over the enumerators, and turns a raw value back into its format by trying the
 * listed ones. A new format therefore needs an entry in the list as well as a case in every
 * switch. The last function prepares reply text for the exporters, which render what it returns.
 */
#include "chat/export/ExportTypes.h"

#include "chat/render/ReplySegments.h"
#include "foundation/Graphemes.h"

namespace corvane::chat {

const QList<ExportType>& allExportTypes()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const QList<ExportType> all { ExportType::pdf, ExportType::docx, ExportType::txt, ExportType::md,
        ExportType::keynote };
    return all;
}

QString rawValue(ExportType type)
{
    // Without a default label, compilers can warn when a new enumerator has no case. The empty
    // return below serves only values outside the enumerators.
    switch (type) {
    case ExportType::pdf:
        return QStringLiteral("pdf");
    case ExportType::docx:
        return QStringLiteral("docx");
    case ExportType::txt:
        return QStringLiteral("txt");
    case ExportType::md:
        return QStringLiteral("md");
    case ExportType::keynote:
        return QStringLiteral("keynote");
    }
    return {};
}

std::optional<ExportType> exportTypeFromRaw(const QString& raw)
{
    for (ExportType type : allExportTypes()) {
        // Compared exactly: "pdf" gives pdf, while "PDF" or " pdf" matches nothing.
        if (rawValue(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

QString title(ExportType type)
{
    switch (type) {
    case ExportType::pdf:
        return QStringLiteral("PDF");
    case ExportType::docx:
        return QStringLiteral("DOCX");
    case ExportType::txt:
        return QStringLiteral("TXT");
    case ExportType::md:
        return QStringLiteral("MD");
    case ExportType::keynote:
        // Presentations are written as PowerPoint files, which the desktop's office suites open.
        return QStringLiteral("Slides");
    }
    return {};
}

QString systemImage(ExportType type)
{
    switch (type) {
    case ExportType::pdf:
        return QStringLiteral("doc.text");
    case ExportType::docx:
        return QStringLiteral("doc.richtext");
    case ExportType::txt:
        return QStringLiteral("doc.plaintext");
    case ExportType::md:
        return QStringLiteral("doc.append");
    case ExportType::keynote:
        return QStringLiteral("doc.text.image");
    }
    return {};
}

QString fileExtension(ExportType type)
{
    switch (type) {
    case ExportType::pdf:
        return QStringLiteral(".pdf");
    case ExportType::docx:
        return QStringLiteral(".docx");
    case ExportType::txt:
        return QStringLiteral(".txt");
    case ExportType::md:
        return QStringLiteral(".md");
    // The one format whose extension is not its raw value with a dot in front.
    case ExportType::keynote:
        return QStringLiteral(".pptx");
    }
    return {};
}

QString removeThinkingBlocks(const QString& text)
{
    return cleanedReplyText(text).trimmed();
}

} // namespace corvane::chat
