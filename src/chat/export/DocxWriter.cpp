/*
 * Converts Markdown into the bytes of a Word document. BodyBuilder receives the parser's events in
 * document order, appends WordprocessingML to body and collects link targets in links.
 * markdownDocx then adds the page settings to body, writes one relationship for each link and
 * builds the remaining parts, which zipParts packs into an archive. The body and the relationships
 * meet only through the link ids, so both must number the links alike, from 1. Text from the
 * Markdown and the title and author pass through xmlEscaped on their way into the XML.
 */
#include "chat/export/DocxWriter.h"

#include "chat/export/Exporter.h"
#include "text/MarkdownRenderer.h"
#include "text/MarkdownWalker.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <zip.h>

namespace corvane::chat {

namespace {

const QString monospace = QStringLiteral("Courier New");

// Works on UTF-16 units; both halves of a surrogate pair lie above 0x20 and pass unchanged. The
// quote is escaped because the result also goes into an attribute, the Target of a link's
// relationship.
QString xmlEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            // XML 1.0 has no place for other control characters.
            if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') {
                out += c;
            }
        }
    }
    return out;
}

/// Builds document.xml's body from md4c's events.
class BodyBuilder : public MarkdownWalker
{
public:
    // Finished XML only: the paragraph in progress lives in m_paragraph until closeParagraph moves
    // it here, so whatever is appended directly lands ahead of a paragraph that is still open.
    QString body;
    // Link targets in order of appearance; the entry at index 0 is relationship rIdLink1. A target
    // used twice is listed twice.
    QStringList links;

protected:
    void enterBlock(MD_BLOCKTYPE type, void* detail) override { enter(type, detail); }
    void leaveBlock(MD_BLOCKTYPE type, void*) override { leave(type); }
    // Entering and leaving share one method, so the steps up and down of a counter stay paired.
    void enterSpan(MD_SPANTYPE type, void* detail) override { span(type, detail, true); }
    void leaveSpan(MD_SPANTYPE type, void* detail) override { span(type, detail, false); }
    void text(MD_TEXTTYPE type, const QString& text) override { addText(type, text); }

private:
    // One open list. For an ordered list next begins at the list's own start number, so a list
    // starting at 3 counts 3, 4, 5.
    struct ListLevel
    {
        bool ordered = false;
        unsigned next = 1;
    };

    void enter(MD_BLOCKTYPE type, void* detail)
    {
        switch (type) {
        case MD_BLOCK_H:
            // Set before openParagraph, which reads the style only at the moment it opens a
            // paragraph. Level 2 gives "Heading2", an id that stylesXml defines.
            m_style = QStringLiteral("Heading") + QString::number(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
            openParagraph();
            break;
        case MD_BLOCK_P:
            openParagraph();
            break;
        case MD_BLOCK_CODE:
            m_inCodeBlock = true;
            openParagraph();
            break;
        case MD_BLOCK_QUOTE:
            // Writes nothing itself; the depth takes effect as indentation of the paragraphs
            // opened inside the quote.
            ++m_quoteDepth;
            break;
        case MD_BLOCK_UL:
            m_lists.append(ListLevel { false, 1 });
            break;
        case MD_BLOCK_OL:
            m_lists.append(ListLevel { true, static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start });
            break;
        case MD_BLOCK_LI:
            // In a tight list md4c sends no paragraph blocks, so the text of the parent item can
            // still be open when a nested item begins. Without this the nested text would run on
            // in the parent's paragraph.
            closeParagraph();
            if (!m_lists.isEmpty()) {
                ListLevel& level = m_lists.last();
                // The mark waits for the item's first paragraph to open, as the item itself has no
                // element of its own in the output.
                m_pendingMark
                    = level.ordered ? QString::number(level.next++) + QStringLiteral(". ") : QStringLiteral("\u2022 ");
            }
            break;
        case MD_BLOCK_HR:
            body += QStringLiteral("<w:p><w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" "
                                   "w:color=\"auto\"/></w:pBdr></w:pPr></w:p>");
            break;
        case MD_BLOCK_TABLE:
            // Table markup goes straight to body, so text still held in m_paragraph would
            // otherwise end up inside the table's XML.
            closeParagraph();
            body += QStringLiteral("<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" "
                                   "w:type=\"auto\"/><w:tblBorders>");
            // The borders are spelled out here because the TableGrid style in stylesXml carries
            // only a name.
            for (const char* edge : { "top", "left", "bottom", "right", "insideH", "insideV" }) {
                body += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>")
                            .arg(QLatin1String(edge));
            }
            body += QStringLiteral("</w:tblBorders></w:tblPr>");
            break;
        case MD_BLOCK_TR:
            body += QStringLiteral("<w:tr>");
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            // run reads this flag to make header text bold, without touching the counter that
            // belongs to strong spans.
            m_inHeaderCell = type == MD_BLOCK_TH;
            body += QStringLiteral("<w:tc>");
            openParagraph();
            break;
        default:
            break;
        }
    }

    void leave(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_H:
        case MD_BLOCK_P:
            closeParagraph();
            // Cleared only after the paragraph is closed; left set, it would turn the next
            // paragraph into a heading too.
            m_style.clear();
            break;
        case MD_BLOCK_CODE:
            closeParagraph();
            m_inCodeBlock = false;
            break;
        case MD_BLOCK_QUOTE:
            closeParagraph();
            --m_quoteDepth;
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            closeParagraph();
            if (!m_lists.isEmpty()) {
                m_lists.removeLast();
            }
            break;
        case MD_BLOCK_LI:
            closeParagraph();
            // An item without any text never used its mark, and without this the next paragraph
            // after it would show the mark.
            m_pendingMark.clear();
            break;
        case MD_BLOCK_TABLE:
            // The empty paragraph keeps this table apart from one that follows directly, which
            // Word would otherwise join to it.
            body += QStringLiteral("</w:tbl><w:p/>");
            break;
        case MD_BLOCK_TR:
            body += QStringLiteral("</w:tr>");
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            // A cell needs a paragraph even when empty.
            openParagraph();
            closeParagraph();
            body += QStringLiteral("</w:tc>");
            m_inHeaderCell = false;
            break;
        default:
            break;
        }
    }

    void span(MD_SPANTYPE type, void* detail, bool entering)
    {
        // Counters instead of flags let spans of one kind nest: emphasis within emphasis goes 1,
        // 2, 1, 0, so the text after the inner span stays italic.
        const int step = entering ? 1 : -1;
        switch (type) {
        case MD_SPAN_EM:
            m_italic += step;
            break;
        case MD_SPAN_STRONG:
            m_bold += step;
            break;
        case MD_SPAN_CODE:
            m_code += step;
            break;
        case MD_SPAN_DEL:
            m_strike += step;
            break;
        case MD_SPAN_A:
            if (entering) {
                const auto* a = static_cast<MD_SPAN_A_DETAIL*>(detail);
                const QString target = markdownAttributeText(a->href);
                // openParagraph assigns m_paragraph afresh, so the hyperlink tag must be appended
                // after it or it would be lost.
                openParagraph();
                // A target that is turned down gets neither an entry nor a tag. Its text still
                // arrives as ordinary runs, and m_inLink stays false, so leaving the span writes
                // no closing tag.
                if (isSafeLinkTarget(target)) {
                    links.append(target);
                    // The size is read after the append, so the first link gets 1, the same number
                    // as i + 1 in markdownDocx.
                    m_paragraph += QStringLiteral("<w:hyperlink r:id=\"rIdLink%1\">").arg(links.size());
                    m_inLink = true;
                }
            } else if (m_inLink) {
                m_paragraph += QStringLiteral("</w:hyperlink>");
                m_inLink = false;
            }
            break;
        default:
            break;
        }
    }

    void addText(MD_TEXTTYPE type, const QString& text)
    {
        switch (type) {
        case MD_TEXT_BR:
            openParagraph();
            m_paragraph += QStringLiteral("<w:r><w:br/></w:r>");
            return;
        case MD_TEXT_SOFTBR:
            // A line end in the source separates words, so it becomes a space; dropping it would
            // join the words on either side.
            run(QStringLiteral(" "));
            return;
        // XML can't represent U+0000, not even as a character reference.
        case MD_TEXT_NULLCHAR:
            return;
        case MD_TEXT_CODE:
            if (m_inCodeBlock) {
                // Lines of a code block become line breaks of its paragraph.
                const QStringList lines = text.split(u'\n');
                // "a", an empty line and "b" split into three entries and give a run, two breaks
                // and a run; the empty entry adds its break but no run.
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    if (i > 0) {
                        m_paragraph += QStringLiteral("<w:r><w:br/></w:r>");
                    }
                    if (!lines[i].isEmpty()) {
                        run(lines[i]);
                    }
                }
                return;
            }
            run(text);
            return;
        default:
            run(text);
        }
    }

    void openParagraph()
    {
        // Makes the method free to call wherever a paragraph is needed: an open one is left as it
        // is. Style, indentation and mark are therefore taken from the state at the first call,
        // and later changes to them don't affect that paragraph.
        if (m_open) {
            return;
        }
        m_open = true;
        QString properties;
        // WordprocessingML prescribes the order of these elements: the style comes before the
        // indentation, and the properties come before any run.
        if (!m_style.isEmpty()) {
            properties += QStringLiteral("<w:pStyle w:val=\"%1\"/>").arg(m_style);
        }
        // The unit is a twentieth of a point. An item in a list nested in another list, all within
        // one quote, has 360 * (2 + 1) = 1080, which is 54 points.
        const int indent = 360 * (qsizetype(m_lists.size()) + m_quoteDepth);
        if (indent > 0) {
            properties += QStringLiteral("<w:ind w:left=\"%1\"/>").arg(indent);
        }
        m_paragraph = QStringLiteral("<w:p>");
        if (!properties.isEmpty()) {
            m_paragraph += QStringLiteral("<w:pPr>") + properties + QStringLiteral("</w:pPr>");
        }
        if (!m_pendingMark.isEmpty()) {
            // Taking the mark also empties it, so a second paragraph of the same item is indented
            // like the first but has no bullet or number.
            const QString mark = std::exchange(m_pendingMark, QString());
            m_paragraph += QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + xmlEscaped(mark)
                + QStringLiteral("</w:t></w:r>");
        }
    }

    void closeParagraph()
    {
        if (!m_open) {
            return;
        }
        // A hyperlink can't extend past its paragraph's end tag. Resetting the flag keeps the
        // later end of the link span from writing a second closing tag.
        if (m_inLink) {
            m_paragraph += QStringLiteral("</w:hyperlink>");
            m_inLink = false;
        }
        body += m_paragraph + QStringLiteral("</w:p>");
        m_paragraph.clear();
        m_open = false;
    }

    void run(const QString& text)
    {
        openParagraph();
        // Each call writes one complete run, with its look taken from the span and block state of
        // that moment, so a change of formatting takes effect from the next piece of text. The
        // properties are appended in the order the format prescribes: style, fonts, bold, italic,
        // strike.
        QString properties;
        if (m_inLink) {
            properties += QStringLiteral("<w:rStyle w:val=\"Hyperlink\"/>");
        }
        if (m_code > 0 || m_inCodeBlock) {
            properties += QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(monospace);
        }
        if (m_bold > 0 || m_inHeaderCell) {
            properties += QStringLiteral("<w:b/>");
        }
        if (m_italic > 0) {
            properties += QStringLiteral("<w:i/>");
        }
        if (m_strike > 0) {
            properties += QStringLiteral("<w:strike/>");
        }
        m_paragraph += QStringLiteral("<w:r>");
        if (!properties.isEmpty()) {
            m_paragraph += QStringLiteral("<w:rPr>") + properties + QStringLiteral("</w:rPr>");
        }
        // Without xml:space="preserve" a word processor may drop spaces at the edges of a run,
        // among them the single space written for a soft line break.
        m_paragraph
            += QStringLiteral("<w:t xml:space=\"preserve\">") + xmlEscaped(text) + QStringLiteral("</w:t></w:r>");
    }

    // The open paragraph's XML without its end tag; empty while m_open is false.
    QString m_paragraph;
    bool m_open = false;
    QString m_style;
    // The bullet or number of the current item until a paragraph takes it.
    QString m_pendingMark;
    // The lists around the current position, innermost last; the count also sets the indentation.
    QList<ListLevel> m_lists;
    int m_quoteDepth = 0;
    int m_bold = 0;
    int m_italic = 0;
    int m_code = 0;
    int m_strike = 0;
    // True only between a written hyperlink start tag and its end tag, which implies that a
    // paragraph is open.
    bool m_inLink = false;
    bool m_inCodeBlock = false;
    bool m_inHeaderCell = false;
};

QString stylesXml()
{
    QString headings;
    // Sizes are in half points, so 40 is 20 points. Levels 5 and 6 have the 22 of the body text
    // and stand out by bold and spacing alone.
    const int sizes[] = { 40, 32, 28, 24, 22, 22 };
    for (int level = 1; level <= 6; ++level) {
        // Covers the six heading levels of Markdown, so the ids BodyBuilder writes have a style.
        // Outline levels count from 0, hence level - 1: Heading1 gets 0.
        headings
            += QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Heading%1\"><w:name w:val=\"heading %1\"/>"
                              "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/>"
                              "<w:pPr><w:keepNext/><w:spacing w:before=\"240\" w:after=\"120\"/>"
                              "<w:outlineLvl w:val=\"%2\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"%3\"/></w:rPr>"
                              "</w:style>")
                   .arg(level)
                   .arg(level - 1)
                   .arg(sizes[level - 1]);
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
               "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"
               "<w:sz w:val=\"22\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
               "<w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
               "<w:qFormat/></w:style>")
        + headings
        + QStringLiteral("<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name w:val=\"Hyperlink\"/>"
                         "<w:rPr><w:color w:val=\"0563C1\"/><w:u w:val=\"single\"/></w:rPr></w:style>"
                         "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/></w:style>"
                         "</w:styles>");
}

/// An archive written to a temporary file and read back whole.
Result<QByteArray> zipParts(const QList<std::pair<QString, QByteArray>>& parts)
{
    const AppError failed(
        exportErrorDomain, int(ExportError::RenderFailed), QStringLiteral("The Word document could not be assembled."));
    // The directory and its content are deleted when this object goes out of scope, so the archive
    // has to be read into memory before returning.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return failed;
    }
    const QString path = scratch.filePath(QStringLiteral("document.docx"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        return failed;
    }
    for (const auto& [name, data] : parts) {
        // The data stays alive in `parts` until the archive is closed.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // libzip takes over the source only when zip_file_add succeeds; after a failure it is
            // still ours to free.
            if (source) {
                zip_source_free(source);
            }
            zip_discard(archive);
            return failed;
        }
    }
    // The archive is written out only here, so the file can't be read earlier. When closing fails
    // the handle remains valid and has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return failed;
    }
    return file.readAll();
}

} // namespace

Result<QByteArray> markdownDocx(const QString& markdown, const DocxOptions& options)
{
    BodyBuilder builder;
    // The walk must be complete before the parts are put together, since it fills both body and
    // links.
    if (!builder.walk(markdown)) {
        return AppError(
            exportErrorDomain, int(ExportError::RenderFailed), QStringLiteral("The text could not be read."));
    }

    // The arg calls apply to the last literal alone, not to the joined string, so a "%1" in the
    // user's text is not mistaken for a placeholder. The section properties must be the last
    // element of the body.
    const QString document
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>")
        + builder.body
        + QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"/><w:pgMar w:top=\"%3\" w:right=\"%4\" "
                         "w:bottom=\"%5\" w:left=\"%6\" w:header=\"%7\" w:footer=\"%8\" w:gutter=\"0\"/></w:sectPr>"
                         "</w:body></w:document>")
              .arg(options.pageWidth)
              .arg(options.pageHeight)
              .arg(options.marginTop)
              .arg(options.marginRight)
              .arg(options.marginBottom)
              .arg(options.marginLeft)
              .arg(options.headerDistance)
              .arg(options.footerDistance);
    QString relationships = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>");
    for (qsizetype i = 0; i < builder.links.size(); ++i) {
        // The target is inserted by the last arg call, so a sequence such as "%20" in it is not
        // replaced in turn.
        relationships += QStringLiteral("<Relationship Id=\"rIdLink%1\" "
                                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                        "hyperlink\" Target=\"%2\" TargetMode=\"External\"/>")
                             .arg(i + 1)
                             .arg(xmlEscaped(builder.links.at(i)));
    }
    relationships += QStringLiteral("</Relationships>");
    // The two-argument arg fills both places in one pass; with chained calls a "%2" in the title
    // would be replaced by the author.
    const QString core
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                         "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                         "<dc:title>%1</dc:title><dc:creator>%2</dc:creator></cp:coreProperties>")
              .arg(xmlEscaped(options.title), xmlEscaped(options.author));
    // The paths have to agree across the parts: the Override entries and the relationship targets
    // name the same entries as this list. The targets in document.xml.rels are relative to word/,
    // so "styles.xml" there means word/styles.xml.
    const QList<std::pair<QString, QByteArray>> parts {
        { QStringLiteral("[Content_Types].xml"),
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                              "<Default Extension=\"rels\" "
                              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                              "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                              "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                              "<Override PartName=\"/docProps/core.xml\" "
                              "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                              "</Types>") },
        { QStringLiteral("_rels/.rels"),
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                              "relationships/officeDocument\" Target=\"word/document.xml\"/>"
                              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                              "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                              "</Relationships>") },
        { QStringLiteral("word/document.xml"), document.toUtf8() },
        { QStringLiteral("word/styles.xml"), stylesXml().toUtf8() },
        { QStringLiteral("word/_rels/document.xml.rels"), relationships.toUtf8() },
        { QStringLiteral("docProps/core.xml"), core.toUtf8() },
    };
    return zipParts(parts);
}

} // namespace corvane::chat
