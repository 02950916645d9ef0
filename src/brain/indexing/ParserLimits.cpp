#include "brain/indexing/ParserLimits.h"

#include "ingest/ParseScheduler.h"

namespace corvane::indexing {

int defaultConcurrentTasks(const QString& parserTypeName, int cores)
{
    if (parserTypeName == u"AppleNotesParser") {
        return 1;
    }
    // Transcription runs threads of its own and holds a model in memory per file.
    if (parserTypeName == u"AudiosPDFParser") {
        return 2;
    }
    // PDFs, pictures and workbooks are the heavy reads: at least their old allowance, and every
    // core where there are more, so that a folder of them keeps the whole machine busy.
    if (parserTypeName == u"PDFParser") {
        return std::max(2, cores);
    }
    if (parserTypeName == u"ImageParser" || parserTypeName == u"XLSXParser") {
        return std::max(4, cores);
    }
    if (parserTypeName == u"NotionAPI") {
        return 10;
    }
    return std::max(6, cores);
}

int defaultConcurrentTasks(ParserWorkload workload)
{
    switch (workload) {
    case ParserWorkload::Heavy:
        return 2;
    case ParserWorkload::Medium:
        return 4;
    case ParserWorkload::Light:
        return 6;
    }
    return 6;
}

QString parserTypeName(FileFormat format)
{
    switch (format) {
    case FileFormat::Pdf:
        return QStringLiteral("PDFParser");
    case FileFormat::Audio:
        return QStringLiteral("AudiosPDFParser");
    case FileFormat::Image:
        return QStringLiteral("ImageParser");
    case FileFormat::Pages:
        return QStringLiteral("PagesParser");
    case FileFormat::Docx:
    case FileFormat::Doc:
        return QStringLiteral("DocXParser");
    case FileFormat::Epub:
        return QStringLiteral("EPubParser");
    case FileFormat::Pptx:
        return QStringLiteral("PPTXParser");
    case FileFormat::Xlsx:
        return QStringLiteral("XLSXParser");
    case FileFormat::Rtf:
        return QStringLiteral("RTFParser");
    case FileFormat::Markdown:
        return QStringLiteral("MarkDownParser");
    case FileFormat::Csv:
        return QStringLiteral("CSVParser");
    case FileFormat::Json:
        return QStringLiteral("JSONParser");
    case FileFormat::Email:
        return QStringLiteral("EMLParser");
    case FileFormat::PlainText:
        return QStringLiteral("TXTParser");
    case FileFormat::Html:
    case FileFormat::WebAddress:
    case FileFormat::Unsupported:
        break;
    }
    return QString();
}

void applyParserLimits(ParseScheduler& scheduler, int cores)
{
    for (int f = 0; f <= int(FileFormat::Unsupported); ++f) {
        const auto format = FileFormat(f);
        scheduler.setLimit(formatName(format), defaultConcurrentTasks(parserTypeName(format), cores));
    }
}

} // namespace corvane::indexing
