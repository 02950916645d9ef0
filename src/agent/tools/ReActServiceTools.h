#pragma once

#include "agent/ReActTool.h"
#include "ai/provider/ConversationRedaction.h"
#include "ai/tools/ActiveBrain.h"
#include "foundation/CancelToken.h"
#include "foundation/SecretString.h"

#include <QDateTime>
#include <QUrl>

#include <functional>
#include <memory>

namespace corvane {
class HttpClient;
}

namespace corvane::agent {

/// Where answers leave the files they make, under the program's own folder: the agent's exports,
/// the workflows' exports and generated images. A reply offers to open only files in these.
inline const QString agentExportsFolderName = QStringLiteral("Exports");
inline const QString workflowExportsFolderName = QStringLiteral("exports");
inline const QString generatedImagesFolderName = QStringLiteral("generated_images");
/// The three folders above under `appDirectory`; none when it is empty.
QStringList answerOutputFolders(const QString& appDirectory);

// ---------------------------------------------------------------------------------------------
// Export

struct ExportInput
{
    QString content;
    QString format;
    std::optional<QString> additionalInstructions;
    static QString schema();
    static Result<ExportInput> decode(const Json& object);
};

/// The chat-export feature as the agent uses it: writes `text` as a new file of the format with
/// the raw value `format` ("pdf", "docx", "txt", "md", "keynote"), choosing the file's name and
/// folder itself, after rewriting the text by `instruction` when that is not empty. Gives the
/// written file's path, nothing when no file was written, or the failure. A rewrite is redacted
/// under the setting of `brain`, the run's.
class ContentExporter
{
public:
    virtual ~ContentExporter() = default;
    virtual QCoro::Task<Result<std::optional<QString>>> exportContent(
        QString format, QString text, QString instruction, ActiveBrain brain)
        = 0;
};

/// Turns text from the conversation into a file of one of five formats.
class ReActExportTool : public TypedTool<ExportInput>
{
public:
    /// `brain` is the run's: the text it exports may be that brain's.
    explicit ReActExportTool(std::shared_ptr<ContentExporter> exporter, ActiveBrain brain = {});
    QString name() const override;
    QString description() const override;

    /// The label of a lower-cased format; nothing for a format there is no exporter for.
    static std::optional<QString> formatLabel(const QString& format);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(ExportInput input, StatusSink* status) override;

private:
    std::shared_ptr<ContentExporter> m_exporter;
    ActiveBrain m_brain;
};

// ---------------------------------------------------------------------------------------------
// SupportChat

struct SupportChatInput
{
    QString question;
    static QString schema();
    static Result<SupportChatInput> decode(const Json& object);
};

/// One message to the maker's support service, with the context it is sent with.
struct SupportChatRequest
{
    QString message;
    QString currentPane;
    QDateTime timestamp;
    QString sessionId;
    QString userId;
    bool useExistingThread = false;
};

/// The support chat client as the agent uses it: the service's answer text, or the failure.
class SupportChatClient
{
public:
    virtual ~SupportChatClient() = default;
    virtual QCoro::Task<Result<QString>> sendMessage(SupportChatRequest request) = 0;
};

/// One help article of the list that ships with the program.
struct HelpArticle
{
    qint64 id = 0;
    QString name;
    QString url;
};

/// Answers questions about the program through the support service, or from the shipped help
/// articles when the service cannot be reached.
class ReActSupportChatTool : public ReActTool
{
public:
    /// `helpDocs` gives the help list's JSON text (nothing when it is missing); `supportSite` is
    /// the address of the support web site named in the fallback texts. The question reaches the
    /// service through `redaction` and the answer comes back with the values put back; without a
    /// redaction the service is never asked.
    ReActSupportChatTool(std::shared_ptr<SupportChatClient> client, std::function<std::optional<QByteArray>()> helpDocs,
        QString supportSite, std::shared_ptr<ConversationRedaction> redaction);
    QString name() const override;
    QString description() const override;
    QString inputSchema() const override;
    bool takesNoInput() const override { return false; }
    QCoro::Task<Result<ReActToolResult>> run(QString parameters, StatusSink* status) override;
    using ReActTool::run;

    /// The help list decoded strictly: every article needs "id", "name" and "url".
    static Result<QList<HelpArticle>> decodeHelpDocs(const QByteArray& json);
    ReActToolResult fallbackToHelpDocs(const QString& question) const;

private:
    std::shared_ptr<SupportChatClient> m_client;
    std::function<std::optional<QByteArray>()> m_helpDocs;
    QString m_supportSite;
    std::shared_ptr<ConversationRedaction> m_redaction;
};

// ---------------------------------------------------------------------------------------------
// ImageGenerator

struct ImageInput
{
    QString prompt;
    QString size = QStringLiteral("1024x1024");
    QString quality = QStringLiteral("medium");
    qint64 n = 1;
    static QString schema();
    static Result<ImageInput> decode(const Json& object);
};

/// Where the image service is and how the program identifies itself to it. Both keys are the
/// user's settings and secrets; neither is ever written to a log.
struct ImageServiceSettings
{
    QUrl endpoint;
    /// The user's access key of the maker's AI service and the program's key for the image
    /// service, each read from the secrets when a request is made.
    std::function<QCoro::Task<SecretString>()> accessKey;
    std::function<QCoro::Task<SecretString>()> serviceKey;
    /// The program's folder; images go to its "generated_images" folder.
    QString appDirectory;
    /// Re-encodes image bytes of any readable format as PNG; nothing when they are not an image.
    /// Without it only PNG bytes are kept, as they are.
    std::function<std::optional<QByteArray>(const QByteArray&)> pngFromImage;
};

/// Makes images from a description through the maker's image service and saves them as PNG files.
/// The model writes the description from the conversation, so it passes `redaction` (required)
/// before it leaves.
class ReActImageTool : public TypedTool<ImageInput>
{
public:
    ReActImageTool(HttpClient& http, ImageServiceSettings settings, std::shared_ptr<ConversationRedaction> redaction,
        CancelToken cancel = {});
    QString name() const override;
    QString description() const override;

protected:
    QCoro::Task<Result<ReActToolResult>> execute(ImageInput input, StatusSink* status) override;

private:
    QCoro::Task<Result<QStringList>> generateImages(QString prompt, QString size, QString quality, qint64 n);

    HttpClient& m_http;
    ImageServiceSettings m_settings;
    std::shared_ptr<ConversationRedaction> m_redaction;
    CancelToken m_cancel;
};

} // namespace corvane::agent
