#pragma once

#include "text/AttributedText.h"
#include "text/TextOutputFormat.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

/// One piece of code as the tokenizer hands it on, in text order.
struct CodePiece
{
    enum class Role
    {
        Token,
        Plain,
        Whitespace,
    };
    Role role = Role::Plain;
    QString text;
    TokenType type;
};

/// A small keyword-and-pattern tokenizer for the languages replies commonly hold: comments,
/// strings, numbers, keywords, types (capitalised names), calls, properties and preprocessor
/// lines. Not a parser: it only colours.
namespace CodeTokenizer {
/// The tokenizer's name for a language name or alias ("C++" → "cpp"); nothing when unknown.
std::optional<QString> canonicalLanguage(const QString& name);
/// Every language with a grammar of its own, by its canonical name.
QStringList knownLanguages();
/// The language whose telltale constructs the code shows most ("plaintext" when none).
QString detectLanguage(const QString& code);
std::vector<CodePiece> tokenize(const QString& code, const QString& language);
/// Feeds the pieces of `code` to a builder of `format`.
AttributedText highlight(const TextOutputFormat& format, const QString& code, const QString& language);
} // namespace CodeTokenizer

/// A code highlighter with named colour themes.
class CodeHighlighter
{
public:
    virtual ~CodeHighlighter();
    /// False for a theme it does not have (the current one stays).
    virtual bool setTheme(const QString& name) = 0;
    /// The code coloured in the current theme, every run in the theme's font. No language (or
    /// `fast`) means detection. A language it does not know gives the text "undefined"; nothing
    /// when highlighting failed.
    virtual std::optional<AttributedText> highlight(
        const QString& code, const std::optional<QString>& language, bool fast)
        = 0;
};

/// The program's highlighter over `CodeTokenizer`; themes "qtcreator-dark" and "default", and the
/// chat's code-block themes "corvane-dark" and "corvane-light".
class TokenCodeHighlighter final : public CodeHighlighter
{
public:
    TokenCodeHighlighter();
    bool setTheme(const QString& name) override;
    std::optional<AttributedText> highlight(
        const QString& code, const std::optional<QString>& language, bool fast) override;

    static HighlightTheme theme(const QString& name);

private:
    HighlightTheme m_theme;
};

/// Colour meaning "the viewer's primary text colour" (it adapts to light and dark): fully
/// transparent black, which no theme uses.
inline constexpr TextColor primaryTextColor { 0, 0, 0, 0 };

/// A reply's Markdown as rich text with its fenced code blocks highlighted: prose stays plain
/// (doubled line breaks reduced), each block keeps its opening fence and language line and gets a
/// closing fence, the theme's plain-text colour (red 0.862745) becomes `primaryTextColor`, and
/// every font is set to `fontSize`. Without a highlighter the blocks stay plain.
AttributedText highlightCode(const QString& text, double fontSize = 14, CodeHighlighter* highlighter = nullptr);

} // namespace corvane
