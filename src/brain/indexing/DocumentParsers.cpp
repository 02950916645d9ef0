/*
 * Routes files, web pages and connected sources to a parser and makes sure every requested path
 * comes back with an outcome. ParserCaller picks the parser by upload type or integration, with a
 * refusing parser where none can be had, and both process() overloads run it through parseWith().
 * That helper awaits the parser and fills gaps through completeOutcomes(). The result also carries
 * the parser itself, so the caller can go on to split the texts with it.
 */
#include "brain/indexing/DocumentParsers.h"

#include "brain/IndexingSessions.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "ingest/TextFiles.h"
#include "ingest/web/HtmlPageParser.h"

#include <vector>

namespace corvane {

using namespace indexing;

namespace {
/// Stands in for a parser that is not part of this program (yet): every input is refused.
class RefusingParser : public BaseParser
{
public:
    RefusingParser(QString name, QString reason)
        : m_name(std::move(name))
        , m_reason(std::move(reason))
    { }
    QString typeName() const override { return m_name; }
    QCoro::Task<ParsedTexts> parseData(QStringList paths, std::optional<QString>) override
    {
        // Starting from an empty result makes completeOutcomes() mark each path as failed with
        // this parser's reason.
        co_return completeOutcomes({}, paths, m_reason);
    }

private:
    QString m_name;
    QString m_reason;
};

// Takes the shared pointer by value so that the coroutine frame keeps the parser alive while its
// task is suspended. The parser must not be null.
QCoro::Task<ParserResult> parseWith(std::shared_ptr<BaseParser> parser, QStringList paths, std::optional<QString> title)
{
    auto parsing = parser->parseData(paths, title);
    ParsedTexts texts = co_await std::move(parsing);
    // A path the parser left out gets this general failure text; outcomes it did give, failures
    // included, stay as they are.
    co_return ParserResult { completeOutcomes(std::move(texts), paths, QStringLiteral("Failed to parse file content.")),
        parser };
}
} // namespace

DocumentList BaseParser::split_text(const QString& text, const QString& key) const
{
    return defaultSplit(FileMetadata { key, text });
}

DocumentList BaseParser::split_text_with_metadata(const FileMetadata& metadata) const
{
    return split_text(metadata.content, metadata.path);
}

DocumentFileParser::DocumentFileParser(std::shared_ptr<ParserDispatch> parsers, ParseMode mode, FileFolders folders)
    : m_parsers(std::move(parsers))
    , m_folders(std::move(folders))
    , m_mode(mode)
{ }

QCoro::Task<ParsedTexts> DocumentFileParser::parseData(QStringList paths, std::optional<QString>)
{
    // A brain's addresses are the ones the user added to it.
    auto parsing = m_parsers->parseFiles(paths, m_mode, WebAddressOrigin::usersOwn, m_folders);
    const QList<ParsedFile> parsed = co_await std::move(parsing);
    ParsedTexts texts;
    for (const ParsedFile& file : parsed) {
        texts.insert(file.path, file.outcome);
    }
    co_return texts;
}

DocumentList DocumentFileParser::split_text(const QString& text, const QString& key) const
{
    // Uses formatSplit() where the base class uses defaultSplit(); the key takes the place of the
    // path in the metadata.
    return formatSplit(FileMetadata { key, text });
}

QCoro::Task<DocumentList> HtmlFileParser::processHTMLWithHierarchy(QStringList paths) const
{
    // Without a dispatch the cap falls back to the one in default-constructed services.
    const qint64 cap = m_parsers ? m_parsers->services().maxTextFileBytes : ParserServices {}.maxTextFileBytes;
    // Two passes: pages are read and handed to offload() first and awaited afterwards, so one
    // conversion need not finish before the next is handed over. The chunks still come out in path
    // order.
    std::vector<QCoro::Task<Result<QString>>> converting;
    QStringList converted;
    for (const QString& path : std::as_const(paths)) {
        Result<QString> html = readUtf8File(path, cap);
        if (!html) {
            print(QStringLiteral("Error reading HTML file at path "), LoggedPath(path), ": ", html.error());
            continue;
        }
        // Grows in step with converting, so equal indexes mean the same file: with a, b and c
        // where b is unreadable, index 1 is c in both.
        converted.append(path);
        // The task owns the page text by move, since html ends with this pass of the loop.
        converting.push_back(
            offload([text = std::move(*html)] { return HtmlPageParser::extractDocumentAsMarkdown(text); }));
    }
    DocumentList chunks;
    for (std::size_t i = 0; i < converting.size(); ++i) {
        const Result<QString> markdown = co_await std::move(converting[i]);
        const QString& path = converted[qsizetype(i)];
        if (!markdown) {
            print(QStringLiteral("Error processing HTML content for path "), LoggedPath(path), ": ", markdown.error());
            // A page that fails is logged and left out; the chunks of the others are still
            // returned.
            continue;
        }
        chunks.append(split_text(*markdown, path));
    }
    co_return chunks;
}

ParsedTexts completeOutcomes(ParsedTexts texts, const QStringList& paths, const QString& reason)
{
    for (const QString& path : paths) {
        // Entries already present are not overwritten, so running this a second time adds nothing.
        // With paths a and b and an outcome for a alone, only b is added as failed; a path listed
        // twice gets one entry.
        if (!texts.contains(path)) {
            texts.insert(path, ParseOutcome::failed(reason));
        }
    }
    return texts;
}

ParserCaller::ParserCaller(std::shared_ptr<ParserDispatch> parsers)
    : m_parsers(std::move(parsers))
{ }

std::shared_ptr<BaseParser> ParserCaller::documentParser(ParseMode mode, FileFolders folders) const
{
    if (!m_parsers) {
        return std::make_shared<RefusingParser>(
            QStringLiteral("MixedFileParser"), QStringLiteral("No document parsers are available."));
    }
    return std::make_shared<DocumentFileParser>(m_parsers, mode, std::move(folders));
}

QCoro::Task<ParserResult> ParserCaller::process(
    QStringList paths, UploadType fileType, std::optional<QString> urlTitle, ParseMode mode, FileFolders folders)
{
    std::shared_ptr<BaseParser> parser;
    // Each case has to leave parser non-null, since parseWith() calls it unchecked.
    switch (fileType) {
    case UploadType::OtherFiles:
        print("Mixed parser called");
        parser = documentParser(mode, folders);
        break;
    case UploadType::TextPDF:
    case UploadType::TextImage:
    case UploadType::TextAudio:
    case UploadType::Ebook:
        parser = documentParser(mode, folders);
        break;
    case UploadType::WebDocument:
        // The factory may be unset or may return null; both end in the refusing parser below.
        parser = m_htmlParsers ? m_htmlParsers() : nullptr;
        // HTML files lie in the brain's folders like any other, and are held to them as well.
        if (const auto files = std::dynamic_pointer_cast<DocumentFileParser>(parser)) {
            files->setFolders(folders);
        }
        if (!parser) {
            parser = std::make_shared<RefusingParser>(
                QStringLiteral("HTMLParser"), QStringLiteral("HTML files are not read by this version."));
        }
        break;
    case UploadType::WebURL:
        parser = m_webParsers ? m_webParsers() : nullptr;
        if (!parser) {
            parser = std::make_shared<RefusingParser>(
                QStringLiteral("WebParser"), QStringLiteral("Web pages are not read by this version."));
        }
        break;
    case UploadType::Integration:
        print("Error: Integration type not specified");
        parser = std::make_shared<RefusingParser>(
            QStringLiteral("IntegrationParser"), QStringLiteral("The connected source is not known."));
        break;
    case UploadType::UnSupported:
        print("Error in parseData passing");
        parser = std::make_shared<RefusingParser>(
            QStringLiteral("MixedFileParser"), QStringLiteral("Files of this kind are not read."));
        break;
    }
    auto parsing = parseWith(parser, paths, urlTitle);
    co_return co_await std::move(parsing);
}

QCoro::Task<ParserResult> ParserCaller::process(QList<IntegrationUploadInfo> uploadInfos, SecretString token)
{
    QStringList paths;
    for (const IntegrationUploadInfo& info : std::as_const(uploadInfos)) {
        paths.append(info.filePath);
    }
    std::shared_ptr<BaseParser> parser;
    // The first entry speaks for the whole list: its type, ID, brain and name are used for all
    // paths, so one call should hold the uploads of a single integration.
    if (uploadInfos.isEmpty() || !uploadInfos.first().integrationType) {
        print("Error: Integration type not specified in uploadInfos");
    } else if (m_integrationParsers) {
        // The token is moved on to the factory, so it must not be used in this function after this
        // call.
        parser = m_integrationParsers(*uploadInfos.first().integrationType, std::move(token),
            uploadInfos.first().integrationID, uploadInfos.first().brain);
    }
    // Covers an empty list or missing type, a factory that is not set, and a factory that returned
    // null.
    if (!parser) {
        parser = std::make_shared<RefusingParser>(
            QStringLiteral("IntegrationParser"), QStringLiteral("This connected source cannot be read here."));
    }
    // The integration's name travels in the parameter that carries the page title in the other
    // overload. An empty list has no name and no paths, so it ends with no outcomes added.
    const std::optional<QString> title = uploadInfos.isEmpty() ? std::nullopt : uploadInfos.first().integrationName;
    auto parsing = parseWith(parser, paths, title);
    co_return co_await std::move(parsing);
}

} // namespace corvane
