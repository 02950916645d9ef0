#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace corvane {

/// One run of text of a page under one font, as the page's text layer gives it; `text` carries its
/// own trailing blank or line breaks ("\n" ends a line, "\n\n" a paragraph).
struct PdfTextRun
{
    QString text;
    QString fontName;
    double fontSize = 12;
};

struct PdfTextBlock
{
    QString text;
    QString fontName = QStringLiteral("Unknown");
    double fontSize = 12;
    bool isBold = false;
    bool isItalic = false;
};

/// Blocks of a page from its runs: one block per line of a paragraph under equivalent fonts
/// (same bold and italic, sizes within 1.25 points, same family); a fragment of 3 characters or
/// fewer in another font does not split the line.
QList<PdfTextBlock> buildTextBlocks(const QList<PdfTextRun>& runs);
PdfTextBlock makeTextBlock(const QString& text, const QString& fontName, double fontSize);

/// The font size most blocks have; ties go to the smallest of the tied sizes, so a document reads
/// the same on every run. 0 for no sizes.
double mostFrequentFontSize(const QList<double>& sizes);

struct HeadingDecision
{
    bool isHeading = false;
    int level = 0;
    bool operator==(const HeadingDecision&) const = default;
};
/// Whether a block reads as a heading against the body size, and its level (1–6).
HeadingDecision classifyHeading(const PdfTextBlock& block, double bodyFontSize);
bool containsCJK(const QString& text);

/// One page as the document pass sees it: its blocks, or none (then `recognizedLines` holds what
/// text recognition found on the page image, when it ran).
struct PdfPageText
{
    QList<PdfTextBlock> blocks;
    QStringList recognizedLines;
};

/// The document as Markdown: headings as "#" lines of their level, body text under its heading,
/// headings of one level in a row joined into one, headings more than five times the body size
/// dropped, recognised page text as untitled sections.
QString pdfPagesToMarkdown(const QList<PdfPageText>& pages);

/// Bullets ("•", "-", "*") as "- " items and numbered items as "N. ", fenced code left alone.
QString normalizeListItems(const QString& content);

} // namespace corvane
