#include "ingest/OfficeDocuments.h"

#include <QBuffer>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace corvane {

namespace {

AppError officeError(QString message)
{
    return AppError(QStringLiteral("ingest"), 2, std::move(message));
}

/// Reads the next token, stopping at a document type that declares entities.
bool nextToken(QXmlStreamReader& xml, QString& refusal)
{
    xml.readNext();
    if (xml.tokenType() == QXmlStreamReader::DTD) {
        if (!xml.entityDeclarations().isEmpty() || xml.text().contains(u"<!ENTITY")) {
            refusal = QStringLiteral("The document declares entities, which the program does not expand.");
            return false;
        }
    }
    return !xml.atEnd() && !xml.hasError();
}

QString finish(const QXmlStreamReader& xml, const QString& refusal)
{
    if (!refusal.isEmpty()) {
        return refusal;
    }
    if (xml.hasError()) {
        return QStringLiteral("The XML is damaged: ") + xml.errorString();
    }
    return {};
}

/// Trailing blanks of each line and blank runs of more than one empty line dropped.
QString tidyLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        QString kept = line;
        while (!kept.isEmpty() && (kept.back() == u' ' || kept.back() == u'\t')) {
            kept.chop(1);
        }
        if (kept.isEmpty() && (lines.isEmpty() || lines.back().isEmpty())) {
            continue;
        }
        lines.append(kept);
    }
    while (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines.join(u'\n');
}

/// The column index of a cell reference ("C7" → 2); -1 when it has none.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        column = column * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
        if (column > 16384) {
            return -1;
        }
    }
    return i == 0 ? -1 : column - 1;
}

QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) {
        name.prepend(QChar(u'A' + (c - 1) % 26));
    }
    return name;
}

} // namespace

QString xmlRefusal(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QString refusal;
    while (nextToken(reader, refusal)) { }
    return finish(reader, refusal);
}

Result<QString> docxBodyText(const QByteArray& documentXml, TextCap* cap)
{
    TextCap own;
    TextCap& limit = cap ? *cap : own;
    // A block at a time, as a workbook's sheets are.
    QBuffer device;
    device.setData(documentXml);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    QString refusal;
    QString text;
    int cellDepth = 0;
    while (!limit.passedBy(text.size()) && nextToken(xml, refusal)) {
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"t" || name == u"delText") {
                if (name == u"t") {
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                }
            } else if (name == u"tab") {
                text += u'\t';
            } else if (name == u"br" || name == u"cr") {
                text += u'\n';
            } else if (name == u"tc") {
                ++cellDepth;
            }
        } else if (xml.isEndElement()) {
            if (name == u"p") {
                text += cellDepth > 0 ? u' ' : u'\n';
            } else if (name == u"tc") {
                --cellDepth;
                while (text.endsWith(u' ')) {
                    text.chop(1);
                }
                text += u'\t';
            } else if (name == u"tr") {
                if (text.endsWith(u'\t')) {
                    text.chop(1);
                }
                text += u'\n';
            }
        }
    }
    if (const QString problem = finish(xml, refusal); !problem.isEmpty()) {
        return officeError(problem);
    }
    return tidyLines(text);
}

Result<QString> docxText(ZipArchive& archive, TextCap* cap)
{
    const QString part = QStringLiteral("word/document.xml");
    if (!archive.contains(part)) {
        return officeError(QStringLiteral("The file has no document part."));
    }
    Result<QByteArray> bytes = archive.read(part);
    if (!bytes) {
        return bytes.error();
    }
    return docxBodyText(*bytes, cap);
}

Result<QString> pptxText(ZipArchive& archive, TextCap* cap)
{
    TextCap own;
    TextCap& limit = cap ? *cap : own;
    static const QRegularExpression slideName(QStringLiteral("^ppt/slides/slide(\\d+)\\.xml$"));
    QMap<qint64, QString> slides;
    for (const QString& name : archive.names()) {
        if (const QRegularExpressionMatch match = slideName.match(name); match.hasMatch()) {
            slides.insert(match.captured(1).toLongLong(), name);
        }
    }
    if (slides.isEmpty()) {
        return officeError(QStringLiteral("The presentation has no slides."));
    }
    QStringList texts;
    qsizetype told = 0;
    for (const QString& name : std::as_const(slides)) {
        if (limit.passedBy(told)) {
            break;
        }
        Result<QByteArray> bytes = archive.read(name);
        if (!bytes) {
            return bytes.error();
        }
        QXmlStreamReader xml(*bytes);
        QString refusal;
        QString slide;
        while (nextToken(xml, refusal)) {
            if (xml.isStartElement() && xml.name() == u"t") {
                slide += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isStartElement() && xml.name() == u"br") {
                slide += u'\n';
            } else if (xml.isEndElement() && xml.name() == u"p") {
                slide += u'\n';
            }
        }
        if (const QString problem = finish(xml, refusal); !problem.isEmpty()) {
            return officeError(problem);
        }
        const QString tidy = tidyLines(slide);
        if (!tidy.isEmpty()) {
            told += tidy.size() + 2;
            texts.append(tidy);
        }
    }
    return texts.join(QStringLiteral("\n\n"));
}

Result<QString> xlsxText(ZipArchive& archive, TextCap* cap)
{
    TextCap own;
    TextCap& limit = cap ? *cap : own;
    // Shared strings: optional; a workbook of numbers alone has none.
    QStringList shared;
    if (archive.contains(QStringLiteral("xl/sharedStrings.xml"))) {
        Result<QByteArray> bytes = archive.read(QStringLiteral("xl/sharedStrings.xml"));
        if (!bytes) {
            return bytes.error();
        }
        // Read through a device, a block at a time: handed the bytes whole, the reader would hold
        // all their text at twice their size before the first token.
        QBuffer device(&*bytes);
        device.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&device);
        QString refusal;
        QString item;
        int phonetic = 0;
        while (nextToken(xml, refusal)) {
            if (xml.isStartElement() && xml.name() == u"si") {
                item.clear();
            } else if (xml.isStartElement() && xml.name() == u"rPh") {
                ++phonetic;
            } else if (xml.isEndElement() && xml.name() == u"rPh") {
                --phonetic;
            } else if (xml.isStartElement() && xml.name() == u"t" && phonetic == 0) {
                item += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isEndElement() && xml.name() == u"si") {
                shared.append(item);
            }
        }
        if (const QString problem = finish(xml, refusal); !problem.isEmpty()) {
            return officeError(problem);
        }
    }
    // Sheets in the workbook's order, through the workbook's relationships.
    QMap<QString, QString> targets;
    if (archive.contains(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        Result<QByteArray> bytes = archive.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (!bytes) {
            return bytes.error();
        }
        QXmlStreamReader xml(*bytes);
        QString refusal;
        while (nextToken(xml, refusal)) {
            if (xml.isStartElement() && xml.name() == u"Relationship") {
                const QString target = xml.attributes().value(QStringLiteral("Target")).toString();
                const QString resolved = target.startsWith(u'/')
                    ? target.mid(1)
                    : ZipArchive::resolve(QStringLiteral("xl/workbook.xml"), target);
                targets.insert(xml.attributes().value(QStringLiteral("Id")).toString(), resolved);
            }
        }
        if (const QString problem = finish(xml, refusal); !problem.isEmpty()) {
            return officeError(problem);
        }
    }
    QStringList sheets;
    if (archive.contains(QStringLiteral("xl/workbook.xml"))) {
        Result<QByteArray> bytes = archive.read(QStringLiteral("xl/workbook.xml"));
        if (!bytes) {
            return bytes.error();
        }
        QXmlStreamReader xml(*bytes);
        QString refusal;
        while (nextToken(xml, refusal)) {
            if (xml.isStartElement() && xml.name() == u"sheet") {
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.name() == u"id" && targets.contains(attribute.value().toString())) {
                        sheets.append(targets.value(attribute.value().toString()));
                    }
                }
            }
        }
        if (const QString problem = finish(xml, refusal); !problem.isEmpty()) {
            return officeError(problem);
        }
    }
    if (sheets.isEmpty()) {
        static const QRegularExpression sheetName(QStringLiteral("^xl/worksheets/sheet(\\d+)\\.xml$"));
        QMap<qint64, QString> numbered;
        for (const QString& name : archive.names()) {
            if (const QRegularExpressionMatch match = sheetName.match(name); match.hasMatch()) {
                numbered.insert(match.captured(1).toLongLong(), name);
            }
        }
        sheets = numbered.values();
    }
    if (sheets.isEmpty()) {
        return officeError(QStringLiteral("The workbook has no sheets."));
    }
    // Written as it is made, block after block, and no further than the cap: the cells of a sheet
    // may all point to one long shared text, or lie under one long header, and unfold a small
    // file into far more text than it holds.
    QString out;
    const auto startBlock = [&out] {
        if (!out.isEmpty()) {
            out += QStringLiteral("\n\n");
        }
    };
    for (const QString& sheet : std::as_const(sheets)) {
        if (limit.passedBy(out.size())) {
            break;
        }
        Result<QByteArray> bytes = archive.read(sheet);
        if (!bytes) {
            return bytes.error();
        }
        // A block at a time, as the shared texts are.
        QBuffer device(&*bytes);
        device.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&device);
        QString refusal;
        QList<QMap<int, QString>> rows;
        QMap<int, QString> row;
        int nextColumn = 0;
        int column = 0;
        QString type;
        QString value;
        bool inCell = false;
        bool inRow = false;
        // Every kept cell's text reaches the sheet's text at least once: once they alone pass the
        // cap, the rows read so far are all the cap can hold.
        qsizetype cellText = out.size();
        while (!limit.passedBy(cellText) && nextToken(xml, refusal)) {
            const QStringView name = xml.name();
            if (xml.isStartElement()) {
                if (name == u"row") {
                    row.clear();
                    nextColumn = 0;
                    inRow = true;
                } else if (name == u"c") {
                    const int referenced = columnOf(xml.attributes().value(QStringLiteral("r")));
                    column = referenced >= 0 ? referenced : nextColumn;
                    nextColumn = column + 1;
                    type = xml.attributes().value(QStringLiteral("t")).toString();
                    value.clear();
                    inCell = true;
                } else if (inCell && (name == u"v" || name == u"t")) {
                    value += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                }
            } else if (xml.isEndElement()) {
                if (name == u"c") {
                    inCell = false;
                    QString text = value;
                    if (type == u"s") {
                        bool ok = false;
                        const int index = value.trimmed().toInt(&ok);
                        text = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
                    } else if (type == u"b") {
                        text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    }
                    // Trimming a text with nothing to trim shares it: a shared text is held once.
                    QString kept = text.trimmed();
                    if (!kept.isEmpty()) {
                        cellText += kept.size() + 1;
                        row.insert(column, std::move(kept));
                    }
                } else if (name == u"row") {
                    inRow = false;
                    if (!row.isEmpty()) {
                        rows.append(row);
                    }
                }
            }
        }
        if (const QString problem = finish(xml, refusal); !problem.isEmpty()) {
            return officeError(problem);
        }
        // A row the cap cut short keeps the cells read of it.
        if (inRow && !row.isEmpty()) {
            rows.append(row);
        }
        if (rows.isEmpty()) {
            continue;
        }
        // The header is the first of the widest rows; rows above it are titles.
        qsizetype widest = 0;
        for (const auto& r : rows) {
            widest = std::max(widest, r.size());
        }
        qsizetype header = 0;
        while (rows[header].size() < widest) {
            ++header;
        }
        const auto full = [&limit, &out] {
            return limit.passedBy(out.size());
        };
        for (qsizetype i = 0; i < header && !full(); ++i) {
            startBlock();
            out += rows[i].values().join(u' ');
        }
        if (header == rows.size() - 1 && !full()) {
            startBlock();
            out += rows[header].values().join(u' ');
        }
        const QMap<int, QString>& titles = rows[header];
        for (qsizetype i = header + 1; i < rows.size() && !full(); ++i) {
            startBlock();
            bool first = true;
            for (auto cell = rows[i].constBegin(); cell != rows[i].constEnd() && !full(); ++cell) {
                if (!first) {
                    out += u'\n';
                }
                first = false;
                const auto title = titles.constFind(cell.key());
                out += title != titles.constEnd() ? *title : columnName(cell.key());
                out += QStringLiteral(" - ");
                out += cell.value();
            }
        }
    }
    return out;
}

} // namespace corvane
