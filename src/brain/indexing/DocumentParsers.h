#pragma once

#include "ai/tools/ActiveBrain.h"
#include "brain/indexing/FileMetadata.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/SecretString.h"
#include "index/document/Document.h"
#include "ingest/ParseOutcome.h"
#include "ingest/ParserDispatch.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// The outcome of every input of one parse, keyed by the input as handed in.
using ParsedTexts = QHash<QString, ParseOutcome>;

/// What every parser of the indexing pipeline does: read a batch of inputs (file paths, web
/// addresses, integration items) into texts, and later cut each text into chunks. The instance that
/// parsed a batch is the one that chunks it, so a parser may remember what it learned while reading.
class BaseParser
{
public:
    virtual ~BaseParser() = default;

    /// The parser's type name ("TXTParser", "WebParser", ...), which also names its parse limit.
    virtual QString typeName() const = 0;

    /// One outcome per input. Never fails towards the caller: an input it cannot read is a failed
    /// outcome, never text. The document, web and HTML parsers run on any thread with an event
    /// loop; a connected source's parser on the GUI thread. The reading itself runs on workers.
    virtual QCoro::Task<ParsedTexts> parseData(QStringList paths, std::optional<QString> urlTitle) = 0;

    /// The default cut: 500 characters, no overlap, at blank lines, lines, spaces, then anywhere;
    /// each chunk with a fresh id, its MD5, its position and `key` as its source. Any thread.
    virtual DocumentList split_text(const QString& text, const QString& key) const;
    /// `split_text` of the content under the path unless the parser cuts by its metadata.
    virtual DocumentList split_text_with_metadata(const FileMetadata& metadata) const;
};

/// The document parsers of the program (PDF, office, e-book, mail, text and source code, images,
/// audio) behind the parser interface. Each file is read under its format's limit and cut the way
/// its format asks, so one instance serves a batch of mixed formats.
class DocumentFileParser : public BaseParser
{
public:
    /// A file in `folders` is read only when what opens lies inside its folder.
    DocumentFileParser(
        std::shared_ptr<ParserDispatch> parsers, ParseMode mode = ParseMode::Background, FileFolders folders = {});
    /// As the constructor's `folders`, for a parser a factory made.
    void setFolders(FileFolders folders) { m_folders = std::move(folders); }
    QString typeName() const override { return QStringLiteral("MixedFileParser"); }
    QCoro::Task<ParsedTexts> parseData(QStringList paths, std::optional<QString> urlTitle) override;
    DocumentList split_text(const QString& text, const QString& key) const override;

protected:
    std::shared_ptr<ParserDispatch> m_parsers;
    FileFolders m_folders;
    ParseMode m_mode;
};

/// The web addresses of a brain (pages, videos, PDFs and images on the web). The document parsers
/// read them one after another through their web reader, and a page's Markdown is cut along its
/// headings. A separate type so the addresses run under their own parse limit.
class WebAddressParser : public DocumentFileParser
{
public:
    using DocumentFileParser::DocumentFileParser;
    QString typeName() const override { return QStringLiteral("WebParser"); }
};

/// The HTML files of a brain, reduced to the Markdown of the page without its furniture.
class HtmlFileParser : public DocumentFileParser
{
public:
    using DocumentFileParser::DocumentFileParser;
    QString typeName() const override { return QStringLiteral("HTMLParser"); }

    /// The chunks of the main content of every readable HTML file, each file's chunks together and
    /// in order, files in the order given. A file that cannot be read (or is larger than the text
    /// limit of the document parsers) or has no main content is left out; the others still
    /// arrive. Files are read one after another and converted side by side off the GUI thread.
    QCoro::Task<DocumentList> processHTMLWithHierarchy(QStringList paths) const;
};

/// One item of a connected source handed to its integration parser.
struct IntegrationUploadInfo
{
    QString filePath;
    indexing::UploadType uploadType = indexing::UploadType::Integration;
    std::optional<indexing::IntegrationType> integrationType;
    /// The integration record's key, as text.
    std::optional<QString> integrationID;
    std::optional<QString> integrationName;
    /// The brain the item is indexed for (its folder name and id): what a source sends a model on
    /// the item's behalf leaves under that brain's redaction setting.
    ActiveBrain brain;
};

/// The parser and what it gave for one dispatched batch.
struct ParserResult
{
    ParsedTexts texts;
    /// The parser that chunks the texts; never null.
    std::shared_ptr<BaseParser> parser;
};

/// Chooses the parser for a batch by its triage group, runs it and hands back every input's
/// outcome with the parser. Always completes: inputs no parser reads come back failed. Parsers that
/// live in other parts of the program (web pages, HTML files, connected sources) plug in through
/// their factories; without one, their inputs are refused with a reason.
class ParserCaller
{
public:
    using Factory = std::function<std::shared_ptr<BaseParser>()>;
    /// Makes the parser of one connected source with its token (empty when none is stored), the
    /// integration record's key and the brain its items are indexed for.
    using IntegrationFactory = std::function<std::shared_ptr<BaseParser>(
        indexing::IntegrationType type, SecretString token, std::optional<QString> connectionId, ActiveBrain brain)>;

    explicit ParserCaller(std::shared_ptr<ParserDispatch> parsers);

    void setWebParserFactory(Factory factory) { m_webParsers = std::move(factory); }
    void setHtmlParserFactory(Factory factory) { m_htmlParsers = std::move(factory); }
    void setIntegrationParserFactory(IntegrationFactory factory) { m_integrationParsers = std::move(factory); }

    /// `mode` says whether a locked PDF of the batch may be asked for its password.
    /// A file in `folders` is read only when what opens lies inside its folder.
    QCoro::Task<ParserResult> process(QStringList paths, indexing::UploadType fileType,
        std::optional<QString> urlTitle = std::nullopt, ParseMode mode = ParseMode::Background,
        FileFolders folders = {});
    /// Every item is parsed as the kind of the first, with `token` as its key, for the first's
    /// brain. An empty list or a first item without a kind gives every item a failed outcome.
    QCoro::Task<ParserResult> process(QList<IntegrationUploadInfo> uploadInfos, SecretString token);

    /// The program's document parsers as a parser of the interface.
    std::shared_ptr<BaseParser> documentParser(ParseMode mode = ParseMode::Background, FileFolders folders = {}) const;
    /// The dispatch behind them, which also reads web addresses.
    const std::shared_ptr<ParserDispatch>& dispatch() const { return m_parsers; }

private:
    std::shared_ptr<ParserDispatch> m_parsers;
    Factory m_webParsers;
    Factory m_htmlParsers;
    IntegrationFactory m_integrationParsers;
};

/// Fills in a failed outcome for every path the parser left out of its map.
ParsedTexts completeOutcomes(ParsedTexts texts, const QStringList& paths, const QString& reason);

} // namespace corvane
