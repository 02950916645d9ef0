#pragma once

#include "text/AttributedText.h"

#include <QHash>
#include <QString>

namespace corvane {

/// The kinds of token a code highlighter tells apart; `Custom` kinds carry their own name.
enum class TokenKind
{
    Keyword,
    String,
    Type,
    Call,
    Number,
    Comment,
    Property,
    DotAccess,
    Preprocessing,
    Custom,
};

struct TokenType
{
    TokenKind kind = TokenKind::Keyword;
    QString customName;

    /// The key of the kind in a theme's colour table ("keyword", …, or the custom name).
    QString key() const;
};

/// Colours of highlighted code. The font and background are the theme's, but the chat shows code
/// in its own font and on its own background, so the output format does not apply them.
struct HighlightTheme
{
    TextFont font { QStringLiteral("monospace"), 14, false, false };
    TextColor plainTextColor { 0xDC, 0xDC, 0xDC, 255 };
    TextColor backgroundColor { 0x1E, 0x1E, 0x1E, 255 };
    /// By `TokenType::key()`.
    QHash<QString, TextColor> tokenColors;
};

/// The output format handed to the token highlighter: one builder per highlight, fed the pieces
/// of the code in text order.
class TextOutputFormat
{
public:
    explicit TextOutputFormat(HighlightTheme theme)
        : m_theme(std::move(theme))
    { }

    class Builder
    {
    public:
        explicit Builder(HighlightTheme theme)
            : m_theme(std::move(theme))
        { }
        /// In the kind's colour, or the plain-text colour when the theme has none for it.
        void addToken(const QString& token, const TokenType& type);
        /// In the plain-text colour.
        void addPlainText(const QString& text);
        /// Without any attribute.
        void addWhitespace(const QString& whitespace);
        AttributedText build() const { return m_text; }

    private:
        HighlightTheme m_theme;
        AttributedText m_text;
    };

    Builder makeBuilder() const { return Builder(m_theme); }

private:
    HighlightTheme m_theme;
};

} // namespace corvane
