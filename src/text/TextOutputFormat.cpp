/*
 * Builds coloured text from the pieces of highlighted code: each token's kind is turned into a
 * key, the key looked up in the theme's colour table, and the piece appended to the builder's
 * text. Pieces are joined in call order.
 */
#include "text/TextOutputFormat.h"

namespace corvane {

QString TokenType::key() const
{
    switch (kind) {
    case TokenKind::Keyword:
        return QStringLiteral("keyword");
    case TokenKind::String:
        return QStringLiteral("string");
    case TokenKind::Type:
        return QStringLiteral("type");
    case TokenKind::Call:
        return QStringLiteral("call");
    case TokenKind::Number:
        return QStringLiteral("number");
    case TokenKind::Comment:
        return QStringLiteral("comment");
    case TokenKind::Property:
        return QStringLiteral("property");
    case TokenKind::DotAccess:
        return QStringLiteral("dotAccess");
    case TokenKind::Preprocessing:
        return QStringLiteral("preprocessing");
    case TokenKind::Custom:
        return customName;
    }
    // Reached only for a value outside the enumerators, which is then treated like a custom kind.
    return customName;
}

void TextOutputFormat::Builder::addToken(const QString& token, const TokenType& type)
{
    TextAttributes attributes;
    // A custom name equal to a built-in key, such as "keyword", gets that key's colour.
    attributes.foreground = m_theme.tokenColors.value(type.key(), m_theme.plainTextColor);
    m_text.append(token, attributes);
}

void TextOutputFormat::Builder::addPlainText(const QString& text)
{
    TextAttributes attributes;
    attributes.foreground = m_theme.plainTextColor;
    m_text.append(text, attributes);
}

void TextOutputFormat::Builder::addWhitespace(const QString& whitespace)
{
    m_text.append(whitespace);
}

} // namespace corvane
