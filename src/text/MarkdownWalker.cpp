/*
 * Runs the md4c parser over Markdown and hands its events to a `MarkdownWalker` subclass as
 * virtual calls. `walk` registers static callbacks and passes itself as the user pointer; the
 * callbacks cast it back and forward the event, with text first converted from UTF-8 and its
 * entities resolved. Link targets are not text events, so a subclass decodes them with
 * `markdownAttributeText`, which follows the same entity rules.
 */
#include "text/MarkdownWalker.h"

#include <QHash>

namespace corvane {

namespace markdown_walker_detail {

const QString replacement = QString(QChar(0xFFFD));

} // namespace markdown_walker_detail

QString decodeMarkdownEntity(const QString& entity)
{
    // Keys include the "&" and ";" and match case-sensitively; a name not listed comes back as
    // written.
    static const QHash<QString, QString> named {
        { QStringLiteral("&amp;"), QStringLiteral("&") },
        { QStringLiteral("&lt;"), QStringLiteral("<") },
        { QStringLiteral("&gt;"), QStringLiteral(">") },
        { QStringLiteral("&quot;"), QStringLiteral("\"") },
        { QStringLiteral("&apos;"), QStringLiteral("'") },
        { QStringLiteral("&nbsp;"), QString(QChar(0xA0)) },
        { QStringLiteral("&copy;"), QString(QChar(0xA9)) },
        { QStringLiteral("&mdash;"), QString(QChar(0x2014)) },
        { QStringLiteral("&ndash;"), QString(QChar(0x2013)) },
        { QStringLiteral("&hellip;"), QString(QChar(0x2026)) },
    };
    if (const auto it = named.constFind(entity); it != named.constEnd()) {
        return *it;
    }
    if (!entity.startsWith(u"&#") || !entity.endsWith(u';')) {
        return entity;
    }
    // Cuts off "&#" and ";": "&#x41;" has 6 characters, so 3 remain, "x41", which is read as
    // hexadecimal and gives "A". With no digits, as in "&#;", the conversion fails and the
    // replacement character results.
    const QStringView digits = QStringView(entity).sliced(2, entity.size() - 3);
    const bool hex = digits.startsWith(u'x') || digits.startsWith(u'X');
    bool ok = false;
    const uint code = hex ? digits.sliced(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
    // Zero, surrogates and values beyond Unicode's range are not usable characters; a number too
    // large for `uint` leaves `ok` false.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return markdown_walker_detail::replacement;
    }
    const char32_t character = code;
    // A code above 0xFFFF becomes two QChars, so the result can have length 2.
    return QString::fromUcs4(&character, 1);
}

QString markdownAttributeText(const MD_ATTRIBUTE& attribute)
{
    QString text;
    if (!attribute.substr_offsets) {
        return QString::fromUtf8(attribute.text, qsizetype(attribute.size));
    }
    // The offsets hold one entry more than the types, the last equal to `size`, so reading `i + 1`
    // stays in range. "a&amp;b" has offsets 0, 1, 6, 7 and gives "a&b". They count UTF-8 bytes, so
    // the cut comes before the conversion.
    for (unsigned i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET begin = attribute.substr_offsets[i];
        const MD_OFFSET end = attribute.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(attribute.text + begin, qsizetype(end - begin));
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY:
            text += decodeMarkdownEntity(piece);
            break;
        case MD_TEXT_NULLCHAR:
            text += markdown_walker_detail::replacement;
            break;
        default:
            text += piece;
            break;
        }
    }
    return text;
}

bool MarkdownWalker::walk(QStringView markdown)
{
    MD_PARSER parser {};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = &MarkdownWalker::onEnterBlock;
    parser.leave_block = &MarkdownWalker::onLeaveBlock;
    parser.enter_span = &MarkdownWalker::onEnterSpan;
    parser.leave_span = &MarkdownWalker::onLeaveSpan;
    parser.text = &MarkdownWalker::onText;
    // Must stay alive until `md_parse` returns, because the parser reads from this buffer. When
    // the result is false, some events may already have been delivered.
    const QByteArray utf8 = markdown.toUtf8();
    return md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this) == 0;
}

void MarkdownWalker::enterBlock(MD_BLOCKTYPE, void*)
{ }
void MarkdownWalker::leaveBlock(MD_BLOCKTYPE, void*)
{ }
void MarkdownWalker::enterSpan(MD_SPANTYPE, void*)
{ }
void MarkdownWalker::leaveSpan(MD_SPANTYPE, void*)
{ }

// The overrides never fail, so every callback lets the parse go on.
int MarkdownWalker::onEnterBlock(MD_BLOCKTYPE type, void* detail, void* walker)
{
    // The cast must name the type that `walk` passed as `this`; the virtual call then reaches the
    // subclass.
    static_cast<MarkdownWalker*>(walker)->enterBlock(type, detail);
    return 0;
}

int MarkdownWalker::onLeaveBlock(MD_BLOCKTYPE type, void* detail, void* walker)
{
    static_cast<MarkdownWalker*>(walker)->leaveBlock(type, detail);
    return 0;
}

int MarkdownWalker::onEnterSpan(MD_SPANTYPE type, void* detail, void* walker)
{
    static_cast<MarkdownWalker*>(walker)->enterSpan(type, detail);
    return 0;
}

int MarkdownWalker::onLeaveSpan(MD_SPANTYPE type, void* detail, void* walker)
{
    static_cast<MarkdownWalker*>(walker)->leaveSpan(type, detail);
    return 0;
}

int MarkdownWalker::onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* walker)
{
    // The parser's text is not null-terminated, so the byte count is needed.
    const QString piece = QString::fromUtf8(text, qsizetype(size));
    auto* self = static_cast<MarkdownWalker*>(walker);
    switch (type) {
    case MD_TEXT_ENTITY:
        self->text(type, decodeMarkdownEntity(piece));
        break;
    case MD_TEXT_NULLCHAR:
        self->text(type, markdown_walker_detail::replacement);
        break;
    default:
        self->text(type, piece);
        break;
    }
    return 0;
}

} // namespace corvane
