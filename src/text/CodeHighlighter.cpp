#include "text/CodeHighlighter.h"

#include "foundation/DebugLog.h"
#include "text/AttributedTextOps.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace corvane {

namespace highlight_detail {

struct Grammar
{
    QSet<QString> keywords;
    QStringList lineComments;
    bool blockComments = false;
    bool preprocessor = false;
    bool caseInsensitiveKeywords = false;
};

QSet<QString> words(const char* list)
{
    QSet<QString> set;
    for (const QString& word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts)) {
        set.insert(word);
    }
    return set;
}

const QHash<QString, Grammar>& grammars()
{
    static const QHash<QString, Grammar> table {
        { QStringLiteral("cpp"),
            { words("auto bool break case catch char class const constexpr continue default delete do double else enum "
                    "explicit extern false float for friend if inline int long namespace new nullptr operator private "
                    "protected public return short signed sizeof static struct switch template this throw true try "
                    "typedef typename union unsigned using virtual void volatile while include define"),
                { QStringLiteral("//") }, true, true, false } },
        { QStringLiteral("python"),
            { words("and as assert async await break class continue def del elif else except False finally for from "
                    "global if import in is lambda None nonlocal not or pass raise return True try while with yield "
                    "self"),
                { QStringLiteral("#") }, false, false, false } },
        { QStringLiteral("javascript"),
            { words("async await break case catch class const continue debugger default delete do else export extends "
                    "false finally for function if import in instanceof let new null return super switch this throw "
                    "true try typeof undefined var void while yield interface type"),
                { QStringLiteral("//") }, true, false, false } },
        { QStringLiteral("swift"),
            { words("actor as associatedtype async await break case catch class continue default defer do else enum "
                    "extension fallthrough false fileprivate for func guard if import in init inout internal is let "
                    "nil open operator private protocol public repeat return self Self static struct subscript super "
                    "switch throw throws true try var where while"),
                { QStringLiteral("//") }, true, false, false } },
        { QStringLiteral("java"),
            { words("abstract boolean break byte case catch char class continue default do double else enum extends "
                    "final finally float for if implements import instanceof int interface long new null package "
                    "private protected public return short static super switch this throw throws true false try void "
                    "while fun val var when object"),
                { QStringLiteral("//") }, true, false, false } },
        { QStringLiteral("go"),
            { words("break case chan const continue default defer else fallthrough for func go goto if import "
                    "interface map package range return select struct switch type var nil true false"),
                { QStringLiteral("//") }, true, false, false } },
        { QStringLiteral("rust"),
            { words("as async await break const continue crate else enum extern false fn for if impl in let loop match "
                    "mod move mut pub ref return self Self static struct super trait true type unsafe use where while"),
                { QStringLiteral("//") }, true, false, false } },
        { QStringLiteral("sql"),
            { words("select from where insert into values update set delete create table drop alter join inner left "
                    "right outer on group by order having limit and or not null as distinct union index primary key"),
                { QStringLiteral("--") }, true, false, true } },
        { QStringLiteral("bash"),
            { words("if then else elif fi for while do done case esac function in return export local echo exit"),
                { QStringLiteral("#") }, false, false, false } },
        { QStringLiteral("json"), { words("true false null"), {}, false, false, false } },
        { QStringLiteral("plaintext"), { {}, {}, false, false, false } },
    };
    return table;
}

const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("c"), QStringLiteral("cpp") },
        { QStringLiteral("c++"), QStringLiteral("cpp") },
        { QStringLiteral("cc"), QStringLiteral("cpp") },
        { QStringLiteral("h"), QStringLiteral("cpp") },
        { QStringLiteral("objectivec"), QStringLiteral("cpp") },
        { QStringLiteral("objc"), QStringLiteral("cpp") },
        { QStringLiteral("py"), QStringLiteral("python") },
        { QStringLiteral("python3"), QStringLiteral("python") },
        { QStringLiteral("js"), QStringLiteral("javascript") },
        { QStringLiteral("jsx"), QStringLiteral("javascript") },
        { QStringLiteral("ts"), QStringLiteral("javascript") },
        { QStringLiteral("typescript"), QStringLiteral("javascript") },
        { QStringLiteral("tsx"), QStringLiteral("javascript") },
        { QStringLiteral("kotlin"), QStringLiteral("java") },
        { QStringLiteral("kt"), QStringLiteral("java") },
        { QStringLiteral("csharp"), QStringLiteral("java") },
        { QStringLiteral("cs"), QStringLiteral("java") },
        { QStringLiteral("golang"), QStringLiteral("go") },
        { QStringLiteral("rs"), QStringLiteral("rust") },
        { QStringLiteral("sh"), QStringLiteral("bash") },
        { QStringLiteral("shell"), QStringLiteral("bash") },
        { QStringLiteral("zsh"), QStringLiteral("bash") },
        { QStringLiteral("text"), QStringLiteral("plaintext") },
        { QStringLiteral("txt"), QStringLiteral("plaintext") },
        { QStringLiteral("postgresql"), QStringLiteral("sql") },
        { QStringLiteral("mysql"), QStringLiteral("sql") },
    };
    return table;
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace highlight_detail

std::optional<QString> CodeTokenizer::canonicalLanguage(const QString& name)
{
    const QString lower = name.trimmed().toLower();
    if (highlight_detail::grammars().contains(lower)) {
        return lower;
    }
    if (auto it = highlight_detail::aliases().constFind(lower); it != highlight_detail::aliases().constEnd()) {
        return *it;
    }
    return std::nullopt;
}

QString CodeTokenizer::detectLanguage(const QString& code)
{
    QString best = QStringLiteral("plaintext");
    int bestScore = 0;
    QStringList identifiers;
    QString current;
    for (QChar c : code) {
        if (highlight_detail::isIdentifierPart(c)) {
            current += c;
        } else if (!current.isEmpty()) {
            identifiers.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) {
        identifiers.append(current);
    }
    const auto& table = highlight_detail::grammars();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        int score = 0;
        for (const QString& word : identifiers) {
            if (it->keywords.contains(it->caseInsensitiveKeywords ? word.toLower() : word)) {
                ++score;
            }
        }
        // Ties go to the alphabetically first name, so detection does not depend on hash order.
        if (score > bestScore || (score == bestScore && score > 0 && it.key() < best)) {
            best = it.key();
            bestScore = score;
        }
    }
    return best;
}

std::vector<CodePiece> CodeTokenizer::tokenize(const QString& code, const QString& language)
{
    using highlight_detail::isIdentifierPart;
    using highlight_detail::isIdentifierStart;
    const auto& table = highlight_detail::grammars();
    const highlight_detail::Grammar grammar
        = table.value(canonicalLanguage(language).value_or(QStringLiteral("plaintext")));
    std::vector<CodePiece> pieces;
    auto token = [&](QString text, TokenKind kind) {
        pieces.push_back({ CodePiece::Role::Token, std::move(text), TokenType { kind, {} } });
    };
    auto plain = [&](QString text) {
        if (!pieces.empty() && pieces.back().role == CodePiece::Role::Plain) {
            pieces.back().text += text;
        } else {
            pieces.push_back({ CodePiece::Role::Plain, std::move(text), {} });
        }
    };
    const qsizetype n = code.size();
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        const QChar c = code[i];
        if (c.isSpace()) {
            qsizetype end = i;
            while (end < n && code[end].isSpace()) {
                lineStart = lineStart || code[end] == u'\n';
                ++end;
            }
            pieces.push_back({ CodePiece::Role::Whitespace, code.mid(i, end - i), {} });
            i = end;
            continue;
        }
        const bool atLineStart = lineStart;
        lineStart = false;
        if (grammar.preprocessor && atLineStart && c == u'#') {
            const qsizetype end = code.indexOf(u'\n', i);
            token(code.mid(i, (end < 0 ? n : end) - i), TokenKind::Preprocessing);
            i = end < 0 ? n : end;
            continue;
        }
        bool comment = false;
        for (const QString& marker : grammar.lineComments) {
            if (code.mid(i, marker.size()) == marker) {
                const qsizetype end = code.indexOf(u'\n', i);
                token(code.mid(i, (end < 0 ? n : end) - i), TokenKind::Comment);
                i = end < 0 ? n : end;
                comment = true;
                break;
            }
        }
        if (comment) {
            continue;
        }
        if (grammar.blockComments && code.mid(i, 2) == u"/*") {
            const qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            token(code.mid(i, stop - i), TokenKind::Comment);
            i = stop;
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            qsizetype end = i + 1;
            while (end < n && code[end] != c && !(c != u'`' && code[end] == u'\n')) {
                end += code[end] == u'\\' ? 2 : 1;
            }
            end = std::min(n, end + 1);
            token(code.mid(i, end - i), TokenKind::String);
            i = end;
            continue;
        }
        if (c.isDigit()) {
            qsizetype end = i;
            while (end < n && (code[end].isLetterOrNumber() || code[end] == u'.' || code[end] == u'_')) {
                ++end;
            }
            token(code.mid(i, end - i), TokenKind::Number);
            i = end;
            continue;
        }
        if (isIdentifierStart(c)) {
            qsizetype end = i;
            while (end < n && isIdentifierPart(code[end])) {
                ++end;
            }
            const QString word = code.mid(i, end - i);
            qsizetype next = end;
            while (next < n && (code[next] == u' ' || code[next] == u'\t')) {
                ++next;
            }
            const bool afterDot = i > 0 && code[i - 1] == u'.';
            if (grammar.keywords.contains(grammar.caseInsensitiveKeywords ? word.toLower() : word)) {
                token(word, TokenKind::Keyword);
            } else if (next < n && code[next] == u'(') {
                token(word, TokenKind::Call);
            } else if (afterDot) {
                token(word, TokenKind::Property);
            } else if (word[0].isUpper() && language != u"plaintext") {
                token(word, TokenKind::Type);
            } else {
                plain(word);
            }
            i = end;
            continue;
        }
        plain(QString(c));
        ++i;
    }
    return pieces;
}

AttributedText CodeTokenizer::highlight(const TextOutputFormat& format, const QString& code, const QString& language)
{
    TextOutputFormat::Builder builder = format.makeBuilder();
    for (const CodePiece& piece : tokenize(code, language)) {
        switch (piece.role) {
        case CodePiece::Role::Token:
            builder.addToken(piece.text, piece.type);
            break;
        case CodePiece::Role::Plain:
            builder.addPlainText(piece.text);
            break;
        case CodePiece::Role::Whitespace:
            builder.addWhitespace(piece.text);
            break;
        }
    }
    return builder.build();
}

CodeHighlighter::~CodeHighlighter() = default;

TokenCodeHighlighter::TokenCodeHighlighter()
    : m_theme(theme(QStringLiteral("default")))
{ }

HighlightTheme TokenCodeHighlighter::theme(const QString& name)
{
    HighlightTheme theme;
    if (name == u"qtcreator-dark") {
        theme.plainTextColor = { 0xDC, 0xDC, 0xDC, 255 };
        theme.backgroundColor = { 0, 0, 0, 255 };
        theme.tokenColors = {
            { QStringLiteral("keyword"), { 0xFF, 0xFF, 0x55, 255 } },
            { QStringLiteral("string"), { 0xFF, 0x55, 0xFF, 255 } },
            { QStringLiteral("number"), { 0xFF, 0x55, 0xFF, 255 } },
            { QStringLiteral("comment"), { 0x55, 0xFF, 0xFF, 255 } },
            { QStringLiteral("type"), { 0xFF, 0x55, 0x55, 255 } },
            { QStringLiteral("call"), { 0xFD, 0xFD, 0x6C, 255 } },
            { QStringLiteral("property"), { 0x8B, 0xD5, 0xFF, 255 } },
            { QStringLiteral("preprocessing"), { 0xAA, 0xAA, 0xFF, 255 } },
        };
    } else {
        theme.plainTextColor = { 0x33, 0x33, 0x33, 255 };
        theme.backgroundColor = { 0xF8, 0xF8, 0xF8, 255 };
        theme.tokenColors = {
            { QStringLiteral("keyword"), { 0xA6, 0x26, 0xA4, 255 } },
            { QStringLiteral("string"), { 0x50, 0xA1, 0x4F, 255 } },
            { QStringLiteral("number"), { 0x98, 0x68, 0x01, 255 } },
            { QStringLiteral("comment"), { 0xA0, 0xA1, 0xA7, 255 } },
            { QStringLiteral("type"), { 0xC1, 0x84, 0x01, 255 } },
            { QStringLiteral("call"), { 0x40, 0x78, 0xF2, 255 } },
        };
    }
    return theme;
}

bool TokenCodeHighlighter::setTheme(const QString& name)
{
    if (name != u"qtcreator-dark" && name != u"default") {
        return false;
    }
    m_theme = theme(name);
    return true;
}

std::optional<AttributedText> TokenCodeHighlighter::highlight(
    const QString& code, const std::optional<QString>& language, bool fast)
{
    QString name;
    if (language && !fast) {
        const std::optional<QString> known = CodeTokenizer::canonicalLanguage(*language);
        if (!known) {
            return AttributedText(QStringLiteral("undefined"));
        }
        name = *known;
    } else {
        name = CodeTokenizer::detectLanguage(code);
    }
    // A block handed over with its opening fence and language line: that line is not code.
    QString head;
    QString body = code;
    if (code.startsWith(QStringLiteral("```"))) {
        const qsizetype lineEnd = code.indexOf(u'\n');
        head = lineEnd < 0 ? code : code.left(lineEnd + 1);
        body = code.mid(head.size());
    }
    AttributedText coloured;
    TextAttributes headAttributes;
    headAttributes.foreground = m_theme.plainTextColor;
    coloured.append(head, headAttributes);
    coloured.append(CodeTokenizer::highlight(TextOutputFormat(m_theme), body, name));
    const HighlightTheme theme = m_theme;
    coloured.transformRuns([&theme](TextAttributes& attributes) {
        attributes.font = theme.font;
        if (!attributes.foreground) {
            attributes.foreground = theme.plainTextColor;
        }
    });
    return coloured;
}

AttributedText highlightCode(const QString& text, double fontSize, CodeHighlighter* highlighter)
{
    static const QString fence = QStringLiteral("```");
    if (highlighter) {
        highlighter->setTheme(QStringLiteral("qtcreator-dark"));
    }
    const QStringList segments = text.split(fence);
    AttributedText result;
    for (qsizetype index = 0; index < segments.size(); ++index) {
        const QString& segment = segments[index];
        if (index % 2 == 0) {
            if (!segment.isEmpty()) {
                QString prose = segment;
                prose.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
                result.append(prose);
            }
            continue;
        }
        const QString block = fence + segment;
        QString language;
        for (qsizetype i = 0; i < segment.size(); ++i) {
            if (isLineBreak(segment[i])) {
                language = segment.left(i);
                break;
            }
            if (i + 1 == segment.size()) {
                language = segment;
            }
        }
        print("lang***", language);
        auto automatic = [&]() {
            std::optional<AttributedText> coloured;
            if (highlighter) {
                coloured = highlighter->highlight(block, std::nullopt, true);
            }
            return coloured.value_or(AttributedText(block));
        };
        AttributedText highlighted;
        if (language.isEmpty()) {
            highlighted = automatic();
        } else {
            std::optional<AttributedText> coloured;
            if (highlighter) {
                coloured = highlighter->highlight(block, language.toLower(), false);
            }
            highlighted = coloured.value_or(AttributedText(block));
            if (highlighted.text() == u"undefined") {
                print("undefined********");
                highlighted = automatic();
            }
        }
        highlighted.replaceAll(QStringLiteral("\n\n"), QStringLiteral("\n"));
        highlighted.append(fence);
        result.append(highlighted);
    }
    result.transformRuns([fontSize](TextAttributes& attributes) {
        if (attributes.foreground && std::fabs(attributes.foreground->redComponent() - 0.862745) <= 0.00001) {
            attributes.foreground = primaryTextColor;
        }
        if (attributes.font) {
            attributes.font->pointSize = fontSize;
        }
    });
    return result;
}

} // namespace corvane
