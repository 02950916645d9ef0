#pragma once

#include "index/document/Document.h"

#include <QString>

namespace corvane {

/// What the metadata entry of the PDF splitter reads of a parsed file.
struct PdfSplitSource
{
    /// Becomes every chunk's source.
    QString path;
    /// Opens every context, in square brackets.
    QString sourceIdentifier;
    QString displayName;
    QString fileType;
};

/// Cuts the Markdown-like text of a PDF into chunks that follow its paragraphs and sections.
///
/// With a heading line ("\n# " to "\n#### ") anywhere after the first line, a chunk is a paragraph
/// with the heading lines directly above it, cut at 500 characters at line ends and spaces, its
/// context the titles of up to three enclosing levels ending at the current one. Without one, each
/// blank-line paragraph is one chunk of any length. Every chunk gets a fresh id and its text's MD5.
DocumentList splitPdfTextWithMetadata(const QString& content, const PdfSplitSource& source);

/// The key-based entry: contexts hold titles only ("Document" before the first heading), the
/// paragraph path keeps every piece untrimmed, empty ones too, and chunks are cut first at
/// "\n\n\n" instead of "\n\n".
DocumentList splitPdfText(const QString& text, const QString& key);

} // namespace corvane
