/*
 * Turns Markdown into attributed text in one pass, and judges which link and image addresses may
 * be kept. `renderMarkdown` gives a `RenderState` the style and walks the source; the enter and
 * leave calls change counters and stacks, and text is appended with the attributes these add up to
 * at that moment. Enter and leave calls must therefore pair up, or formatting would leak into
 * later text. A link target goes through `isSafeLinkTarget` before it reaches the output. Both
 * address checks share `hasAllowedScheme`, which falls back to `schemeOf` for unusual spellings.
 */
#include "text/MarkdownRenderer.h"

#include "text/MarkdownWalker.h"

#include <algorithm>
#include <initializer_list>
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
    // Two leading slashes, in either direction, name a host without a scheme. This test comes
    // before the colon search: in "//host:80/x" the head would be "//host", and its slash would
    // make the address look relative.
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
    // Lower case lets callers compare with a lower-case list: "HT TP:x" is cleaned to "HTTP:x" and
    // gives "http". A colon at the very start gives an empty head, which counts as relative.
    return head.toLower();
}

// The formatting in force at the current point of the walk. Span depths are counters, not flags,
// so that leaving the inner one of two nested spans keeps the outer one in effect.
struct RenderState : MarkdownWalker
{
    const MarkdownStyle* style = nullptr;
    AttributedText out;
    int bold = 0;
    int italic = 0;
    int code = 0;
    int strike = 0;
    int heading = 0;
    int image = 0;
    // Innermost link last; an empty entry stands for a link whose target was refused.
    std::vector<QString> links;
    struct List
    {
        bool ordered = false;
        unsigned next = 1;
    };
    std::vector<List> lists;

    void enterBlock(MD_BLOCKTYPE type, void* detail) override;
    void leaveBlock(MD_BLOCKTYPE type, void* detail) override;
    void enterSpan(MD_SPANTYPE type, void* detail) override;
    void leaveSpan(MD_SPANTYPE type, void* detail) override;
    void text(MD_TEXTTYPE type, const QString& piece) override;

    // Ends the current line only if one is open, so empty output gets no leading break and
    // adjoining blocks get one break, not two.
    void startBlock()
    {
        if (!out.isEmpty() && !out.text().endsWith(u'\n')) {
            out.append(QStringLiteral("\n"), attributes());
        }
    }

    // Later tests override earlier ones: inside a heading an italic family replaces the heading's
    // family and code replaces both, while the size stays the heading's. `style` must be set
    // before the first call.
    TextAttributes attributes() const
    {
        TextAttributes a;
        TextFont font;
        font.family = style->bodyFamily;
        font.pointSize = style->bodySize;
        if (heading > 0) {
            // Levels count from 1 and the arrays from 0: level 2 reads index 1, by default size
            // 19.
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

void RenderState::enterBlock(MD_BLOCKTYPE type, void* detail)
{
    RenderState* s = this;
    switch (type) {
    case MD_BLOCK_UL:
        s->lists.push_back({ false, 1 });
        break;
    case MD_BLOCK_OL:
        // Numbering starts from the number in the source: a list of three items beginning with
        // "3." shows 3, 4 and 5.
        s->lists.push_back({ true, static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start });
        break;
    case MD_BLOCK_LI: {
        s->startBlock();
        // Four spaces for each level below the outermost: at the third level (3 - 1) * 4 = 8. The
        // size is unsigned, so the empty case is tested before subtracting.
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
        // Set after `startBlock`, so the separating line break does not take on the heading's
        // font.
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
        // A cell that opens a line gets no tab, so cells "a" and "b" become "a", a tab and "b".
        if (!s->out.isEmpty() && !s->out.text().endsWith(u'\n')) {
            s->out.append(QStringLiteral("\t"), s->attributes());
        }
        break;
    default:
        break;
    }
}

void RenderState::leaveBlock(MD_BLOCKTYPE type, void*)
{
    RenderState* s = this;
    switch (type) {
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        // Drops only the innermost list; an outer list goes on with its own next number.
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
}

void RenderState::enterSpan(MD_SPANTYPE type, void* detail)
{
    RenderState* s = this;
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
        const QString href = markdownAttributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        // `href` has its entities decoded already, so the check sees a colon even when it was
        // written as "&#58;". A refused target still pushes an entry, because `leaveSpan` pops one
        // for every link.
        s->links.push_back(isSafeLinkTarget(href) ? href : QString());
        break;
    }
    case MD_SPAN_IMG:
        ++s->image;
        break;
    default:
        break;
    }
}

void RenderState::leaveSpan(MD_SPANTYPE type, void*)
{
    RenderState* s = this;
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
}

void RenderState::text(MD_TEXTTYPE type, const QString& piece)
{
    RenderState* s = this;
    switch (type) {
    case MD_TEXT_BR:
        s->out.append(QStringLiteral("\n"), s->attributes());
        break;
    case MD_TEXT_SOFTBR:
        s->out.append(s->style->softBreaksAsLines ? QStringLiteral("\n") : QStringLiteral(" "), s->attributes());
        break;
    default:
        s->out.append(piece, s->attributes());
        break;
    }
}

} // namespace markdown_detail

namespace {

/// Whether the target has no scheme or one of `allowed` (lower case). Converting long Markdown asks
/// this of every link, so the usual target (printable, an ASCII scheme) is judged where it stands;
/// anything else goes through `schemeOf`.
bool hasAllowedScheme(QStringView target, std::initializer_list<QStringView> allowed)
{
    // The full check on a cleaned copy. A "//" result is neither empty nor a listed scheme, so it
    // is refused.
    auto slow = [&] {
        const QString scheme = markdown_detail::schemeOf(target.toString());
        return scheme.isEmpty() || std::find(allowed.begin(), allowed.end(), QStringView(scheme)) != allowed.end();
    };
    if (std::any_of(target.begin(), target.end(), [](QChar c) { return c.unicode() <= 0x20; })) {
        return slow();
    }
    if (target.startsWith(u"//") || target.startsWith(u"\\\\") || target.startsWith(u"/\\")
        || target.startsWith(u"\\/")) {
        return false;
    }
    const qsizetype colon = target.indexOf(u':');
    // No colon, or nothing before it, means no scheme, which agrees with `schemeOf`.
    if (colon <= 0) {
        return true;
    }
    const QStringView head = target.first(colon);
    // "docs/a:b" meets the slash before its colon and so is relative. A non-ASCII character goes
    // the slow way, since the comparison below lowers only A to Z.
    for (QChar c : head) {
        if (c == u'/' || c == u'?' || c == u'#') {
            return true;
        }
        if (c.unicode() >= 0x80) {
            return slow();
        }
    }
    // The size test must come first: `std::equal` is given no end for `scheme` and would read past
    // a shorter one. "HTTPS" matches "https" because 'H' is 72 and 72 + 32 is 'h'.
    return std::any_of(allowed.begin(), allowed.end(), [&](QStringView scheme) {
        return scheme.size() == head.size()
            && std::equal(head.begin(), head.end(), scheme.begin(), [](QChar a, QChar b) {
                   const char16_t lowered = a.unicode() >= u'A' && a.unicode() <= u'Z' ? a.unicode() + 32 : a.unicode();
                   return lowered == b.unicode();
               });
    });
}

} // namespace

bool isSafeLinkTarget(QStringView target)
{
    return hasAllowedScheme(target, { u"http", u"https", u"mailto" });
}

bool isSafeImageSource(QStringView source)
{
    return hasAllowedScheme(source, { u"http", u"https" });
}

AttributedText renderMarkdown(const QString& markdown, const MarkdownStyle& style)
{
    using namespace markdown_detail;
    RenderState state;
    state.style = &style;
    // On a failed parse the output gathered so far is dropped and the source is shown as written,
    // without attributes.
    if (!state.walk(markdown)) {
        return AttributedText(markdown);
    }
    // Code blocks end with their own line break; the text itself does not end with one.
    AttributedText result = std::move(state.out);
    int end = result.length();
    // "x" and a line break have length 2, and `end` stops at 1. Output of nothing but line breaks
    // ends at 0 and gives an empty result.
    while (end > 0 && result.text().at(end - 1) == u'\n') {
        --end;
    }
    return result.mid(0, end);
}

} // namespace corvane
