#include "text/CodeHighlighter.h"

#include "foundation/DebugLog.h"
#include "text/AttributedTextOps.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace corvane {

namespace highlight_detail {

/// How a language is read: most are code (comments, strings, words); a few are read line by line
/// or by markup rules, where words mean little.
enum class GrammarStyle
{
    Code,
    Markup,
    Diff,
    Markdown,
    Yaml,
    Toml,
    Css,
};

struct Grammar
{
    QSet<QString> keywords;
    QStringList lineComments;
    QList<QPair<QString, QString>> blockComments;
    bool nestedComments = false;
    bool preprocessor = false;
    bool caseInsensitiveKeywords = false;
    QString quotes = QStringLiteral("\"'");
    /// Names that start with this character are variables ("$x" in shells, PHP, PowerShell).
    QChar variablePrefix;
    /// "@name" is an annotation or decorator.
    bool annotations = false;
    /// A string followed by ":" is a key (JSON).
    bool keyStrings = false;
    /// Keywords are recognised only as the first word of a line (Dockerfile instructions).
    bool keywordsAtLineStart = false;
    /// Keywords recognised anywhere all the same.
    QSet<QString> keywordsAnywhere;
    GrammarStyle style = GrammarStyle::Code;
    /// Strong signs of the language for detection: each match adds to its score.
    QList<QRegularExpression> signatures;
};

QSet<QString> words(const char* list)
{
    QSet<QString> set;
    for (const QString& word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts)) {
        set.insert(word);
    }
    return set;
}

QList<QRegularExpression> patterns(std::initializer_list<const char*> list)
{
    QList<QRegularExpression> result;
    for (const char* pattern : list) {
        result.append(QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption));
    }
    return result;
}

const char* const cKeywords
    = "auto break case char const continue default do double else enum extern float for goto if "
      "inline int long register restrict return short signed sizeof static struct switch "
      "typedef union unsigned void volatile while NULL true false bool";
const char* const cppKeywords = " alignas alignof catch class constexpr consteval constinit co_await co_return "
                                "co_yield concept decltype delete explicit export friend mutable namespace new "
                                "noexcept nullptr operator override final private protected public requires "
                                "static_assert static_cast dynamic_cast reinterpret_cast const_cast template this "
                                "throw try typename using virtual";

Grammar cLike(const QString& keywords, QList<QRegularExpression> signatures, bool preprocessor = false)
{
    Grammar grammar;
    grammar.keywords = words(keywords.toLatin1().constData());
    grammar.lineComments = { QStringLiteral("//") };
    grammar.blockComments = { { QStringLiteral("/*"), QStringLiteral("*/") } };
    grammar.preprocessor = preprocessor;
    grammar.signatures = std::move(signatures);
    return grammar;
}

QHash<QString, Grammar> makeGrammars()
{
    QHash<QString, Grammar> table;
    table.insert(QStringLiteral("c"),
        cLike(QString::fromLatin1(cKeywords),
            patterns({ R"(#include\s*<(stdio|stdlib|string|stdint|unistd)\.h>)", R"(\bprintf\s*\()", R"(\bmalloc\s*\()",
                R"(\bint\s+main\s*\()" }),
            true));
    table.insert(QStringLiteral("cpp"),
        cLike(QString::fromLatin1(cKeywords) + QString::fromLatin1(cppKeywords),
            patterns(
                { R"(\bstd::)", R"(#include\s*<(iostream|vector|string|memory|map|algorithm)>)", R"(\btemplate\s*<)",
                    R"(\b(public|private|protected):)", R"(\bnamespace\s+\w+\s*\{)", R"(::\w+\s*\()" }),
            true));
    {
        Grammar objc = cLike(QString::fromLatin1(cKeywords)
                + QStringLiteral(" self super nil YES NO id instancetype @interface @implementation @end @property "
                                 "@synthesize @protocol @selector @autoreleasepool"),
            patterns({ R"(@(interface|implementation|end|property)\b)", R"(^#import\s)", R"(\bNS[A-Z]\w+)",
                R"(\[\w+\s+\w+(:\w*)?\])", R"(@")" }),
            true);
        objc.annotations = true;
        table.insert(QStringLiteral("objectivec"), objc);
    }
    table.insert(QStringLiteral("csharp"),
        cLike(QStringLiteral("abstract as base bool break byte case catch char checked class const continue decimal "
                             "default delegate do double else enum event explicit extern false finally fixed float "
                             "for foreach goto if implicit in int interface internal is lock long namespace new "
                             "null object operator out override params private protected public readonly ref return "
                             "sbyte sealed short sizeof stackalloc static string struct switch this throw true try "
                             "typeof uint ulong unchecked unsafe ushort using virtual void volatile while var async "
                             "await get set value record init"),
            patterns({ R"(^using\s+System)", R"(\bConsole\.Write(Line)?\()", R"(\bnamespace\s+[\w.]+)",
                R"(\bpublic\s+(static\s+)?(async\s+)?\w+\s+\w+\s*\(.*\)\s*$)", R"(\{\s*get;\s*set;\s*\})" })));
    {
        Grammar java
            = cLike(QStringLiteral("abstract assert boolean break byte case catch char class const continue default do "
                                   "double else enum extends final finally float for goto if implements import "
                                   "instanceof int interface long native new null package private protected public "
                                   "return short static strictfp super switch synchronized this throw throws transient "
                                   "true false try void volatile while var record"),
                patterns({ R"(\bSystem\.out\.print)", R"(^import\s+java\.)", R"(\bpublic\s+class\s+\w+)",
                    R"(\bpublic\s+static\s+void\s+main\s*\(\s*String)", R"(\b(extends|implements)\s+\w+)" }));
        java.annotations = true;
        table.insert(QStringLiteral("java"), java);
    }
    {
        Grammar kotlin
            = cLike(QStringLiteral("abstract annotation as break by catch class companion const constructor continue "
                                   "crossinline data do else enum external false final finally for fun get if "
                                   "import in infix init inline inner interface internal is lateinit noinline null "
                                   "object open operator out override package private protected public reified "
                                   "return sealed set super suspend this throw true try typealias val var vararg "
                                   "when where while"),
                patterns({ R"(\bfun\s+\w+\s*\()", R"(\bval\s+\w+\s*[:=])", R"(\bwhen\s*\()", R"(\bdata\s+class\b)",
                    R"(\bprintln\s*\()" }));
        kotlin.annotations = true;
        kotlin.quotes = QStringLiteral("\"'");
        table.insert(QStringLiteral("kotlin"), kotlin);
    }
    {
        Grammar swift
            = cLike(QStringLiteral("actor as associatedtype async await break case catch class continue default "
                                   "defer do else enum extension fallthrough false fileprivate for func guard if "
                                   "import in init inout internal is let nil open operator private protocol public "
                                   "repeat return self Self some any static struct subscript super switch throw "
                                   "throws true try var where while"),
                patterns({ R"(\bfunc\s+\w+\s*[(<])", R"(^import\s+(Foundation|SwiftUI|UIKit|AppKit|Combine)\b)",
                    R"(\bguard\s+let\b)", R"(\bif\s+let\b)", R"(\bvar\s+body\s*:\s*some\s+View)", R"(\\\()" }));
        swift.nestedComments = true;
        swift.annotations = true;
        swift.preprocessor = true;
        table.insert(QStringLiteral("swift"), swift);
    }
    table.insert(QStringLiteral("go"),
        cLike(QStringLiteral("break case chan const continue default defer else fallthrough for func go goto if "
                             "import interface map package range return select struct switch type var nil true "
                             "false"),
            patterns({ R"(^package\s+\w+)", R"(\bfunc\s+(\(\w+\s+\*?\w+\)\s*)?\w+\s*\()", R"(\w+\s*:=)",
                R"(\bfmt\.\w+\()", R"(\bgo\s+func\b)" })));
    {
        Grammar rust
            = cLike(QStringLiteral("as async await break const continue crate dyn else enum extern false fn for if "
                                   "impl in let loop match mod move mut pub ref return self Self static struct "
                                   "super trait true type unsafe use where while"),
                patterns({ R"(\bfn\s+\w+)", R"(\blet\s+mut\b)", R"(\b\w+!\()", R"(\bimpl\b)", R"(^use\s+\w+(::\w+)+)",
                    R"(->\s*(Self|Result|Option)\b)" }));
        rust.nestedComments = true;
        rust.quotes = QStringLiteral("\"");
        table.insert(QStringLiteral("rust"), rust);
    }
    {
        Grammar python;
        python.keywords = words("and as assert async await break class continue def del elif else except False "
                                "finally for from global if import in is lambda None nonlocal not or pass raise "
                                "return True try while with yield self match case");
        python.lineComments = { QStringLiteral("#") };
        python.annotations = true;
        python.signatures
            = patterns({ R"(^\s*def\s+\w+\s*\(.*\)\s*(->\s*[\w\[\], ]+)?:\s*$)", R"(^(from\s+\w+\s+)?import\s+\w+)",
                R"(\bprint\s*\()", R"(^\s*(elif|except)\b.*:\s*$)", R"(\bself\.)", R"(^if\s+__name__\s*==)" });
        table.insert(QStringLiteral("python"), python);
    }
    {
        Grammar ruby;
        ruby.keywords = words("BEGIN END alias and begin break case class def defined? do else elsif end ensure "
                              "false for if in module next nil not or redo rescue retry return self super then "
                              "true undef unless until when while yield require attr_accessor puts");
        ruby.lineComments = { QStringLiteral("#") };
        ruby.blockComments = { { QStringLiteral("=begin"), QStringLiteral("=end") } };
        ruby.variablePrefix = u'@';
        ruby.signatures = patterns({ R"(^\s*def\s+\w+[?!]?(\(.*\))?\s*$)", R"(^\s*end\s*$)", R"(\bputs\b)",
            R"(\.each\s+do\s*\|)", R"(\brequire\s+['"])", R"(\battr_(accessor|reader)\b)" });
        table.insert(QStringLiteral("ruby"), ruby);
    }
    {
        Grammar php
            = cLike(QStringLiteral("abstract and array as break callable case catch class clone const continue "
                                   "declare default do echo else elseif empty enddeclare endfor endforeach endif "
                                   "endswitch endwhile extends final finally fn for foreach function global goto if "
                                   "implements include include_once instanceof insteadof interface isset list match "
                                   "namespace new or print private protected public readonly require require_once "
                                   "return static switch throw trait try unset use var while yield true false null"),
                patterns({ R"(<\?php)", R"(\$\w+\s*->)", R"(\becho\s+\$)", R"(\bfunction\s+\w+\s*\(\s*\$)" }));
        php.lineComments = { QStringLiteral("//"), QStringLiteral("#") };
        php.variablePrefix = u'$';
        php.caseInsensitiveKeywords = true;
        table.insert(QStringLiteral("php"), php);
    }
    {
        Grammar javascript
            = cLike(QStringLiteral("async await break case catch class const continue debugger default delete do else "
                                   "export extends false finally for function if import in instanceof let new null "
                                   "of return static super switch this throw true try typeof undefined var void "
                                   "while with yield"),
                patterns({ R"(\bconsole\.\w+\()", R"(\bfunction\s*\w*\s*\()", R"(=>)", R"(\brequire\s*\(['"])",
                    R"(\b(const|let)\s+\w+\s*=)", R"(\bdocument\.\w+)", R"(^export\s+(default\s+)?)" }));
        javascript.quotes = QStringLiteral("\"'`");
        table.insert(QStringLiteral("javascript"), javascript);
        Grammar typescript = javascript;
        typescript.keywords.unite(words("abstract any as asserts boolean declare enum implements infer interface "
                                        "is keyof namespace never number object private protected public readonly "
                                        "string symbol type unknown"));
        typescript.signatures = patterns({ R"(:\s*(string|number|boolean|void|any|unknown)\b)",
            R"(^\s*(export\s+)?interface\s+\w+)", R"(^\s*(export\s+)?type\s+\w+\s*=)", R"(\b\w+<\w+(\[\])?>\s*\()",
            R"(\bas\s+(string|number|const)\b)", R"(\bconsole\.\w+\()", R"(=>)" });
        typescript.annotations = true;
        table.insert(QStringLiteral("typescript"), typescript);
    }
    {
        Grammar markup;
        markup.style = GrammarStyle::Markup;
        markup.signatures = patterns(
            { R"(<\?xml\b)", R"(<!DOCTYPE\s+html)", R"(<(html|head|body|div|span|p|a|ul|li|script|style)\b[^>]*>)",
                R"(</\w+(:\w+)?>)", R"(<\w+(:\w+)?(\s+[\w:-]+="[^"]*")+\s*/?>)" });
        table.insert(QStringLiteral("xml"), markup);
    }
    {
        Grammar css;
        css.style = GrammarStyle::Css;
        css.blockComments = { { QStringLiteral("/*"), QStringLiteral("*/") } };
        css.keywords = words("important inherit initial unset none auto");
        css.signatures
            = patterns({ R"(^\s*[.#]?[\w-]+(\s*[,>+~]?\s*[.#]?[\w:-]+)*\s*\{)", R"(^\s*[\w-]+\s*:\s*[^;{}]+;\s*$)",
                R"(@media\b)", R"(\b\d+(px|em|rem|vh|vw|%))", R"(#[0-9a-fA-F]{3,6}\b\s*;)" });
        table.insert(QStringLiteral("css"), css);
    }
    {
        Grammar json;
        json.keywords = words("true false null");
        json.keyStrings = true;
        json.quotes = QStringLiteral("\"");
        json.signatures = patterns({ R"(^\s*[{\[])", R"("[\w\s-]+"\s*:\s*)" });
        table.insert(QStringLiteral("json"), json);
    }
    {
        Grammar yaml;
        yaml.style = GrammarStyle::Yaml;
        yaml.keywords = words("true false null yes no on off True False Null ~");
        yaml.lineComments = { QStringLiteral("#") };
        yaml.signatures
            = patterns({ R"(^---\s*$)", R"(^\s*[\w-]+:\s+\S)", R"(^\s*[\w-]+:\s*$)", R"(^\s*-\s+[\w-]+:\s)" });
        table.insert(QStringLiteral("yaml"), yaml);
    }
    {
        Grammar toml;
        toml.style = GrammarStyle::Toml;
        toml.keywords = words("true false");
        toml.lineComments = { QStringLiteral("#") };
        toml.signatures = patterns({ R"(^\[\[?[\w.-]+\]\]?\s*$)", R"(^[\w.-]+\s*=\s*("|\d|\[|true|false))" });
        table.insert(QStringLiteral("toml"), toml);
    }
    {
        Grammar sql;
        sql.keywords = words("select from where insert into values update set delete create table drop alter join "
                             "inner left right outer full cross on group by order having limit offset and or not "
                             "null as distinct union all index primary key foreign references default unique "
                             "check constraint view trigger begin commit rollback transaction case when then else "
                             "end in is like between exists asc desc count sum avg min max integer int varchar "
                             "text boolean date timestamp with returning");
        sql.lineComments = { QStringLiteral("--") };
        sql.blockComments = { { QStringLiteral("/*"), QStringLiteral("*/") } };
        sql.caseInsensitiveKeywords = true;
        sql.signatures = patterns(
            { R"((?i)^\s*select\b.+\bfrom\b)", R"((?i)^\s*(insert\s+into|update\s+\w+\s+set|delete\s+from)\b)",
                R"((?i)^\s*create\s+(table|index|view)\b)", R"((?i)\b(inner|left)\s+join\b)", R"((?i)\bwhere\b.+=)" });
        table.insert(QStringLiteral("sql"), sql);
    }
    {
        Grammar bash;
        bash.keywords = words("if then else elif fi for while until do done case esac function in return export "
                              "local readonly echo exit source set unset shift break continue select declare "
                              "printf cd test");
        bash.lineComments = { QStringLiteral("#") };
        bash.variablePrefix = u'$';
        bash.signatures = patterns({ R"(^#!\s*/(usr/)?bin/(env\s+)?(ba|z)?sh)",
            R"(^\s*(sudo|apt(-get)?|brew|npm|pip3?|cd|ls|mkdir|export|chmod|curl|git)\s)", R"(\$\{?\w+\}?)",
            R"(^\s*fi\s*$)", R"(^\s*done\s*$)", R"(\s\|\s*(grep|awk|sed|xargs)\b)" });
        table.insert(QStringLiteral("bash"), bash);
    }
    {
        Grammar powershell;
        powershell.keywords = words("begin break catch class continue data define do dynamicparam else elseif end "
                                    "exit filter finally for foreach from function if in param process return "
                                    "switch throw trap try until using var while");
        powershell.lineComments = { QStringLiteral("#") };
        powershell.blockComments = { { QStringLiteral("<#"), QStringLiteral("#>") } };
        powershell.caseInsensitiveKeywords = true;
        powershell.variablePrefix = u'$';
        powershell.signatures = patterns(
            { R"(\b(Get|Set|New|Remove|Write|Invoke|Start|Stop|Import)-[A-Z]\w+)", R"(\s-(eq|ne|gt|lt|like|match)\s)",
                R"(\$\w+\s*=\s*)", R"(\|\s*(Where|Select|ForEach)-Object\b)", R"(\$PSVersionTable|\$_\.)" });
        table.insert(QStringLiteral("powershell"), powershell);
    }
    {
        Grammar markdown;
        markdown.style = GrammarStyle::Markdown;
        markdown.signatures = patterns(
            { R"(^#{1,6}\s+\S)", R"(^\s*[-*+]\s+\S)", R"(\[[^\]]+\]\([^)]+\))", R"(\*\*[^*]+\*\*)", R"(^>\s)" });
        table.insert(QStringLiteral("markdown"), markdown);
    }
    {
        Grammar dockerfile;
        dockerfile.keywords = words("from run cmd label maintainer expose env add copy entrypoint volume user "
                                    "workdir arg onbuild stopsignal healthcheck shell as");
        dockerfile.caseInsensitiveKeywords = true;
        dockerfile.keywordsAtLineStart = true;
        dockerfile.keywordsAnywhere = words("as");
        dockerfile.lineComments = { QStringLiteral("#") };
        dockerfile.variablePrefix = u'$';
        dockerfile.signatures = patterns(
            { R"(^FROM\s+[\w./:-]+(\s+AS\s+\w+)?\s*$)", R"(^(RUN|COPY|WORKDIR|ENTRYPOINT|CMD|EXPOSE|ENV)\s)" });
        table.insert(QStringLiteral("dockerfile"), dockerfile);
    }
    {
        Grammar diff;
        diff.style = GrammarStyle::Diff;
        diff.signatures = patterns({ R"(^@@\s+-\d+(,\d+)?\s+\+\d+(,\d+)?\s+@@)", R"(^(---|\+\+\+)\s+\S)",
            R"(^diff\s+--git\b)", R"(^index\s+[0-9a-f]+\.\.[0-9a-f]+)" });
        table.insert(QStringLiteral("diff"), diff);
    }
    table.insert(QStringLiteral("plaintext"), Grammar {});
    return table;
}

const QHash<QString, Grammar>& grammars()
{
    static const QHash<QString, Grammar> table = makeGrammars();
    return table;
}

const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("h"), QStringLiteral("c") },
        { QStringLiteral("c++"), QStringLiteral("cpp") },
        { QStringLiteral("cc"), QStringLiteral("cpp") },
        { QStringLiteral("cxx"), QStringLiteral("cpp") },
        { QStringLiteral("hpp"), QStringLiteral("cpp") },
        { QStringLiteral("objective-c"), QStringLiteral("objectivec") },
        { QStringLiteral("objc"), QStringLiteral("objectivec") },
        { QStringLiteral("mm"), QStringLiteral("objectivec") },
        { QStringLiteral("c#"), QStringLiteral("csharp") },
        { QStringLiteral("cs"), QStringLiteral("csharp") },
        { QStringLiteral("kt"), QStringLiteral("kotlin") },
        { QStringLiteral("kts"), QStringLiteral("kotlin") },
        { QStringLiteral("golang"), QStringLiteral("go") },
        { QStringLiteral("rs"), QStringLiteral("rust") },
        { QStringLiteral("py"), QStringLiteral("python") },
        { QStringLiteral("python3"), QStringLiteral("python") },
        { QStringLiteral("rb"), QStringLiteral("ruby") },
        { QStringLiteral("js"), QStringLiteral("javascript") },
        { QStringLiteral("jsx"), QStringLiteral("javascript") },
        { QStringLiteral("mjs"), QStringLiteral("javascript") },
        { QStringLiteral("node"), QStringLiteral("javascript") },
        { QStringLiteral("ts"), QStringLiteral("typescript") },
        { QStringLiteral("tsx"), QStringLiteral("typescript") },
        { QStringLiteral("html"), QStringLiteral("xml") },
        { QStringLiteral("xhtml"), QStringLiteral("xml") },
        { QStringLiteral("svg"), QStringLiteral("xml") },
        { QStringLiteral("plist"), QStringLiteral("xml") },
        { QStringLiteral("scss"), QStringLiteral("css") },
        { QStringLiteral("less"), QStringLiteral("css") },
        { QStringLiteral("jsonc"), QStringLiteral("json") },
        { QStringLiteral("yml"), QStringLiteral("yaml") },
        { QStringLiteral("postgresql"), QStringLiteral("sql") },
        { QStringLiteral("mysql"), QStringLiteral("sql") },
        { QStringLiteral("sqlite"), QStringLiteral("sql") },
        { QStringLiteral("sh"), QStringLiteral("bash") },
        { QStringLiteral("shell"), QStringLiteral("bash") },
        { QStringLiteral("zsh"), QStringLiteral("bash") },
        { QStringLiteral("console"), QStringLiteral("bash") },
        { QStringLiteral("ps1"), QStringLiteral("powershell") },
        { QStringLiteral("pwsh"), QStringLiteral("powershell") },
        { QStringLiteral("ps"), QStringLiteral("powershell") },
        { QStringLiteral("md"), QStringLiteral("markdown") },
        { QStringLiteral("docker"), QStringLiteral("dockerfile") },
        { QStringLiteral("patch"), QStringLiteral("diff") },
        { QStringLiteral("text"), QStringLiteral("plaintext") },
        { QStringLiteral("txt"), QStringLiteral("plaintext") },
        { QStringLiteral("plain"), QStringLiteral("plaintext") },
    };
    return table;
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

/// Collects pieces, merging neighbouring plain text.
class PieceSink
{
public:
    void token(QString text, TokenKind kind)
    {
        if (!text.isEmpty()) {
            m_pieces.push_back({ CodePiece::Role::Token, std::move(text), TokenType { kind, {} } });
        }
    }
    void plain(const QString& text)
    {
        if (text.isEmpty()) {
            return;
        }
        if (!m_pieces.empty() && m_pieces.back().role == CodePiece::Role::Plain) {
            m_pieces.back().text += text;
        } else {
            m_pieces.push_back({ CodePiece::Role::Plain, text, {} });
        }
    }
    void whitespace(QString text) { m_pieces.push_back({ CodePiece::Role::Whitespace, std::move(text), {} }); }
    /// Plain text with its runs of white space kept apart, as the builder wants them.
    void mixed(const QString& text)
    {
        qsizetype i = 0;
        while (i < text.size()) {
            qsizetype end = i;
            const bool space = text[i].isSpace();
            while (end < text.size() && text[end].isSpace() == space) {
                ++end;
            }
            space ? whitespace(text.mid(i, end - i)) : plain(text.mid(i, end - i));
            i = end;
        }
    }
    std::vector<CodePiece> take() { return std::move(m_pieces); }

private:
    std::vector<CodePiece> m_pieces;
};

qsizetype lineEnd(const QString& code, qsizetype from)
{
    const qsizetype end = code.indexOf(u'\n', from);
    return end < 0 ? code.size() : end;
}

qsizetype stringEnd(const QString& code, qsizetype i)
{
    const QChar quote = code[i];
    const qsizetype n = code.size();
    // Python's and Kotlin's triple quotes run over lines.
    if (code.mid(i, 3) == QString(3, quote) && quote != u'`') {
        const qsizetype close = code.indexOf(QString(3, quote), i + 3);
        return close < 0 ? n : close + 3;
    }
    qsizetype end = i + 1;
    while (end < n && code[end] != quote && !(quote != u'`' && code[end] == u'\n')) {
        end += code[end] == u'\\' ? 2 : 1;
    }
    return std::min(n, end + 1);
}

qsizetype numberEnd(const QString& code, qsizetype i)
{
    qsizetype end = i;
    while (end < code.size() && (code[end].isLetterOrNumber() || code[end] == u'.' || code[end] == u'_')) {
        ++end;
    }
    return end;
}

bool isKeyword(const Grammar& grammar, const QString& word)
{
    return grammar.keywords.contains(grammar.caseInsensitiveKeywords ? word.toLower() : word);
}

void tokenizeCode(const Grammar& grammar, bool plainText, const QString& code, PieceSink& sink)
{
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
            sink.whitespace(code.mid(i, end - i));
            i = end;
            continue;
        }
        const bool atLineStart = lineStart;
        lineStart = false;
        bool matched = false;
        for (const auto& [open, close] : grammar.blockComments) {
            if (QStringView(code).mid(i).startsWith(open)) {
                qsizetype depth = 1;
                qsizetype at = i + open.size();
                while (at < n && depth > 0) {
                    if (QStringView(code).mid(at).startsWith(close)) {
                        --depth;
                        at += close.size();
                    } else if (grammar.nestedComments && QStringView(code).mid(at).startsWith(open)) {
                        ++depth;
                        at += open.size();
                    } else {
                        ++at;
                    }
                }
                sink.token(code.mid(i, at - i), TokenKind::Comment);
                i = at;
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        if (grammar.preprocessor && atLineStart && c == u'#') {
            const qsizetype end = lineEnd(code, i);
            sink.token(code.mid(i, end - i), TokenKind::Preprocessing);
            i = end;
            continue;
        }
        for (const QString& marker : grammar.lineComments) {
            if (QStringView(code).mid(i).startsWith(marker)) {
                const qsizetype end = lineEnd(code, i);
                sink.token(code.mid(i, end - i), TokenKind::Comment);
                i = end;
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        if (grammar.quotes.contains(c)) {
            const qsizetype end = stringEnd(code, i);
            qsizetype next = end;
            while (next < n && (code[next] == u' ' || code[next] == u'\t')) {
                ++next;
            }
            const bool key = grammar.keyStrings && next < n && code[next] == u':';
            sink.token(code.mid(i, end - i), key ? TokenKind::Property : TokenKind::String);
            i = end;
            continue;
        }
        if (c.isDigit()) {
            const qsizetype end = numberEnd(code, i);
            sink.token(code.mid(i, end - i), TokenKind::Number);
            i = end;
            continue;
        }
        if ((grammar.annotations && c == u'@') || (!grammar.variablePrefix.isNull() && c == grammar.variablePrefix)) {
            qsizetype end = i + 1;
            while (end < n && (isIdentifierPart(code[end]) || (c == u'$' && code[end] == u'{'))) {
                ++end;
            }
            if (end > i + 1) {
                const QString word = code.mid(i, end - i);
                if (isKeyword(grammar, word)) {
                    sink.token(word, TokenKind::Keyword);
                } else {
                    sink.token(word, c == grammar.variablePrefix ? TokenKind::Property : TokenKind::Preprocessing);
                }
                i = end;
                continue;
            }
        }
        if (isIdentifierStart(c)) {
            qsizetype end = i;
            while (end < n
                && (isIdentifierPart(code[end])
                    || (code[end] == u'-' && grammar.caseInsensitiveKeywords && !grammar.variablePrefix.isNull()
                        && end + 1 < n && code[end + 1].isUpper()))) {
                ++end;
            }
            const QString word = code.mid(i, end - i);
            qsizetype next = end;
            while (next < n && (code[next] == u' ' || code[next] == u'\t')) {
                ++next;
            }
            const bool afterDot
                = i > 0 && (code[i - 1] == u'.' || (i > 1 && code[i - 1] == u'>' && code[i - 2] == u'-'));
            const bool keyword = isKeyword(grammar, word)
                && (!grammar.keywordsAtLineStart || atLineStart || grammar.keywordsAnywhere.contains(word.toLower()));
            if (keyword) {
                sink.token(word, TokenKind::Keyword);
            } else if (next < n
                && (code[next] == u'('
                    || (code[next] == u'!' && next + 1 < n && QStringView(u"([{").contains(code[next + 1])))) {
                sink.token(word, TokenKind::Call);
            } else if (afterDot) {
                sink.token(word, TokenKind::Property);
            } else if (word.contains(u'-')) {
                sink.token(word, TokenKind::Call);
            } else if (word[0].isUpper() && !plainText) {
                sink.token(word, TokenKind::Type);
            } else {
                sink.plain(word);
            }
            i = end;
            continue;
        }
        sink.plain(QString(c));
        ++i;
    }
}

void tokenizeMarkup(const QString& code, PieceSink& sink)
{
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n) {
        if (QStringView(code).mid(i).startsWith(u"<!--")) {
            const qsizetype close = code.indexOf(QStringLiteral("-->"), i + 4);
            const qsizetype end = close < 0 ? n : close + 3;
            sink.token(code.mid(i, end - i), TokenKind::Comment);
            i = end;
            continue;
        }
        if (QStringView(code).mid(i).startsWith(u"<?") || QStringView(code).mid(i).startsWith(u"<!")) {
            const qsizetype close = code.indexOf(u'>', i);
            const qsizetype end = close < 0 ? n : close + 1;
            sink.token(code.mid(i, end - i), TokenKind::Preprocessing);
            i = end;
            continue;
        }
        if (code[i] == u'<' && i + 1 < n && (code[i + 1].isLetter() || code[i + 1] == u'/')) {
            qsizetype at = i + 1;
            if (code[at] == u'/') {
                ++at;
            }
            sink.plain(code.mid(i, at - i));
            qsizetype nameEnd = at;
            while (
                nameEnd < n && (code[nameEnd].isLetterOrNumber() || code[nameEnd] == u'-' || code[nameEnd] == u':')) {
                ++nameEnd;
            }
            sink.token(code.mid(at, nameEnd - at), TokenKind::Keyword);
            at = nameEnd;
            while (at < n && code[at] != u'>') {
                const QChar c = code[at];
                if (c == u'"' || c == u'\'') {
                    const qsizetype end = stringEnd(code, at);
                    sink.token(code.mid(at, end - at), TokenKind::String);
                    at = end;
                } else if (c.isLetter()) {
                    qsizetype end = at;
                    while (end < n && (code[end].isLetterOrNumber() || code[end] == u'-' || code[end] == u':')) {
                        ++end;
                    }
                    sink.token(code.mid(at, end - at), TokenKind::Property);
                    at = end;
                } else {
                    sink.mixed(QString(c));
                    ++at;
                }
            }
            if (at < n) {
                sink.plain(QStringLiteral(">"));
                ++at;
            }
            i = at;
            continue;
        }
        qsizetype end = code.indexOf(u'<', i + 1);
        if (end < 0) {
            end = n;
        }
        sink.mixed(code.mid(i, end - i));
        i = end;
    }
}

/// Languages read line by line: the start of a line decides its colour.
void tokenizeLines(GrammarStyle style, const Grammar& grammar, const QString& code, PieceSink& sink)
{
    const QStringList lines = code.split(u'\n');
    static const QRegularExpression heading(QStringLiteral("^#{1,6}\\s"));
    static const QRegularExpression listMarker(QStringLiteral("^(\\s*)([-*+]|\\d+[.)])(\\s)"));
    static const QRegularExpression yamlKey(QStringLiteral("^(\\s*(?:-\\s+)?)([\\w.-]+|\"[^\"]*\")(\\s*:)(?=\\s|$)"));
    static const QRegularExpression tomlTable(QStringLiteral("^\\s*\\[\\[?[^\\]]+\\]\\]?\\s*$"));
    static const QRegularExpression tomlKey(QStringLiteral("^(\\s*)([\\w.\"-]+)(\\s*=)"));
    bool fence = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (index > 0) {
            sink.whitespace(QStringLiteral("\n"));
        }
        if (line.isEmpty()) {
            continue;
        }
        switch (style) {
        case GrammarStyle::Diff:
            if (line.startsWith(u"+++") || line.startsWith(u"---") || line.startsWith(u"diff ")
                || line.startsWith(u"index ")) {
                sink.token(line, TokenKind::Comment);
            } else if (line.startsWith(u"@@")) {
                sink.token(line, TokenKind::Preprocessing);
            } else if (line.startsWith(u'+')) {
                sink.token(line, TokenKind::String);
            } else if (line.startsWith(u'-')) {
                sink.token(line, TokenKind::Type);
            } else {
                sink.mixed(line);
            }
            break;
        case GrammarStyle::Markdown: {
            if (line.trimmed().startsWith(u"```")) {
                fence = !fence;
                sink.token(line, TokenKind::Preprocessing);
            } else if (fence) {
                sink.token(line, TokenKind::String);
            } else if (heading.match(line).hasMatch()) {
                sink.token(line, TokenKind::Keyword);
            } else if (const auto m = listMarker.match(line); m.hasMatch()) {
                sink.mixed(m.captured(1));
                sink.token(m.captured(2), TokenKind::Property);
                sink.mixed(line.mid(m.capturedEnd(2)));
            } else if (line.startsWith(u'>')) {
                sink.token(line, TokenKind::Comment);
            } else {
                sink.mixed(line);
            }
            break;
        }
        case GrammarStyle::Yaml:
        case GrammarStyle::Toml: {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(u'#')) {
                sink.mixed(line.left(line.indexOf(u'#')));
                sink.token(line.mid(line.indexOf(u'#')), TokenKind::Comment);
                break;
            }
            if (style == GrammarStyle::Yaml && (trimmed == u"---" || trimmed == u"...")) {
                sink.token(line, TokenKind::Preprocessing);
                break;
            }
            if (style == GrammarStyle::Toml && tomlTable.match(line).hasMatch()) {
                sink.token(line, TokenKind::Type);
                break;
            }
            const auto m = style == GrammarStyle::Yaml ? yamlKey.match(line) : tomlKey.match(line);
            QString rest = line;
            if (m.hasMatch()) {
                sink.mixed(m.captured(1));
                sink.token(m.captured(2), TokenKind::Property);
                sink.mixed(m.captured(3));
                rest = line.mid(m.capturedEnd(3));
            }
            tokenizeCode(grammar, false, rest, sink);
            break;
        }
        default:
            sink.mixed(line);
        }
    }
}

void tokenizeCss(const Grammar& grammar, const QString& code, PieceSink& sink)
{
    const qsizetype n = code.size();
    qsizetype i = 0;
    int depth = 0;
    while (i < n) {
        const QChar c = code[i];
        if (QStringView(code).mid(i).startsWith(u"/*")) {
            const qsizetype close = code.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            sink.token(code.mid(i, end - i), TokenKind::Comment);
            i = end;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype end = stringEnd(code, i);
            sink.token(code.mid(i, end - i), TokenKind::String);
            i = end;
        } else if (c == u'{' || c == u'}') {
            depth = std::max(0, depth + (c == u'{' ? 1 : -1));
            sink.plain(QString(c));
            ++i;
        } else if (c == u'@') {
            qsizetype end = i + 1;
            while (end < n && (code[end].isLetterOrNumber() || code[end] == u'-')) {
                ++end;
            }
            sink.token(code.mid(i, end - i), TokenKind::Keyword);
            i = end;
        } else if (depth > 0 && (c.isDigit() || (c == u'#' && i + 1 < n && code[i + 1].isLetterOrNumber()))) {
            qsizetype end = i + 1;
            while (end < n && (code[end].isLetterOrNumber() || code[end] == u'.' || code[end] == u'%')) {
                ++end;
            }
            sink.token(code.mid(i, end - i), TokenKind::Number);
            i = end;
        } else if (c.isLetter() || c == u'-' || ((c == u'.' || c == u'#') && depth == 0)) {
            qsizetype end = i + 1;
            while (end < n && (code[end].isLetterOrNumber() || code[end] == u'-' || code[end] == u'_')) {
                ++end;
            }
            const QString word = code.mid(i, end - i);
            qsizetype next = end;
            while (next < n && code[next] == u' ') {
                ++next;
            }
            if (depth == 0) {
                sink.token(word, TokenKind::Type);
            } else if (next < n && code[next] == u':') {
                sink.token(word, TokenKind::Property);
            } else if (next < n && code[next] == u'(') {
                sink.token(word, TokenKind::Call);
            } else if (grammar.keywords.contains(word)) {
                sink.token(word, TokenKind::Keyword);
            } else {
                sink.plain(word);
            }
            i = end;
        } else {
            sink.mixed(QString(c));
            ++i;
        }
    }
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

QStringList CodeTokenizer::knownLanguages()
{
    QStringList names = highlight_detail::grammars().keys();
    names.sort();
    return names;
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
        // Signatures carry the decision; keywords only break ties between languages that share
        // a look (C and C++, JavaScript and TypeScript).
        int score = 0;
        for (const QRegularExpression& signature : it->signatures) {
            QRegularExpressionMatchIterator matches = signature.globalMatch(code);
            for (int count = 0; count < 3 && matches.hasNext(); ++count) {
                matches.next();
                score += 10;
            }
        }
        if (score == 0) {
            continue;
        }
        for (const QString& word : identifiers) {
            if (highlight_detail::isKeyword(*it, word)) {
                ++score;
            }
        }
        // Ties go to the alphabetically first name, so detection does not depend on hash order.
        if (score > bestScore || (score == bestScore && it.key() < best)) {
            best = it.key();
            bestScore = score;
        }
    }
    return best;
}

std::vector<CodePiece> CodeTokenizer::tokenize(const QString& code, const QString& language)
{
    using namespace highlight_detail;
    const QString name = canonicalLanguage(language).value_or(QStringLiteral("plaintext"));
    const Grammar& grammar = grammars()[name];
    PieceSink sink;
    switch (grammar.style) {
    case GrammarStyle::Code:
        tokenizeCode(grammar, name == u"plaintext", code, sink);
        break;
    case GrammarStyle::Markup:
        tokenizeMarkup(code, sink);
        break;
    case GrammarStyle::Css:
        tokenizeCss(grammar, code, sink);
        break;
    default:
        tokenizeLines(grammar.style, grammar, code, sink);
        break;
    }
    return sink.take();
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
    if (name == u"corvane-dark" || name == u"corvane-light") {
        const bool dark = name == u"corvane-dark";
        auto rgb = [](double r, double g, double b) {
            return TextColor { static_cast<quint8>(std::lround(r * 255)), static_cast<quint8>(std::lround(g * 255)),
                static_cast<quint8>(std::lround(b * 255)), 255 };
        };
        theme.plainTextColor = dark ? rgb(0.84, 0.84, 0.84) : rgb(0, 0, 0);
        theme.backgroundColor = dark ? rgb(0.18, 0.19, 0.2) : rgb(1, 0.99, 0.9);
        const TextColor accent = dark ? rgb(0.431, 0.714, 0.533) : rgb(0.278, 0.415, 0.593);
        theme.tokenColors = {
            { QStringLiteral("keyword"), dark ? rgb(0.992, 0.791, 0.45) : rgb(0.161, 0.259, 0.467) },
            { QStringLiteral("string"), dark ? rgb(0.966, 0.517, 0.29) : rgb(0.875, 0.027, 0) },
            { QStringLiteral("type"), dark ? rgb(0.431, 0.714, 0.533) : rgb(0.706, 0.27, 0) },
            { QStringLiteral("call"), accent },
            { QStringLiteral("number"), dark ? rgb(0.559, 0.504, 0.745) : rgb(0.161, 0.259, 0.467) },
            { QStringLiteral("comment"), dark ? rgb(0.484, 0.483, 0.504) : rgb(0.765, 0.455, 0.11) },
            { QStringLiteral("property"), accent },
            { QStringLiteral("dotAccess"), accent },
            { QStringLiteral("preprocessing"), dark ? rgb(0.992, 0.791, 0.45) : rgb(0.392, 0.391, 0.52) },
        };
    } else if (name == u"qtcreator-dark") {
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
    if (name != u"qtcreator-dark" && name != u"default" && name != u"corvane-dark" && name != u"corvane-light") {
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
