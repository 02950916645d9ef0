#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace corvane {

class TextRecognizer;

/// A section of a PDF's section tree. Sections are shared: the open-section stack and the tree
/// hold the same objects, so text appended through the stack lands in the tree.
struct PdfDocumentSection
{
    QString title;
    int level = 0;
    QString content;
    /// 1-based; 0 for the document's root.
    int pageNumber = 0;
    int sequenceNumber = 0;
    QList<std::shared_ptr<PdfDocumentSection>> subsections;
};

using PdfSectionPtr = std::shared_ptr<PdfDocumentSection>;

/// Builds a section tree from recognised paragraphs, numbering sections in the order they are made.
/// One per document pass.
class PdfSectionTree
{
public:
    /// Files the paragraph under the open sections: a short line without a final "." that is
    /// numbered ("2.1 Design"), all capitals or ends with ":" opens a heading of level 1 to 3 (by
    /// its numbering); anything else is text of the innermost open section ("Introduction" when
    /// none is open yet).
    void processOCRParagraph(const QString& paragraph, int pageIndex, QList<PdfSectionPtr>& sectionStack);

    /// Places `section` at the top for level 1 and below; otherwise walks down the last sections
    /// and places it under the first one of a lower level, or beside the last one where the walk
    /// ends. Returns the section placed.
    static PdfSectionPtr addSectionToHierarchy(PdfSectionPtr section, QList<PdfSectionPtr>& currentSections);

    int sequenceCounter() const { return m_sequenceCounter; }

private:
    PdfSectionPtr makeSection(QString title, int level, QString content, int pageNumber);

    int m_sequenceCounter = 0;
};

/// The whole document's text, pages run together without separators; a page without text is read
/// by `recognizer` (none: the page adds nothing). A recognition that fails outright abandons the
/// document and gives the empty text; an unreadable file gives the empty text too.
QString processPDFDocOLD(const QString& path, TextRecognizer* recognizer, int dotsPerInch = 300);

} // namespace corvane
