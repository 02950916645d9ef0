#include "ingest/web/WebParser.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "ingest/web/WebAddresses.h"
#include "platform/AlertService.h"
#include "platform/HeadlessPageFetcher.h"
#include "text/MessageReaders.h"
#include "text/VideoAddresses.h"

namespace corvane {

namespace {

bool namesDownloadedFile(const QString& address)
{
    const QString lower = address.toLower();
    for (const char* extension : { ".pdf", ".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp" }) {
        if (lower.endsWith(QLatin1String(extension))) {
            return true;
        }
    }
    return false;
}

} // namespace

WebParser::WebParser(WebServices services)
    : m_fetching(std::move(services))
{ }

QCoro::Task<QList<ParsedFile>> WebParser::parseAddresses(QStringList addresses)
{
    QList<ParsedFile> results;
    for (const QString& address : std::as_const(addresses)) {
        auto parsing = parseAddress(address);
        ParseOutcome outcome = co_await std::move(parsing);
        results.append({ address, std::move(outcome) });
    }
    print("[WebParser] Calling completion with ", results.size(), " entries");
    co_return results;
}

QCoro::Task<ParseOutcome> WebParser::parseAddress(QString address)
{
    print("[WebParser] Processing url: ", address.size());
    const bool watch = isYouTubeWatchURL(address);
    const std::optional<QString> videoId = videoIdOf(address);
    if (watch && videoId) {
        auto reading = videoText(address, *videoId);
        co_return co_await std::move(reading);
    }
    if (namesDownloadedFile(address)) {
        auto reading = downloadedFileText(address);
        co_return co_await std::move(reading);
    }
    auto reading = pageText(address);
    co_return co_await std::move(reading);
}

QCoro::Task<Result<QString>> WebParser::getYoutubeTranscriptThrowing(QString videoId)
{
    const WebServices& services = m_fetching.services();
    if (!services.secrets) {
        co_return Failure(transcriptErrorDomain, int(TranscriptError::BadReply),
            QStringLiteral("The access key for the transcript service cannot be read."));
    }
    std::shared_ptr<SecretStore> secrets = services.secrets;
    HttpClient gateway(services.transcriptGateway);
    auto asking = getYoutubeTranscript(gateway, *secrets, std::move(videoId));
    co_return co_await std::move(asking);
}

QCoro::Task<ParseOutcome> WebParser::videoText(QString address, QString videoId)
{
    QPointer<AlertService> alerts = m_fetching.services().alerts;
    auto asking = getYoutubeTranscriptThrowing(videoId);
    Result<QString> transcript = co_await std::move(asking);
    if (!transcript) {
        print("Error fetching YouTube transcript: ", transcript.error());
        co_return ParseOutcome::failed(transcript.error().message());
    }
    if (transcript->trimmed().isEmpty()) {
        if (alerts) {
            alerts->showError(QStringLiteral("Failed"),
                QStringLiteral("Sorry, Corvane was unable to access the YouTube transcription for this video ")
                    + address + u'.');
        }
        co_return ParseOutcome::failed(QStringLiteral("The video has no transcript."));
    }
    co_return ParseOutcome::fromText(*transcript);
}

QCoro::Task<ParseOutcome> WebParser::downloadedFileText(QString address)
{
    auto fetching = m_fetching.fetchDataFromNew(address, std::chrono::seconds(10));
    Result<QString> text = co_await std::move(fetching);
    if (!text) {
        print("Error fetching data: ", text.error());
        co_return ParseOutcome::failed(text.error().message());
    }
    print("PDF/Image content received");
    co_return ParseOutcome::fromText(HtmlPageParser::extractDocumentOLD(*text));
}

QCoro::Task<ParseOutcome> WebParser::pageText(QString address)
{
    std::shared_ptr<HeadlessPageFetcher> pages = m_fetching.services().pages;
    if (pages) {
        auto rendering = pages->fetchContent(address, m_fetching.services().guard());
        Result<QString> html = co_await std::move(rendering);
        if (html) {
            const QString text = HtmlPageParser::extractDocument(*html).trimmed();
            if (!text.isEmpty()) {
                print("[WebParser] SUCCESS: Added content to dictionary for: ", address.size());
                co_return ParseOutcome::fromText(text);
            }
            print("[WebParser] WKWebView fetch failed: ", QStringLiteral("Failed to extract content"),
                ", trying fallback");
        } else {
            print("[WebParser] WKWebView fetch failed: ", html.error(), ", trying fallback");
        }
    }
    auto fetching = m_fetching.fetchDataFromNew(address, std::chrono::seconds(10));
    Result<QString> fetched = co_await std::move(fetching);
    if (!fetched) {
        print("[WebParser] FALLBACK FAILED: ", fetched.error());
        // A page refused for where it is gets that reason: the address is right, its host is one
        // the user did not type.
        co_return ParseOutcome::failed(
            fetched.error().domain() == outsideAddressErrorDomain ? fetched.error().message() : errorFetchingContent);
    }
    const ParseOutcome outcome = ParseOutcome::fromText(HtmlPageParser::extractDocument(*fetched).trimmed());
    if (!outcome.parsed()) {
        co_return ParseOutcome::failed(errorFetchingContent);
    }
    co_return outcome;
}

} // namespace corvane
