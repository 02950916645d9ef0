#pragma once

#include "text/AttributedText.h"

#include <QFlags>
#include <QString>

namespace corvane {

/// The pasteboard kind of the last captured selection.
enum class PasteType
{
    Plain,
    Html,
    Rtf,
};

/// What the capture of a selection learnt about its format, read back when the answer is pasted:
/// the paste goes out in the same kind, at the captured font size. Owned by the capture-and-paste
/// cycle on the main thread; no locking.
struct CaptureFormat
{
    PasteType textType = PasteType::Plain;
    /// The CSS font size of the captured HTML selection; empty = none.
    QString currentFontSize = QStringLiteral("12.0pt");
};

enum class MarkdownRenderOption
{
    None = 0,
    HardBreaks = 1,
    SmartUnsafe = 2, ///< accepted for compatibility; changes nothing
};
Q_DECLARE_FLAGS(MarkdownRenderOptions, MarkdownRenderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(MarkdownRenderOptions)

/// Whether the text holds any Markdown marker at all (a single "*" or "_" is enough).
bool containsMarkdown(const QString& text);

/// The program's own line-and-pattern Markdown to HTML converter (no syntax tree). Text is
/// HTML-escaped; links pass only for http, https and mailto targets (or relative ones) and images
/// only for http and https (or relative) sources: any other target leaves just the visible text.
namespace BasicMarkdownParser {
QString convertToHTML(const QString& markdown, MarkdownRenderOptions options = {});
}

/// The HTML fragment pasted into other applications, with inline styles. Text without Markdown
/// comes back unchanged and switches `capture.textType` to plain text. A pending captured font
/// size wraps the result once and is then cleared.
QString convertMarkdown(const QString& markdown, CaptureFormat& capture);

/// An RTF document of the rendered Markdown (plain text gives an RTF document too).
QString convertMarkdownToRTF(const QString& markdown);

/// Rendered Markdown in black; without `preserveNewlines` trimmed of surrounding blanks (a blank
/// result comes back as its plain text without attributes).
AttributedText convertMarkdownToNS(const QString& markdown, bool preserveNewlines = false);
/// Rendered Markdown in the Inter typeface, untrimmed, links in the check-mark colour.
AttributedText convertMarkdownToNSNew(const QString& markdown);

/// The colour of links in the Inter rendering.
inline constexpr TextColor checkMarkColor { 0x34, 0xA8, 0x53, 255 };

/// Markdown text and its renderings. Thinking blocks of a model's answer are left out of the
/// attributed rendering.
class MarkdownDocument
{
public:
    explicit MarkdownDocument(QString markdownString)
        : m_markdown(std::move(markdownString))
    { }
    const QString& markdownString() const { return m_markdown; }

    QString toHTML(MarkdownRenderOptions options = {}) const;
    AttributedText toAttributedString() const;

private:
    QString m_markdown;
};

} // namespace corvane
