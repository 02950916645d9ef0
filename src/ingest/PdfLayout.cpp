/*
 * Turns the text runs of PDF pages into Markdown in two steps. A page's runs first become blocks,
 * one per line, each with a font, a size and a style read from the font's name. The document step
 * then needs the blocks of all pages at once, because headings are judged against the body size,
 * which is the size most blocks share. Headings open sections, other blocks add to the section
 * open at that point, and the sections are finally written out in order. Nothing is kept between
 * calls.
 */
#include "ingest/PdfLayout.h"

#include <QMap>
#include <QRegularExpression>

#include <cmath>

namespace corvane {

namespace {

// Reduces a font name to what its styles share: "ABCDEF+Helvetica-Bold" gives "helvetica" and
// "Times New Roman,Italic" gives "timesnewroman". Style is compared apart from this, through the
// bold and italic flags.
QString fontFamily(const QString& fontName)
{
    // Embedded subsets carry a six-letter tag ("ABCDEF+Helvetica-Bold"); the style follows a "-" or ",".
    QString family = fontName.section(u'+', -1);
    family = family.section(u'-', 0, 0).section(u',', 0, 0);
    return family.remove(u' ').toLower();
}

bool equivalentFonts(const PdfTextBlock& a, const PdfTextBlock& b)
{
    return a.isBold == b.isBold && a.isItalic == b.isItalic && std::abs(a.fontSize - b.fontSize) <= 1.25
        && fontFamily(a.fontName) == fontFamily(b.fontName);
}

QString trimLineEnds(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u'\n' || text[start] == u'\r')) {
        ++start;
    }
    while (end > start && (text[end - 1] == u'\n' || text[end - 1] == u'\r')) {
        --end;
    }
    return text.mid(start, end - start);
}

} // namespace

// The style comes from the font's name alone, so the same name gives the same flags whether a page
// is read here or decoded from a helper's reply, which carries no flags.
PdfTextBlock makeTextBlock(const QString& text, const QString& fontName, double fontSize)
{
    PdfTextBlock block;
    block.text = text;
    block.fontName = fontName.isEmpty() ? QStringLiteral("Unknown") : fontName;
    block.fontSize = fontSize;
    const QString lower = block.fontName.toLower();
    block.isBold = lower.contains(u"bold") || lower.contains(u"black") || lower.contains(u"heavy");
    block.isItalic = lower.contains(u"italic") || lower.contains(u"oblique");
    return block;
}

QList<PdfTextBlock> buildTextBlocks(const QList<PdfTextRun>& runs)
{
    QList<PdfTextBlock> blocks;
    QString pending;
    // The font of the block being gathered. It is the font the block began with, not that of the
    // latest run, so sizes cannot drift: after 10 points a run of 11 joins, but one of 12 is
    // compared with 10 and splits.
    std::optional<PdfTextBlock> attributes;
    const auto flush = [&] {
        if (pending.isEmpty() || !attributes) {
            return;
        }
        for (const QString& line : pending.split(u'\n')) {
            if (!line.trimmed().isEmpty()) {
                blocks.append(makeTextBlock(line, attributes->fontName, attributes->fontSize));
            }
        }
        pending.clear();
    };
    for (const PdfTextRun& run : runs) {
        if (run.text.isEmpty()) {
            continue;
        }
        const PdfTextBlock runFont = makeTextBlock(QString(), run.fontName, run.fontSize);
        // Keeps superscripts and the like in their line: "H" at 12 points, "2" at 7 and "O is" at
        // 12 end up as one block "H2O is" at 12. A run holding a paragraph break is no fragment,
        // however short.
        const bool fragment = run.text.trimmed().size() <= 3 && !run.text.contains(u"\n\n");
        if (attributes && !equivalentFonts(*attributes, runFont) && !fragment) {
            flush();
            attributes = runFont;
        } else if (!attributes) {
            attributes = runFont;
        }
        const QStringList parts = run.text.split(QStringLiteral("\n\n"));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Line ends inside a part still separate lines; only the ends of the part are trimmed.
            const QString part = trimLineEnds(parts[i]);
            if (!pending.isEmpty() && !part.isEmpty() && i > 0) {
                pending += u'\n';
            }
            pending += part;
            if (i + 1 < parts.size()) {
                // Trimming took the run's single closing line end away; it is put back so that the
                // next run starts a new line, which the flush then splits off. After a closing
                // "\n\n" the flush has already happened.
                flush();
            } else if (run.text.endsWith(u'\n') && !run.text.endsWith(QStringLiteral("\n\n"))) {
                pending += u'\n';
            }
        }
    }
    flush();
    return blocks;
}

double mostFrequentFontSize(const QList<double>& sizes)
{
    QMap<double, int> counts;
    for (double size : sizes) {
        ++counts[size];
    }
    double best = 0;
    int bestCount = 0;
    // QMap walks sizes in ascending order; a strict ">" keeps the smallest of tied sizes.
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

bool containsCJK(const QString& text)
{
    // Code points rather than UTF-16 units are compared, since the range from 0x20000 lies in
    // surrogate pairs.
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF)
            || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3040 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF)
            || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) {
            return true;
        }
    }
    return false;
}

HeadingDecision classifyHeading(const PdfTextBlock& block, double bodyFontSize)
{
    const QString text = block.text.trimmed();
    // Longer text is body text whatever its font.
    if (text.size() >= 51) {
        return {};
    }
    const qsizetype words = text.split(u' ', Qt::SkipEmptyParts).size();
    const bool shortEnough = words < 15;
    const bool larger = block.fontSize > 1.2 * bodyFontSize;
    static const QRegularExpression numbered(QStringLiteral("^\\d+(\\.\\d+)*\\s+"));
    const bool numberedHeading = numbered.match(text).hasMatch() && shortEnough;
    const bool cjk = containsCJK(text);
    bool allCaps = false;
    // Text without a letter equals its own upper case, so a letter must be found before digits or
    // signs can count as capitals.
    for (const QChar c : text) {
        if (c.isLetter()) {
            allCaps = text == text.toUpper() && text.size() >= 4;
            break;
        }
    }
    // With a body of 10 points, a short bold line at 10 scores 2 + 1 and passes, a short plain
    // line at 10 scores 1 and fails, and the same line in capitals gets 2 more and passes.
    int score = (block.isBold ? 2 : 0) + (larger ? 2 : 0) + (shortEnough ? 1 : 0);
    int threshold = 3;
    if (cjk) {
        if (text.size() >= 21) {
            score -= 2;
        }
        // Text without blanks counts as one word and so passes as short; the higher bar means such
        // a line must be both bold and larger. From 21 characters on the most it can reach is 3,
        // so it is never a heading.
        threshold = 4;
    } else if (allCaps) {
        score += 2;
    }
    if (score < threshold) {
        return {};
    }
    const double m = bodyFontSize;
    int level = 4;
    if (block.fontSize >= 1.5 * m) {
        level = 1;
    } else if (block.fontSize >= 1.3 * m || allCaps) {
        level = 2;
    } else if (block.fontSize >= 1.1 * m) {
        level = 3;
    } else if (block.isBold && shortEnough) {
        level = 3;
    }
    // Numbering does not help a line to pass as a heading, but once it has passed, the depth of
    // the number overrides the level from the size: "2.1 Methods" has one dot and gets level 2.
    if (numberedHeading) {
        qsizetype end = 0;
        while (end < text.size() && (text[end].isNumber() || text[end] == u'.' || text[end] == u' ')) {
            ++end;
        }
        level = std::min(6, int(text.left(end).count(u'.')) + 1);
    }
    return { true, level };
}

QString normalizeListItems(const QString& content)
{
    // The blank required after the sign keeps "-5" and "**bold**" as they are.
    static const QRegularExpression bullets(
        QStringLiteral("^\\s*[•\\-\\*]\\s+(.+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression numbers(
        QStringLiteral("^\\s*(\\d+)[.)]\\s+(.+)$"), QRegularExpression::MultilineOption);
    QString text = content;
    text.replace(bullets, QStringLiteral("- \\1"));
    text.replace(numbers, QStringLiteral("\\1. \\2"));
    return text;
}

QString pdfPagesToMarkdown(const QList<PdfPageText>& pages)
{
    struct Section
    {
        QString title;
        int level = 0;
        QString content;
    };
    QList<double> sizes;
    for (const PdfPageText& page : pages) {
        for (const PdfTextBlock& block : page.blocks) {
            sizes.append(block.fontSize);
        }
    }
    const double body = mostFrequentFontSize(sizes);
    // Sections in the order they were opened, which is the order they are written in.
    QList<Section> sections { Section { QStringLiteral("Document"), 0, {} } };
    // Indexes into the sections, from the outermost open one to the innermost. Indexes stay valid
    // when the list grows, where pointers would not.
    QList<qsizetype> stack { 0 };
    for (const PdfPageText& page : pages) {
        if (page.blocks.isEmpty()) {
            if (page.recognizedLines.isEmpty()) {
                continue;
            }
            Section recognized { QString(), 1, {} };
            for (const QString& line : page.recognizedLines) {
                recognized.content += line + u'\n';
            }
            sections.append(recognized);
            continue;
        }
        for (const PdfTextBlock& block : page.blocks) {
            const HeadingDecision heading = classifyHeading(block, body);
            if (!heading.isHeading) {
                sections[stack.back()].content += block.text + u'\n';
                continue;
            }
            if (block.fontSize > 5 * body) {
                continue;
            }
            const QString title = QString(block.text).replace(u'\n', u' ').trimmed();
            Section& top = sections[stack.back()];
            // Joins a heading that was broken over several lines. The content is trimmed first, so
            // the line end added after each page does not stop a join across pages. The root is
            // left out, as it has no written title.
            if (stack.size() >= 2 && top.level == heading.level && top.content.trimmed().isEmpty()) {
                top.title += u' ' + title;
                continue;
            }
            // Closes sections of the same or a deeper level: with 1, 2 and 3 open, a new level 2
            // leaves only 1 open. The root is never removed, so there is always a section to take
            // text.
            while (stack.size() > 1 && sections[stack.back()].level >= heading.level) {
                stack.removeLast();
            }
            sections.append(Section { title, heading.level, {} });
            stack.append(sections.size() - 1);
        }
        sections[stack.back()].content += u'\n';
    }
    QString markdown;
    for (const Section& section : std::as_const(sections)) {
        // The root has level 0, so text before the first heading is written without a title line.
        if (section.level > 0) {
            markdown
                += QString(section.level, u'#') + u' ' + QString(section.title).replace(u'\n', u' ').trimmed() + u'\n';
        }
        if (!section.content.isEmpty()) {
            markdown += normalizeListItems(section.content) + u'\n';
        }
    }
    return markdown;
}

} // namespace corvane
