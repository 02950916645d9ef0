#pragma once

#include "text/AttributedText.h"

#include <QString>

#include <array>
#include <optional>

namespace corvane {

/// How the Markdown renderer styles what it finds.
struct MarkdownStyle
{
    QString bodyFamily;
    double bodySize = 13;
    /// Family and size of heading levels 1 to 6; headings are bold.
    std::array<QString, 6> headingFamilies;
    std::array<double, 6> headingSizes { 22, 19, 16, 14, 13, 13 };
    /// Italic text in this family when set (typefaces that ship italics as a family of their own).
    QString italicFamily;
    QString codeFamily = QStringLiteral("monospace");
    /// Colour of all text; none = the viewer's default.
    std::optional<TextColor> color;
    /// Colour of links (overrides `color`).
    std::optional<TextColor> linkColor;
    /// A single line break inside a paragraph stays a line break instead of joining as a space.
    bool softBreaksAsLines = false;
};

/// Markdown (GitHub dialect, raw HTML shown as text) rendered to attributed text: blocks separated
/// by one line break, list items with a bullet or their number, images as their alternative text.
/// Links keep only targets that are safe to open (see `isSafeLinkTarget`).
AttributedText renderMarkdown(const QString& markdown, const MarkdownStyle& style);

/// Whether a link target may be kept: http, https and mailto addresses, or relative ones.
bool isSafeLinkTarget(QStringView target);
/// Whether an image source may be kept: http and https addresses, or relative ones.
bool isSafeImageSource(QStringView source);

} // namespace corvane
