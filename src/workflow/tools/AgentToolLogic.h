#pragma once

#include "chat/export/Exporter.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "workflow/WorkflowExecution.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>

namespace corvane {

class AlertService;
class BaseAIProvider;
class FileAccessPolicy;
class HttpClient;
class SecretStore;
class PdfForms;
class AudioRecorder;
class WorkflowBrains;
class KnowledgeSourceService;
class ProviderRedactor;

/// What a tool hands back to the engine.
struct ToolResult
{
    QString content;
    TokenUsage tokenUsage;
    OutputMetadata metadata;
};

/// One model reply with what it cost.
struct ModelReply
{
    QString text;
    TokenUsage usage;
};

/// The one model step a tool asks for: a system text and a prompt, answered as a whole. The
/// system text travels with the request, so nothing of one agent's request stays for the next.
class WorkflowModelCall
{
public:
    virtual ~WorkflowModelCall() = default;
    virtual QCoro::Task<Result<ModelReply>> complete(QString system, QString prompt, CancelToken token) = 0;
    /// The key the run's text is redacted under from now on: the run's brain's id.
    virtual void setRedactionBrain(const QString&) { }
    /// The scope the run's requests number placeholders in, so that a tool's own requests (a brain
    /// search's) give a person the placeholder the run's model calls give them; none without one.
    virtual std::optional<QString> conversationScope() const { return std::nullopt; }
};

/// The model step over a provider. It works on copies with fresh histories, made from the provider
/// it is given when the run starts: the chat's own provider (its system message, its history) is
/// never touched by a run.
class ProviderModelCall : public WorkflowModelCall
{
public:
    explicit ProviderModelCall(const std::shared_ptr<BaseAIProvider>& chatProvider);
    QCoro::Task<Result<ModelReply>> complete(QString system, QString prompt, CancelToken token) override;
    void setRedactionBrain(const QString& key) override;
    /// The scope of the provider the run started from, which every request's copy keeps.
    std::optional<QString> conversationScope() const override;

private:
    std::shared_ptr<BaseAIProvider> m_runProvider;
};

inline const QString agentToolErrorDomain = QStringLiteral("AgentToolError");
enum class AgentToolErrorKind
{
    permissionDenied = 0,
    userCancelled = 1,
    toolUnavailable = 2,
};
/// The reason is the whole description; the tool's short name stays out of the text users see.
inline AppError agentToolError(AgentToolErrorKind kind, QString reason)
{
    return AppError(agentToolErrorDomain, int(kind), std::move(reason));
}

/// The key (`redactionScopeOf`) of the redaction setting a step's text leaves under when a tool
/// sends it to a service outside the model's road: the brain the run says it sends under, else
/// the run's own brain.
QString sendingScopeOf(const WorkflowContext& context);

/// The brain a step's requests leave under: the run's own while its setting redacts (its
/// placeholders are its chat's), else the first brain read so far whose setting redacts, so no
/// brain's text leaves under a weaker setting than its own.
ActiveBrain strictestBrain(const ActiveBrain& run, const QList<ActiveBrain>& read, const ProviderRedactor* redaction);

/// The services tools work with; any may be absent, and a tool whose service is absent answers
/// "not available" when it runs.
struct ToolServices
{
    std::shared_ptr<WorkflowModelCall> model;
    HttpClient* http = nullptr;
    std::shared_ptr<FileAccessPolicy> files;
    AlertService* alerts = nullptr;
    SecretStore* secrets = nullptr;
    std::shared_ptr<PdfForms> pdfForms;
    std::shared_ptr<AudioRecorder> recorder;
    std::shared_ptr<WorkflowBrains> brains;
    /// Reads a page's text for the web tools through the program's web reader (`readWebPage`),
    /// which refuses pages on this computer or the local network, and redirects to them, unless
    /// the user typed their host: in the settings, or, with `typedByUser`, as this very address
    /// (in the text the run was started with). A failure says why the page was not read. Unset: no
    /// page is read.
    std::function<QCoro::Task<Result<QString>>(QUrl, bool typedByUser, CancelToken)> readPage;
    /// Reads a document into text through the program's parsers (an empty text: nothing found);
    /// files are read as UTF-8 text when unset.
    std::function<QCoro::Task<Result<QString>>(QString)> parseFile;
    /// The links of the web search engine's hits for `query`, in the order of its results page;
    /// `site`, when not empty, restricts the search to one site and is sent as given. The query
    /// leaves under the redaction setting `redactionScope` keys (`sendingScopeOf` the step), its
    /// placeholders numbered as the run's `conversation` numbers them (none: afresh).
    std::function<QCoro::Task<Result<QStringList>>(
        QString query, QString site, QString redactionScope, std::optional<QString> conversation, CancelToken)>
        searchWeb;
    /// What the export tool's exporters are made with (the chat export's; its folder empty: no
    /// export can be written).
    chat::ExportEnvironment exports;
    /// The style guidance of a writing tone by name; the empty text for a tone that does not exist.
    std::function<QString(QString toneName)> toneGuidance;
    /// The host of the video service's watch pages, which video searches are restricted to.
    QString videoHost = QStringLiteral("www.youtube.com");
    /// The run's knowledge service (the workflow and its knowledge providers).
    std::shared_ptr<KnowledgeSourceService> knowledge;
    /// Tells which brains' settings redact, so a step that carries another brain's text sends it
    /// under the stricter setting; unset, every step sends under the run's brain.
    std::shared_ptr<const ProviderRedactor> redaction;
};

/// Everything one agent's tool call gets.
struct ToolCall
{
    Agent agent;
    QString input;
    /// Files the user handed to this run (none for `allPrevious` and `fixed` agents).
    QList<QUrl> files;
    WorkflowContext context;
    /// Whether the workflow may name its own paths and hosts (created here, or confirmed by the
    /// user after an import).
    bool trusted = true;
    CancelToken token;
};

/// The frame every tool sits in. One object serves one agent of one run.
class AgentToolLogic
{
public:
    explicit AgentToolLogic(ToolServices services)
        : m_services(std::move(services))
    { }
    virtual ~AgentToolLogic() = default;

    virtual QCoro::Task<Result<ToolResult>> execute(ToolCall call) = 0;

    // Configuration reads: a value counts only in the JSON kind the key expects.
    static std::optional<QString> configString(const JSONDictionary& configuration, const QString& key);
    /// Integers only: 300.0 is a double and gives nothing.
    static std::optional<qint64> configInt(const JSONDictionary& configuration, const QString& key);
    static std::optional<double> configNumber(const JSONDictionary& configuration, const QString& key);
    /// The first action's configuration in stored order, or an empty one.
    static JSONDictionary firstConfiguration(const Agent& agent);
    /// Actions by execution order; equal orders keep their stored order.
    static QList<AgentAction> sortedActions(const Agent& agent);

    /// The first `maxWords` space-separated words, then "..." when anything was cut.
    static QString cutToWords(const QString& text, qint64 maxWords);

    static inline const QString neutralSystem = QStringLiteral("You are a helpful assistant.");
    /// The program's own words an agent's instructions may hold (those of the shipped workflows,
    /// and the library's for an agent added from it), wherever they stand in them.
    static QStringList programWordsOf(const Agent& agent);
    /// The system message that carries an agent's own instructions: the neutral text, marked as the
    /// program's, then the instructions with the program's words in them marked, so that only what
    /// the user wrote there is redacted. Empty instructions give the empty text.
    static QString instructionsSystemText(const Agent& agent);

    const ToolServices& services() const { return m_services; }
    void setKnowledge(std::shared_ptr<KnowledgeSourceService> knowledge)
    {
        m_services.knowledge = std::move(knowledge);
    }

protected:
    /// One model step with `system` and the input cut to `maxWords` words; only the input is cut,
    /// so the instructions around it always reach the model.
    QCoro::Task<Result<ToolResult>> executeAI(
        QString system, QString before, QString input, QString after, qint64 maxWords, CancelToken token);

    ToolServices m_services;
};

/// The stand-in for a tool that cannot run here.
class UnavailableToolLogic : public AgentToolLogic
{
public:
    UnavailableToolLogic(ToolServices services, QString toolName = QStringLiteral("Unknown"),
        QString reason = QStringLiteral("Tool is not available"));
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;
    const QString& toolName() const { return m_toolName; }

private:
    QString m_toolName;
    QString m_reason;
};

/// Makes the tool logic of each tool kind.
class AgentToolFactory
{
public:
    virtual ~AgentToolFactory() = default;
    explicit AgentToolFactory(ToolServices services)
        : m_services(std::move(services))
    { }
    virtual std::unique_ptr<AgentToolLogic> createTool(AgentTool tool) const;
    /// The tool for one run, handed that run's knowledge service.
    std::unique_ptr<AgentToolLogic> createRunTool(
        AgentTool tool, std::shared_ptr<KnowledgeSourceService> knowledge) const;
    const ToolServices& services() const { return m_services; }

private:
    ToolServices m_services;
};

/// The builder's setting vocabularies, stored as their raw values.
enum class AIConfigType
{
    maxTokens,
};
enum class BrainConfigType
{
    useInput,
    selectManual,
};
enum class BrainFilesConfigType
{
    useInput,
    selectFile,
};
std::optional<BrainConfigType> brainConfigTypeFromRaw(const QString& raw);
std::optional<BrainFilesConfigType> brainFilesConfigTypeFromRaw(const QString& raw);

} // namespace corvane
