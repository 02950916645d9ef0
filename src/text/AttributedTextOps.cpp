#include "text/AttributedTextOps.h"

#include "text/Markdown.h"

namespace corvane {

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QList<AttributedText> splitAttributedString(const AttributedText& input, const QString& separator)
{
    const QString& text = input.text();
    QList<AttributedText> pieces;
    int wordStart = 0;
    int position = 0;
    auto takeWord = [&](int end) {
        const int wordLength = end - wordStart;
        pieces.append(input.mid(position, wordLength));
        position += wordLength + static_cast<int>(separator.size());
    };
    for (int i = 0; i < text.size(); ++i) {
        if (isHorizontalSpace(text[i])) {
            takeWord(i);
            wordStart = i + 1;
        }
    }
    takeWord(static_cast<int>(text.size()));
    return pieces;
}

QList<AttributedText> splitAttributedStringNewline(const AttributedText& input)
{
    const QString& text = input.text();
    QList<AttributedText> lines;
    int lineStart = 0;
    auto takeLine = [&](int end) {
        int from = lineStart;
        int to = end;
        while (from < to && isHorizontalSpace(text[from])) {
            ++from;
        }
        while (to > from && isHorizontalSpace(text[to - 1])) {
            --to;
        }
        if (from < to) {
            lines.append(input.mid(from, to - from));
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        if (isLineBreak(text[i])) {
            takeLine(i);
            lineStart = i + 1;
        }
    }
    takeLine(static_cast<int>(text.size()));
    return lines;
}

QList<AttributedText> componentsCustom(const AttributedText& input, const QString& separator)
{
    QList<AttributedText> pieces;
    if (separator.isEmpty()) {
        pieces.append(input);
        return pieces;
    }
    const QString& text = input.text();
    int position = 0;
    for (;;) {
        const int hit = static_cast<int>(text.indexOf(separator, position));
        if (hit < 0) {
            break;
        }
        pieces.append(input.mid(position, hit - position));
        position = hit + static_cast<int>(separator.size());
    }
    pieces.append(input.mid(position, input.length() - position));
    return pieces;
}

QList<AttributedText> splitAttributedStringCode(const AttributedText& input, const QString& fence)
{
    QList<AttributedText> result;
    if (input.isEmpty()) {
        return result;
    }
    const QList<AttributedText> parts = componentsCustom(input, fence);
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) {
            continue;
        }
        const QList<AttributedText> paragraphs = componentsCustom(parts[i], QStringLiteral("\n\n"));
        if (paragraphs.size() == 1) {
            if (i != 0 && parts.size() >= 2) {
                AttributedText piece(fence);
                piece.append(parts[i]);
                result.append(piece);
            } else {
                result.append(parts[i]);
            }
            continue;
        }
        for (int j = 0; j < paragraphs.size(); ++j) {
            AttributedText piece(j == 0 && parts.size() >= 2 ? fence : QStringLiteral("\n"));
            piece.append(paragraphs[j]);
            result.append(piece);
        }
    }
    return result;
}

AttributedText attributedStringByTrimmingCharacterSet(
    const AttributedText& text, const std::function<bool(QChar)>& inSet)
{
    const QString& chars = text.text();
    int start = 0;
    int end = text.length();
    while (start < end && inSet(chars[start])) {
        ++start;
    }
    while (end > start && inSet(chars[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

AttributedText trimmedAttributedString(const AttributedText& text)
{
    const AttributedText trimmed = attributedStringByTrimmingCharacterSet(text, [](QChar c) { return c.isSpace(); });
    return trimmed.isEmpty() ? AttributedText(text.text()) : trimmed;
}

AttributedText changeFontSize(const AttributedText& text, double pointSize)
{
    AttributedText copy = text;
    copy.transformRuns([pointSize](TextAttributes& attributes) {
        if (attributes.font) {
            attributes.font->pointSize = pointSize;
        }
    });
    return copy;
}

AttributedText convertNSToString(const AttributedText& text)
{
    if (text.isEmpty()) {
        return {};
    }
    return MarkdownDocument(text.text()).toAttributedString();
}

AttributedText convertNSToString2(const QString& markdown)
{
    return MarkdownDocument(markdown).toAttributedString();
}

} // namespace corvane
