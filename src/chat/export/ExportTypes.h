#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane::chat {

/// The formats a reply is exported to, in the order the export sheet offers them.
enum class ExportType
{
    pdf,
    docx,
    txt,
    md,
    keynote,
};

const QList<ExportType>& allExportTypes();
/// "pdf", "docx", "txt", "md", "keynote".
QString rawValue(ExportType type);
/// The format of exactly that raw value (case and blanks count); none for any other text.
std::optional<ExportType> exportTypeFromRaw(const QString& raw);
/// The card's title: "PDF", "DOCX", "TXT", "MD", and for presentations what this desktop writes.
QString title(ExportType type);
/// The card's symbol name.
QString systemImage(ExportType type);
/// The written file's extension with its dot.
QString fileExtension(ExportType type);

/// The text without its thinking blocks ("<Thinking>…</Thinking>", "<ThinkingJSON>…</ThinkingJSON>",
/// each ending at the first closing tag), trimmed; an opening tag without a closing one stays.
QString removeThinkingBlocks(const QString& text);

} // namespace corvane::chat
