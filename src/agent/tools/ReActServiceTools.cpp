/*
 * Carries out three kinds of model request: exporting content to a document, answering a question
 * about the app, and generating pictures. A request is decoded from JSON into a typed input, and
 * the work is then handed to the exporter, support client or HTTP client given to the constructor.
 * Text for the support and image services passes through the conversation's redaction first, and
 * without a redaction object nothing is sent to them. Files that result travel as URLs in the
 * artifacts, while the answer text holds their names. When the support service gives no answer,
 * help articles are searched instead.
 */
#include "agent/tools/ReActServiceTools.h"

#include "agent/tools/AgentToolSupport.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace service_tools_detail {

// One row per format: `raw` is the lower-case spelling that a request is compared with, and
// `label` is the spelling used in status and answer texts.
struct ExportFormat
{
    const char16_t* raw;
    const char16_t* label;
};

// The same formats are spelled out in `ExportInput::schema()` and in the error text of
// `ReActExportTool::execute`, so a change here needs those two changed as well.
const ExportFormat exportFormats[] = {
    { u"pdf", u"PDF" },
    { u"docx", u"DOCX" },
    { u"txt", u"TXT" },
    { u"md", u"MD" },
    { u"keynote", u"Keynote" },
};

QSet<QString> questionWords(const QString& text)
{
    // Built on the first call and reused, so the pattern is not compiled again for each article
    // name.
    static const QRegularExpression space(u"\\s+"_s);
    QSet<QString> words;
    for (const QString& piece : text.toLower().split(space, Qt::SkipEmptyParts)) {
        if (piece.size() > 2) {
            words.insert(piece);
        }
    }
    return words;
}

// Looks at the eight-byte PNG signature alone; the rest of the data is not examined.
// `generateImages` relies on it when no converter is set.
bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

} // namespace service_tools_detail

using namespace service_tools_detail;

// ---------------------------------------------------------------------------------------------
// Export

QString ExportInput::schema()
{
    // Guidance for the model, which enforces nothing by itself: `decode` checks that the members
    // can be read, and `execute` checks the format.
    return u"{\n"
           u"    \"content\": \"The actual text content to export - use a right content and format based on user "
           u"request, from previous results. (string, required)\",\n"
           u"    \"format\": \"Export format - 'pdf', 'docx', 'md', 'txt', or 'keynote' (string, required)\",\n"
           u"    \"additionalInstructions\": \"Additional instructions for formatting the export (string, optional)\"\n"
           u"}\n"
           u"Examples:\n"
           u"- {\"content\": \"My document content with actual text...\", \"format\": \"pdf\"}\n"
           u"- {\"content\": \"# Document Title\\nActual content from search results...\", \"format\": \"docx\", "
           u"\"additionalInstructions\": \"Professional formatting\"}\n"
           u"- {\"content\": \"# Markdown content\\nActual content from search results...\", \"format\": \"md\", "
           u"\"additionalInstructions\": \"Include a table of contents\"}\n"
           u"- {\"content\": \"Slide 1: Title\\n\\nActual news content from WebSearch results...\", \"format\": "
           u"\"keynote\", \"additionalInstructions\": \"Create 5 slides with bullet points\"}\n"
           u"\n"
           u"IMPORTANT: The \"content\" field should contain the ACTUAL data from previous steps (WebSearch, BrainSearch, etc.), NOT placeholders."_s;
}

Result<ExportInput> ExportInput::decode(const Json& object)
{
    auto content = requiredString(object, u"content"_s);
    if (!content.ok()) {
        return content.error();
    }
    auto format = requiredString(object, u"format"_s);
    if (!format.ok()) {
        return format.error();
    }
    // An error from the optional member fails the request too; it is not treated as if the member
    // had been left out.
    auto instructions = optionalString(object, u"additionalInstructions"_s);
    if (!instructions.ok()) {
        return instructions.error();
    }
    return ExportInput { *content, *format, *instructions };
}

ReActExportTool::ReActExportTool(std::shared_ptr<ContentExporter> exporter, ActiveBrain brain)
    : m_exporter(std::move(exporter))
    , m_brain(std::move(brain))
{ }

QString ReActExportTool::name() const
{
    return u"Export"_s;
}

QString ReActExportTool::description() const
{
    return u"Exports content to various formats including PDF, DOCX, Markdown, TXT, or Keynote presentations. Returns the exported file as an artifact."_s;
}

// Compares exactly, so the caller has to pass lower case: "pdf" gives "PDF", while "PDF" finds
// nothing. No value means that the format is unknown.
std::optional<QString> ReActExportTool::formatLabel(const QString& format)
{
    for (const ExportFormat& known : exportFormats) {
        if (format == QStringView(known.raw)) {
            return QString::fromUtf16(known.label);
        }
    }
    return std::nullopt;
}

QCoro::Task<Result<ReActToolResult>> ReActExportTool::execute(ExportInput input, StatusSink* status)
{
    // The lower-case form is used for the lookup, the exporter and the error text, so "PDF" and
    // "pdf" are the same request.
    const QString format = input.format.toLower();
    const std::optional<QString> label = formatLabel(format);
    if (!label) {
        co_return ReActToolResult { u"Error: Invalid export format '"_s + format
                + u"'. Supported formats: pdf, docx, md, txt, keynote"_s,
            std::nullopt };
    }
    {
        const QString statusText
            = toolStatusText(update::CurrentAction { std::nullopt, 0, 0, u"Exporting to "_s + *label });
        auto reporting = sendToolStatus(status, statusText);
        co_await std::move(reporting);
    }
    // Answered with the same text as an export that yields no path, since in both cases there is
    // no file to attach.
    if (!m_exporter) {
        co_return ReActToolResult { u"Error: Export failed - no file was created"_s, std::nullopt };
    }
    auto exporting
        = m_exporter->exportContent(format, input.content, input.additionalInstructions.value_or(QString()), m_brain);
    Result<std::optional<QString>> written = co_await std::move(exporting);
    // The exporter has three outcomes: an error with a reason, success without a usable path, and
    // a path. The first two have to be sorted out before the path is read.
    if (!written.ok()) {
        co_return ReActToolResult { u"Error exporting "_s + *label + u": "_s + written.error().message(),
            std::nullopt };
    }
    if (!written->has_value() || (*written)->isEmpty()) {
        co_return ReActToolResult { u"Error: Export failed - no file was created"_s, std::nullopt };
    }
    // The first star opens the result and the second the optional inside it; the tests above make
    // both valid.
    const QString path = **written;
    print(u"Export: "_s + *label + u" file written"_s);
    // The file by its name only: its folder names the user's account, and the user opens the file
    // from the answer's attachment.
    co_return ReActToolResult { u"Successfully exported content to "_s + *label + u" format.\n\nFile: "_s
            + toolPathFileName(path) + u"\n\nThe exported file has been saved and is available as an artifact."_s,
        QVariantMap { { fileArtifactsArtifact, QVariantList { QUrl::fromLocalFile(path) } } } };
}

// ---------------------------------------------------------------------------------------------
// SupportChat

QString SupportChatInput::schema()
{
    return u"{\n    \"question\": \"The user's question about Corvane features, settings, or troubleshooting\"\n}"_s;
}

Result<SupportChatInput> SupportChatInput::decode(const Json& object)
{
    auto question = requiredString(object, u"question"_s);
    if (!question.ok()) {
        return question.error();
    }
    return SupportChatInput { *question };
}

// The collaborators may be missing. Without a client or a redaction object `run` does not ask the
// service, and without `helpDocs` the offline answer just points to `supportSite`.
ReActSupportChatTool::ReActSupportChatTool(std::shared_ptr<SupportChatClient> client,
    std::function<std::optional<QByteArray>()> helpDocs, QString supportSite,
    std::shared_ptr<ConversationRedaction> redaction)
    : m_client(std::move(client))
    , m_helpDocs(std::move(helpDocs))
    , m_supportSite(std::move(supportSite))
    , m_redaction(std::move(redaction))
{ }

QString ReActSupportChatTool::name() const
{
    return u"SupportChat"_s;
}

QString ReActSupportChatTool::description() const
{
    return u"Answer questions about Corvane app features, settings, Duzev Arizi, indexing, billing, integrations, and troubleshooting. Use this when the user asks about how Corvane works, where to find settings, or needs help with app functionality. Do NOT use for general knowledge questions unrelated to Corvane."_s;
}

QString ReActSupportChatTool::inputSchema() const
{
    return SupportChatInput::schema();
}

// All or nothing: one entry without a readable id, name or url fails the whole list, and
// `fallbackToHelpDocs` then answers as if there were no articles to load.
Result<QList<HelpArticle>> ReActSupportChatTool::decodeHelpDocs(const QByteArray& json)
{
    auto parsed = parseJson(json);
    if (!parsed.ok()) {
        return parsed.error();
    }
    if (!parsed->is_array()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType), u"The help list is not an array."_s);
    }
    QList<HelpArticle> articles;
    for (const Json& entry : *parsed) {
        auto id = requiredInteger(entry, u"id"_s);
        auto name = requiredString(entry, u"name"_s);
        auto url = requiredString(entry, u"url"_s);
        if (!id.ok() || !name.ok() || !url.ok()) {
            return AppError(jsonErrorDomain, int(JsonError::WrongType), u"A help article is incomplete."_s);
        }
        articles.append({ *id, *name, *url });
    }
    return articles;
}

// Compares the words of the question with those of the article names, without any network. It has
// three answers: the articles can't be loaded, none of them matches, or up to three matches are
// listed. The last member of each result repeats the texts that are the program's own, so a
// sentence added to an answer has to be added there as well.
ReActToolResult ReActSupportChatTool::fallbackToHelpDocs(const QString& question) const
{
    const QSet<QString> words = questionWords(question);
    const std::optional<QByteArray> json = m_helpDocs ? m_helpDocs() : std::nullopt;
    // No source, a source that returns nothing and a list that can't be decoded all end as an
    // error here, and so they share one answer.
    auto articles = json ? decodeHelpDocs(*json) : Result<QList<HelpArticle>>(AppError(u"help"_s, 1, u"missing"_s));
    // Every word of these answers is the program's: its sentences, its site and the articles it
    // ships with.
    if (!articles.ok()) {
        const QString text = u"Corvane Support: I couldn't load help articles offline. Please visit "_s + m_supportSite
            + u" for detailed help, or try again when you have internet connectivity."_s;
        return { text, std::nullopt, { text } };
    }
    struct Match
    {
        HelpArticle article;
        qsizetype score = 0;
    };
    std::vector<Match> matches;
    for (const HelpArticle& article : *articles) {
        // `intersect` changes the set it is called on, so it is called on a temporary and leaves
        // `words` whole for the next article. The question "change billing plan" and the name
        // "Billing and plan overview" share billing and plan, which is a score of 2.
        const qsizetype score = QSet<QString>(questionWords(article.name)).intersect(words).size();
        if (score > 0) {
            matches.push_back({ article, score });
        }
    }
    if (matches.empty()) {
        const QString text
            = u"Corvane Support: I couldn't find a specific answer to your question offline. Please visit "_s
            + m_supportSite + u" for detailed help, or try asking again when you have internet connectivity."_s;
        return { text, std::nullopt, { text } };
    }
    // The sort is stable, so articles with equal scores keep the order of the help list, which
    // also settles which of them make the cut at three.
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.score > b.score; });
    QStringList lines;
    for (std::size_t i = 0; i < matches.size() && i < 3; ++i) {
        lines << u"- "_s + matches[i].article.name + u": "_s + matches[i].article.url;
    }
    const QString head = u"Corvane Support: Here are relevant help articles:\n"_s;
    const QString tail = u"\n\nVisit these links for detailed instructions when you're online."_s;
    // Listed by part as well as whole, so a shortened observation keeps the parts it still holds.
    const QString text = head + lines.join(u'\n') + tail;
    return { text, std::nullopt, QStringList { text, head, tail } + lines };
}

// Parses its parameters itself and reports an error only for input it can't decode. After that, a
// failed status update, a missing client or redaction object, a failed reply and a standard
// exception all leave `answer` unset, and the question goes to `fallbackToHelpDocs`.
QCoro::Task<Result<ReActToolResult>> ReActSupportChatTool::run(QString parameters, StatusSink* status)
{
    auto json = parseJson(parameters);
    if (!json.ok()) {
        co_return reActToolError(u"Invalid input for SupportChat tool"_s);
    }
    auto input = SupportChatInput::decode(*json);
    if (!input.ok()) {
        co_return reActToolError(u"Invalid input for SupportChat tool"_s);
    }
    // The events carry the question's size only: the question is the user's own text.
    const UsageProperties properties { { u"questionLength"_s, UsageValue(qint64(input->question.size())) } };
    std::optional<QString> answer;
    try {
        // Without a sink there is no update that could fail, so this starts as true. A sink that
        // reports a failure keeps the question from being sent.
        bool statusWorked = true;
        if (status) {
            auto updating = status->update(u"Checking Corvane support..."_s);
            Result<void> sent = co_await std::move(updating);
            statusWorked = sent.ok();
        }
        if (statusWorked && m_client && m_redaction) {
            SupportChatRequest request;
            // As the start of a send, so the answer is restored in the conversation's scope even when
            // the question itself named nobody; on a worker, as a chat's question is.
            auto redacting
                = redactedOnWorkers(m_redaction, [question = input->question](ConversationRedaction& working) {
                      return working.redactOutbound(question, u"support"_s, u"support"_s, false).text;
                  });
            // Only the redacted text enters the request. The name "support" is given both to
            // `redactOutbound` and to `restore`, which ties the reply to what was taken out of the
            // question; if one changes, the other must follow.
            request.message = co_await std::move(redacting);
            request.currentPane = u"Zazed Edod"_s;
            request.timestamp = QDateTime::currentDateTimeUtc();
            // A new random identifier for each call, in line with `useExistingThread` being false:
            // two questions do not share a session.
            request.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            request.userId = u"zazededod-support"_s;
            request.useExistingThread = false;
            auto asking = m_client->sendMessage(std::move(request));
            Result<QString> reply = co_await std::move(asking);
            if (reply.ok()) {
                // The one place where `answer` is set; if it is still unset after the block, the
                // offline answer is given.
                answer = m_redaction->restore(*reply, u"support"_s);
            } else {
                print(u"SupportChat: the service failed: "_s + reply.error().message());
            }
        }
    } catch (const std::exception&) {
        // A sink or a client that throws ends in the fallback like any other failure.
    }
    if (answer) {
        // A decoded question is logged under one of two names: this one when the service answered,
        // the one ending in "Offline" when the help articles are used.
        trackLog(u"User.ZazedEdod.SupportTool"_s, properties);
        // The service's answer may repeat the user's names (it came back restored): only the
        // heading is the program's.
        const QString heading = u"Corvane Support: "_s;
        co_return ReActToolResult { heading + *answer, std::nullopt, { heading } };
    }
    trackLog(u"User.ZazedEdod.SupportTool.Offline"_s, properties);
    co_return fallbackToHelpDocs(input->question);
}

// ---------------------------------------------------------------------------------------------
// ImageGenerator

QString ImageInput::schema()
{
    return u"{\n"
           u"    \"prompt\": \"Detailed description of the image to generate (string, required), make it detailed and "
           u"specific to generate a perfect image\",\n"
           u"    \"size\": \"Image size - '1024x1024', '1792x1024', or '1024x1792' (string, default: '1024x1024')\",   "
           u"         \n"
           u"    \n"
           u"    \"n\": \"Number of images to generate, 1-10 (number, default: 1)\"\n"
           u"}\n"
           u"\n"
           u"Examples:\n"
           u"- {\"prompt\": \"a red sports car on a mountain road\"}\n"
           u"- {\"prompt\": \"sunset over ocean\", \"size\": \"1792x1024\", \"n\": 2}\n"
           u"- {\"prompt\": \"abstract art with vibrant colors\"}"_s;
}

// Checks that the members can be read, not whether their values are allowed; the sizes and the
// range of `n` are tested in `execute`. If several members are unreadable, the first error in the
// order prompt, size, quality, n is returned.
Result<ImageInput> ImageInput::decode(const Json& object)
{
    auto prompt = requiredString(object, u"prompt"_s);
    if (!prompt.ok()) {
        return prompt.error();
    }
    auto size = optionalString(object, u"size"_s);
    auto quality = optionalString(object, u"quality"_s);
    auto n = optionalInteger(object, u"n"_s);
    if (!size.ok()) {
        return size.error();
    }
    if (!quality.ok()) {
        return quality.error();
    }
    if (!n.ok()) {
        return n.error();
    }
    // The defaults are those of a fresh `ImageInput`, so they are kept in one place. Each
    // `value_or` falls back to the value the member already has.
    ImageInput input;
    input.prompt = *prompt;
    input.size = size->value_or(input.size);
    input.quality = quality->value_or(input.quality);
    input.n = n->value_or(input.n);
    return input;
}

ReActImageTool::ReActImageTool(HttpClient& http, ImageServiceSettings settings,
    std::shared_ptr<ConversationRedaction> redaction, CancelToken cancel)
    : m_http(http)
    , m_settings(std::move(settings))
    , m_redaction(std::move(redaction))
    , m_cancel(std::move(cancel))
{ }

QString ReActImageTool::name() const
{
    return u"ImageGenerator"_s;
}

QString ReActImageTool::description() const
{
    return u"Generates images/infographics/illustrations from text descriptions using AI. Creates high-quality images based on detailed prompts. Returns generated images as viewable artifacts. Use when user wants to create, generate, or visualize images. Make sure to pass right parameters to the tool to generate a perfect image."_s;
}

// Returns the paths of the files written, which may be fewer than `n`. It expects values that
// `execute` has already checked. A failure of the service, the folder or a file ends the call with
// an error, while an entry of the reply that holds no usable picture is skipped with a log line.
QCoro::Task<Result<QStringList>> ReActImageTool::generateImages(QString prompt, QString size, QString quality, qint64 n)
{
    // A relative address names no host to send to, so it is treated like a service that is not set
    // up.
    if (!m_settings.endpoint.isValid() || m_settings.endpoint.isRelative()) {
        co_return reActToolError(u"No image service is set up in this copy of Corvane."_s);
    }
    // Without redaction the call stops here instead of sending the description as it was written.
    if (!m_redaction) {
        co_return reActToolError(u"The description can't be sent without redaction."_s);
    }
    // On a worker, as a chat's question is: a long description keeps the detector busy, and the first text waits for
    // its tables, which the window's thread must not wait through.
    auto redacting = redactedOnWorkers(
        m_redaction, [prompt](ConversationRedaction& working) { return working.redactForToolCalling(prompt, false); });
    // From here on the service is given `redactedPrompt`; `prompt` is used once more, for its
    // length in the log.
    const QString redactedPrompt = co_await std::move(redacting);
    Json body = Json::object();
    body["prompt"] = toStd(redactedPrompt);
    body["n"] = n;
    body["size"] = toStd(size);
    body["quality"] = toStd(quality);
    HttpRequest request = HttpRequest::post(m_settings.endpoint, writeJson(body));
    // The request may take up to 60 seconds. Its reply is capped at 96 MiB below: base64 turns 3
    // bytes into 4, so about 72 MiB of picture data fit, or 7.2 MiB for each of ten pictures.
    request.timeout = std::chrono::seconds(60);
    // Ten large images in base64 are well beyond the usual reply cap.
    request.maxResponseBytes = qint64(96) * 1024 * 1024;
    // Not conditional expressions: the compiler mishandles co_await inside one.
    SecretString accessKey;
    if (m_settings.accessKey) {
        auto reading = m_settings.accessKey();
        accessKey = co_await std::move(reading);
    }
    SecretString serviceKey;
    if (m_settings.serviceKey) {
        auto reading = m_settings.serviceKey();
        serviceKey = co_await std::move(reading);
    }
    request.setHeader("x-api-key", accessKey.reveal().toUtf8());
    request.setHeader("corvane-auth", serviceKey.reveal().toUtf8());
    // The log gets the length of the description, not its words.
    print(u"Generating images with a prompt of "_s + QString::number(prompt.size()) + u" characters"_s);
    // The cancel token goes with the request. Once the reply is here, decoding and writing run on
    // without asking it again.
    auto sending = m_http.send(std::move(request), m_cancel);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response.ok()) {
        co_return response.error();
    }
    print(u"Images generated***"_s);
    // Every other status counts as a failure, even one from the 200 range. The service's own
    // explanation is preferred: the body {"error":{"message":"quota"}} gives "API Error: quota". A
    // body that is not JSON, or that lacks this text, gives the status number instead.
    if (response->status != 200) {
        auto error = parseJson(response->body);
        if (error.ok() && error->is_object()) {
            const auto inner = error->find("error");
            if (inner != error->end() && inner->is_object()) {
                const auto message = inner->find("message");
                if (message != inner->end() && message->is_string()) {
                    co_return reActToolError(u"API Error: "_s + fromStd(message->get<std::string>()));
                }
            }
        }
        co_return reActToolError(u"API Error: HTTP "_s + QString::number(response->status));
    }
    auto reply = parseJson(response->body);
    if (!reply.ok()) {
        co_return reply.error();
    }
    auto data = requiredArray(*reply, u"data"_s);
    if (!data.ok()) {
        co_return data.error();
    }
    if (m_settings.appDirectory.isEmpty()) {
        co_return reActToolError(u"Failed to get application directory"_s);
    }
    const QString folder = QDir(m_settings.appDirectory).filePath(generatedImagesFolderName);
    // `mkpath` also succeeds when the folder is already there, so the first call and later ones
    // take the same way.
    if (!QDir().mkpath(folder)) {
        co_return reActToolError(u"The folder for generated images couldn't be created."_s);
    }
    // One stamp in whole seconds serves the entire reply. Two calls within the same second share
    // it, and the numbered attempts below keep their files apart.
    const QString stamp = QString::number(QDateTime::currentSecsSinceEpoch());
    QStringList saved;
    qsizetype position = 0;
    for (const Json& entry : *data) {
        // Advanced before any `continue`, so a skipped entry uses up its number: if the first of
        // three is unusable, the files are numbered 2 and 3. The log counts from 0, the file names
        // from 1.
        const qsizetype index = position++;
        std::optional<QString> encoded;
        if (entry.is_object()) {
            // A member that can't be read is treated like a missing one: the entry is skipped, and
            // the other pictures are still saved.
            auto member = optionalString(entry, u"b64_json"_s);
            if (member.ok()) {
                encoded = *member;
            }
        }
        if (!encoded) {
            print(u"Warning: Image "_s + QString::number(index) + u" has no base64 data"_s);
            continue;
        }
        // Without the abort flag Qt would skip invalid characters and return damaged bytes; with
        // it the picture is rejected as a whole.
        const auto decoded
            = QByteArray::fromBase64Encoding(encoded->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            print(u"Warning: Failed to decode base64 for image "_s + QString::number(index));
            continue;
        }
        std::optional<QByteArray> png;
        // A converter, when set, decides what becomes a PNG; without one the data has to be PNG
        // already. No result or an empty one skips the picture.
        if (m_settings.pngFromImage) {
            png = m_settings.pngFromImage(*decoded);
        } else if (isPng(*decoded)) {
            png = *decoded;
        }
        if (!png || png->isEmpty()) {
            print(u"Warning: Failed to create an image from data for image "_s + QString::number(index));
            continue;
        }
        // A name of its own for every file: an earlier answer's picture is never replaced.
        const QString base = u"corvane_generated_image_"_s + stamp + u"_"_s + QString::number(index + 1);
        QString path;
        QFile file;
        // The first attempt has no suffix, the second adds "_2", and the last one adds "_1000".
        for (int attempt = 0; attempt < 1000; ++attempt) {
            path = QDir(folder).filePath(
                base + (attempt == 0 ? QString() : u"_"_s + QString::number(attempt + 1)) + u".png"_s);
            file.setFileName(path);
            // `NewOnly` makes the open fail when the file exists, so testing and creating are one
            // step, and no other program can create the file in between. A failure for another
            // reason, such as a folder that can't be written to, uses up the attempts as well and
            // ends in the error below.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                break;
            }
        }
        if (!file.isOpen()) {
            co_return reActToolError(u"The image file couldn't be created."_s);
        }
        // `QFile` buffers its writes, so a full disk may show only at `flush`. The partly written
        // file is removed instead of being left as a broken picture. Unlike an unusable entry, a
        // disk failure ends the whole call.
        if (file.write(*png) != png->size() || !file.flush()) {
            file.close();
            file.remove();
            co_return reActToolError(u"The image file couldn't be written."_s);
        }
        file.close();
        saved << path;
    }
    co_return saved;
}

// An empty description, an unknown size or a count outside 1 to 10 is answered before anything is
// redacted or sent. Errors from `generateImages` are turned into answer text as well.
QCoro::Task<Result<ReActToolResult>> ReActImageTool::execute(ImageInput input, StatusSink*)
{
    const QString prompt = input.prompt.trimmed();
    if (prompt.isEmpty()) {
        co_return ReActToolResult { u"Error: Empty image prompt"_s, std::nullopt };
    }
    static const QStringList sizes { u"1024x1024"_s, u"1792x1024"_s, u"1024x1792"_s };
    if (!sizes.contains(input.size)) {
        co_return ReActToolResult {
            u"Error: Invalid size '"_s + input.size + u"'. Supported: 1024x1024, 1792x1024, 1024x1792"_s, std::nullopt
        };
    }
    if (input.n < 1 || input.n > 10) {
        co_return ReActToolResult { u"Error: Number of images must be between 1 and 10"_s, std::nullopt };
    }
    auto generating = generateImages(prompt, input.size, input.quality, input.n);
    Result<QStringList> saved = co_await std::move(generating);
    if (!saved.ok()) {
        co_return ReActToolResult { u"Error generating images: "_s + saved.error().message(), std::nullopt };
    }
    // The number of files written, which the answer reports and which can be below the requested
    // `n`. Zero means that the reply held no entry that could be saved.
    const qsizetype k = saved->size();
    if (k == 0) {
        co_return ReActToolResult { u"Error: No images were generated"_s, std::nullopt };
    }
    const bool one = k == 1;
    QStringList names;
    QVariantList urls;
    // Names and URLs are built in the same order. The answer text gets the names, and the full
    // paths stay in the URLs of the artifacts.
    for (const QString& path : *saved) {
        names << toolPathFileName(path);
        urls << QUrl::fromLocalFile(path);
    }
    // Quotes the description as it was given, apart from outer white space, and not the redacted
    // form that was sent.
    const QString content = u"Successfully generated "_s + QString::number(k) + u" image"_s + (one ? u""_s : u"s"_s)
        + u" for: \""_s + prompt + u"\"\n\nImage"_s + (one ? u""_s : u"s"_s) + u": "_s + names.join(u", "_s)
        + u"\nSize: "_s + input.size + u"\nQuality: "_s + input.quality + u"\n\nThe generated image"_s
        + (one ? u" is"_s : u"s are"_s) + u" available below."_s;
    co_return ReActToolResult { content, QVariantMap { { fileArtifactsArtifact, urls } } };
}

} // namespace corvane::agent
