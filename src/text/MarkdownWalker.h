#pragma once

#include <QString>
#include <QStringView>

#include <md4c.h>

namespace corvane {

/// The character an entity names as md4c reports it ("&amp;", "&#233;", "&#x1F600;"); U+FFFD for
/// a number that names no character (outside Unicode, a surrogate, or 0). A named entity the
/// program does not know stays as written.
QString decodeMarkdownEntity(const QString& entity);

/// The text of an md4c attribute (a link's target, an image's source, a fence's info string) with
/// its entities decoded and a NUL as U+FFFD.
QString markdownAttributeText(const MD_ATTRIBUTE& attribute);

/// The program's one walk over md4c: parses GitHub-flavoured Markdown (raw HTML is text) and hands
/// each block, span and text to the overrides in document order. Texts arrive as UTF-16 with
/// entities already decoded (still reported as MD_TEXT_ENTITY) and a NUL as U+FFFD (reported as
/// MD_TEXT_NULLCHAR), so every reader of Markdown shows the same characters.
class MarkdownWalker
{
public:
    virtual ~MarkdownWalker() = default;

    /// False only when md4c gives up (it fails only when out of memory); the overrides may have
    /// seen part of the text by then.
    bool walk(QStringView markdown);

protected:
    virtual void enterBlock(MD_BLOCKTYPE type, void* detail);
    virtual void leaveBlock(MD_BLOCKTYPE type, void* detail);
    virtual void enterSpan(MD_SPANTYPE type, void* detail);
    virtual void leaveSpan(MD_SPANTYPE type, void* detail);
    virtual void text(MD_TEXTTYPE type, const QString& text) = 0;

private:
    static int onEnterBlock(MD_BLOCKTYPE type, void* detail, void* walker);
    static int onLeaveBlock(MD_BLOCKTYPE type, void* detail, void* walker);
    static int onEnterSpan(MD_SPANTYPE type, void* detail, void* walker);
    static int onLeaveSpan(MD_SPANTYPE type, void* detail, void* walker);
    static int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* walker);
};

} // namespace corvane
