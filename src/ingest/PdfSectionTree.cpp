/*
 * Grows a tree of sections in two ways. processOCRParagraph judges a paragraph to be heading or
 * text and files it through a stack of open sections that the caller keeps between calls; the
 * stack's first entry is never removed, so it stays the root of what is built.
 * addSectionToHierarchy needs no stack and finds the place by walking down the last sections.
 */
#include "ingest/PdfSectionTree.h"

#include "foundation/DebugLog.h"

#include <QRegularExpression>

namespace corvane {

PdfSectionPtr PdfSectionTree::makeSection(QString title, int level, QString content, int pageNumber)
{
    auto section = std::make_shared<PdfDocumentSection>();
    section->title = std::move(title);
    section->level = level;
    section->content = std::move(content);
    section->pageNumber = pageNumber;
    section->sequenceNumber = m_sequenceCounter++;
    return section;
}

void PdfSectionTree::processOCRParagraph(const QString& paragraph, int pageIndex, QList<PdfSectionPtr>& sectionStack)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+(\\.\\d+)*\\s+"));
    static const QRegularExpression thirdLevel(QStringLiteral("^\\s*\\d+\\.\\d+\\.\\d+"));
    static const QRegularExpression secondLevel(QStringLiteral("^\\s*\\d+\\.\\d+"));
    const QString text = paragraph.trimmed();
    const qsizetype words = text.split(u' ', Qt::SkipEmptyParts).size();
    const bool heading = words <= 9 && !text.endsWith(u'.')
        && (numbered.match(text).hasMatch() || text == text.toUpper() || text.endsWith(u':'));
    if (!heading) {
        if (sectionStack.isEmpty()) {
            sectionStack.append(
                makeSection(QStringLiteral("Introduction"), 0, text + QStringLiteral("\n\n"), pageIndex + 1));
        } else {
            sectionStack.last()->content += text + QStringLiteral("\n\n");
        }
        return;
    }
    // The longest pattern is tried first, since "2.1.3 Scope" matches both. Headings known by
    // capitals or ":" alone have no such number and get level 1.
    const int level = thirdLevel.match(text).hasMatch() ? 3 : secondLevel.match(text).hasMatch() ? 2 : 1;
    QString title = text;
    title.replace(u'\n', u' ');
    PdfSectionPtr section = makeSection(std::move(title), level, QString(), pageIndex + 1);
    // Closes the sections that cannot hold the new one: with levels 0, 1 and 2 open, a level 2
    // heading removes the last and goes under the level 1 section.
    while (sectionStack.size() > 1 && sectionStack.last()->level >= level) {
        sectionStack.removeLast();
    }
    if (sectionStack.isEmpty()) {
        sectionStack.append(makeSection(QStringLiteral("Document"), 0, QString(), 0));
    }
    sectionStack.last()->subsections.append(section);
    sectionStack.append(section);
}

PdfSectionPtr PdfSectionTree::addSectionToHierarchy(PdfSectionPtr section, QList<PdfSectionPtr>& currentSections)
{
    print("Adding section to hierarchy: ", LoggedText(section->title), " level: ", section->level);
    if (currentSections.isEmpty() || section->level <= 1) {
        currentSections.append(section);
        print("Added as top level section");
        return section;
    }
    // A pointer, so that the final append lands in the tree and not in a copy. With one level 3
    // section at the top, a level 2 section finds no lower level and is placed beside it.
    QList<PdfSectionPtr>* list = &currentSections;
    while (!list->isEmpty()) {
        const PdfSectionPtr& last = list->last();
        if (last->level < section->level) {
            last->subsections.append(section);
            return section;
        }
        if (last->subsections.isEmpty()) {
            break;
        }
        list = &last->subsections;
    }
    list->append(section);
    return section;
}

} // namespace corvane
