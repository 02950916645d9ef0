#include "text/MarkdownRenderer.h"

#include <md4c.h>

#include <QByteArray>

#include <vector>

namespace corvane {

namespace markdown_detail {

// What a link's scheme is once the characters browsers ignore inside it are gone ("java\tscript:"
// is still a script address); empty for a relative target, "//" for a protocol-relative one.
QString schemeOf(const QString& target)
{
    QString cleaned;
    for (QChar c : target) {
        if (c.unicode() > 0x20) {
            cleaned += c;
        }
    }
    if (cleaned.startsWith(u"//") || cleaned.startsWith(u"\\\\") || cleaned.startsWith(u"/\\")
        || cleaned.startsWith(u"\\/")) {
        return QStringLiteral("//");
    }
    const qsizetype colon = cleaned.indexOf(u':');
    if (colon < 0) {
        return {};
    }
    const QString head = cleaned.left(colon);
    for (QChar c : head) {
        if (c == u'/' || c == u'?' || c == u'#') {
            return {}; // the colon belongs to the path or query of a relative address
        }
    }
    return head.toLower();
}

struct RenderState
{
    const MarkdownStyle* style = nullptr;
    AttributedText out;
    int bold = 0;
    int italic = 0;
    int code = 0;
    int strike = 0;
    int heading = 0;
    int image = 0;
    std::vector<QString> links;
    struct List
    {
        bool ordered = false;
        unsigned next = 1;
    };
    std::vector<List> lists;

    void startBlock()
    {
        if (!out.isEmpty() && !out.text().endsWith(u'\n')) {
            out.append(QStringLiteral("\n"), attributes());
        }
    }

    TextAttributes attributes() const
    {
        TextAttributes a;
        TextFont font;
        font.family = style->bodyFamily;
        font.pointSize = style->bodySize;
        if (heading > 0) {
            font.family = style->headingFamilies[heading - 1].isEmpty() ? style->bodyFamily
                                                                        : style->headingFamilies[heading - 1];
            font.pointSize = style->headingSizes[heading - 1];
            font.bold = true;
        }
        if (bold > 0) {
            font.bold = true;
        }
        if (italic > 0) {
            font.italic = true;
            if (!style->italicFamily.isEmpty()) {
                font.family = style->italicFamily;
            }
        }
        if (code > 0) {
            font.family = style->codeFamily;
        }
        a.font = font;
        a.foreground = style->color;
        a.strikethrough = strike > 0;
        if (!links.empty() && !links.back().isEmpty()) {
            a.link = links.back();
            if (style->linkColor) {
                a.foreground = style->linkColor;
            }
        }
        return a;
    }
};

QString attributeText(const MD_ATTRIBUTE& attribute)
{
    return QString::fromUtf8(attribute.text, attribute.size);
}

QString decodeEntity(const QString& entity)
{
    static const QHash<QString, QString> named {
        { QStringLiteral("&amp;"), QStringLiteral("&") },
        { QStringLiteral("&lt;"), QStringLiteral("<") },
        { QStringLiteral("&gt;"), QStringLiteral(">") },
        { QStringLiteral("&quot;"), QStringLiteral("\"") },
        { QStringLiteral("&apos;"), QStringLiteral("'") },
        { QStringLiteral("&nbsp;"), QString(QChar(0xA0)) },
        { QStringLiteral("&copy;"), QStringLiteral("©") },
        { QStringLiteral("&mdash;"), QStringLiteral("—") },
        { QStringLiteral("&ndash;"), QStringLiteral("–") },
        { QStringLiteral("&hellip;"), QStringLiteral("…") },
    };
    if (auto it = named.constFind(entity); it != named.constEnd()) {
        return *it;
    }
    if (entity.startsWith(u"&#")) {
        bool ok = false;
        const bool hex = entity.size() > 3 && (entity[2] == u'x' || entity[2] == u'X');
        const uint code = entity.mid(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return QString(QChar(0xFFFD));
    }
    return entity;
}

int enterBlock(MD_BLOCKTYPE type, void* detail, void* userdata)
{
    auto* s = static_cast<RenderState*>(userdata);
    switch (type) {
    case MD_BLOCK_UL:
        s->lists.push_back({ false, 1 });
        break;
    case MD_BLOCK_OL:
        s->lists.push_back({ true, static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start });
        break;
    case MD_BLOCK_LI: {
        s->startBlock();
        const QString indent(static_cast<qsizetype>(s->lists.empty() ? 0 : (s->lists.size() - 1) * 4), u' ');
        QString marker = QStringLiteral("• ");
        if (!s->lists.empty() && s->lists.back().ordered) {
            marker = QString::number(s->lists.back().next++) + u". ";
        }
        s->out.append(indent + marker, s->attributes());
        break;
    }
    case MD_BLOCK_H:
        s->startBlock();
        s->heading = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        break;
    case MD_BLOCK_CODE:
        s->startBlock();
        ++s->code;
        break;
    case MD_BLOCK_HR:
        s->startBlock();
        s->out.append(QStringLiteral("———"), s->attributes());
        break;
    case MD_BLOCK_P:
    case MD_BLOCK_TR:
        // A paragraph directly inside a list item continues the item's line.
        if (!s->out.text().endsWith(u' ') || s->lists.empty()) {
            s->startBlock();
        }
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
        if (!s->out.isEmpty() && !s->out.text().endsWith(u'\n')) {
            s->out.append(QStringLiteral("\t"), s->attributes());
        }
        break;
    default:
        break;
    }
    return 0;
}

int leaveBlock(MD_BLOCKTYPE type, void*, void* userdata)
{
    auto* s = static_cast<RenderState*>(userdata);
    switch (type) {
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        s->lists.pop_back();
        break;
    case MD_BLOCK_H:
        s->heading = 0;
        break;
    case MD_BLOCK_CODE:
        --s->code;
        // The code's own last line break separates it from what follows.
        break;
    default:
        break;
    }
    return 0;
}

int enterSpan(MD_SPANTYPE type, void* detail, void* userdata)
{
    auto* s = static_cast<RenderState*>(userdata);
    switch (type) {
    case MD_SPAN_EM:
        ++s->italic;
        break;
    case MD_SPAN_STRONG:
        ++s->bold;
        break;
    case MD_SPAN_CODE:
        ++s->code;
        break;
    case MD_SPAN_DEL:
        ++s->strike;
        break;
    case MD_SPAN_A: {
        const QString href = attributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        s->links.push_back(isSafeLinkTarget(href) ? href : QString());
        break;
    }
    case MD_SPAN_IMG:
        ++s->image;
        break;
    default:
        break;
    }
    return 0;
}

int leaveSpan(MD_SPANTYPE type, void*, void* userdata)
{
    auto* s = static_cast<RenderState*>(userdata);
    switch (type) {
    case MD_SPAN_EM:
        --s->italic;
        break;
    case MD_SPAN_STRONG:
        --s->bold;
        break;
    case MD_SPAN_CODE:
        --s->code;
        break;
    case MD_SPAN_DEL:
        --s->strike;
        break;
    case MD_SPAN_A:
        s->links.pop_back();
        break;
    case MD_SPAN_IMG:
        --s->image;
        break;
    default:
        break;
    }
    return 0;
}

int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userdata)
{
    auto* s = static_cast<RenderState*>(userdata);
    const QString piece = QString::fromUtf8(text, size);
    switch (type) {
    case MD_TEXT_NULLCHAR:
        s->out.append(QString(QChar(0xFFFD)), s->attributes());
        break;
    case MD_TEXT_BR:
        s->out.append(QStringLiteral("\n"), s->attributes());
        break;
    case MD_TEXT_SOFTBR:
        s->out.append(s->style->softBreaksAsLines ? QStringLiteral("\n") : QStringLiteral(" "), s->attributes());
        break;
    case MD_TEXT_ENTITY:
        s->out.append(decodeEntity(piece), s->attributes());
        break;
    default:
        s->out.append(piece, s->attributes());
        break;
    }
    return 0;
}

} // namespace markdown_detail

bool isSafeLinkTarget(const QString& target)
{
    const QString scheme = markdown_detail::schemeOf(target);
    return scheme.isEmpty() || scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool isSafeImageSource(const QString& source)
{
    const QString scheme = markdown_detail::schemeOf(source);
    return scheme.isEmpty() || scheme == u"http" || scheme == u"https";
}

AttributedText renderMarkdown(const QString& markdown, const MarkdownStyle& style)
{
    using namespace markdown_detail;
    RenderState state;
    state.style = &style;
    MD_PARSER parser {};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = enterBlock;
    parser.leave_block = leaveBlock;
    parser.enter_span = enterSpan;
    parser.leave_span = leaveSpan;
    parser.text = onText;
    const QByteArray utf8 = markdown.toUtf8();
    if (md_parse(utf8.constData(), static_cast<MD_SIZE>(utf8.size()), &parser, &state) != 0) {
        return AttributedText(markdown);
    }
    // Code blocks end with their own line break; the text itself does not end with one.
    AttributedText result = std::move(state.out);
    int end = result.length();
    while (end > 0 && result.text().at(end - 1) == u'\n') {
        --end;
    }
    return result.mid(0, end);
}

} // namespace corvane
