#pragma once

#include <QString>

class QTextDocument;

namespace corvane::ui {

/// The named Markdown themes of the support views, as style sheets for Markdown drawn through HTML.
namespace markdown_theme {
/// `customSupport`: replies in the main window's look, compact (13-point body), in its named colours
/// ("activeTextLumeno", "activeIconLumeno", "secondaryTextLumeno", "Gray"). Built once per appearance
/// on first use; every later read is the same sheet.
const QString& customSupport(bool dark);
} // namespace markdown_theme

/// Markdown of the support service as HTML a text document can show: GitHub dialect with raw HTML
/// escaped, images reduced to their alternative text (nothing in a reply is fetched), task-list
/// boxes as ticked or open squares, block quotes as a barred cell.
QString supportMarkdownHtml(const QString& markdown);

/// Fills `document` with the Markdown drawn in `theme` (one of `markdown_theme`).
void setSupportMarkdown(QTextDocument& document, const QString& markdown, const QString& theme);

} // namespace corvane::ui
