#pragma once

#include "ai/completions/CompletionsClient.h"
#include "ai/engine/WritingHost.h"
#include "ai/engine/WritingPrompts.h"
#include "foundation/Result.h"
#include "vocabulary/ModelPreference.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace corvane {

class AIEngine;
class AIProviderFactory;
class HttpClient;
class KeyValueStore;
class LanguageIdentifier;
class SecretStore;
class SyncedKeyValueStore;
class ToneRepository;

/// What the writing entries work with. Pointers must outlive the engine; none may be null except
/// `tones` and `language` (no saved tones; languages unknown).
struct AIEngineServices
{
    std::shared_ptr<AIProviderFactory> providers;
    /// The per-feature model choices live here ("SelectedNestedArray").
    SyncedKeyValueStore* synced = nullptr;
    /// The user defaults: "diffTimeout", "lastFailedActionAndModel", earlier model choices.
    KeyValueStore* defaults = nullptr;
    /// The program's client, held weakly: a command resuming after a wait (the keychain, a reply)
    /// may find the program gone, and its requests then end as quitting.
    std::weak_ptr<HttpClient> http;
    /// The entries' own tones, which live as long as the engine they build; read before any wait.
    const ToneRepository* tones = nullptr;
    const LanguageIdentifier* language = nullptr;
    WritingHost* host = nullptr;
    /// The writing-action table: the action with this title, or the table's first.
    std::function<WritingAction(const QString& title)> findAlgo;
    /// Where the completion-style requests go (OpenAI, the maker's backend).
    CompletionsEndpoints completionEndpoints;
    /// The maker's backend access key lives here.
    SecretStore* secrets = nullptr;
    bool tovaloEdition = false;
    /// How long a long generation may take.
    std::chrono::milliseconds generationTimeout { std::chrono::seconds(300) };
};

/// Holds one command's share of the busy indicators; ends it once, when asked or when dropped,
/// so every road of a command ends its busy state exactly once and two commands never end each
/// other's.
class BusyTicket
{
public:
    BusyTicket() = default;
    explicit BusyTicket(AIEngine* engine);
    BusyTicket(BusyTicket&& other) noexcept;
    BusyTicket& operator=(BusyTicket&& other) noexcept;
    ~BusyTicket() { end(); }
    void end();
    bool active() const { return m_active; }

private:
    QPointer<AIEngine> m_engine;
    bool m_active = false;
};

/// The entries through which the writing features turn a command and the user's text into one
/// whole answer (nothing is streamed on this road) and place it: back into the front application,
/// into a result window, or into the template windows. A failure is an error report in the error
/// window titled "Backend Error", never answer text.
///
/// Every entry returns a task that ends once its result has been placed (callers that do not
/// wait detach it). GUI thread.
class AIEngine : public QObject
{
    Q_OBJECT
public:
    explicit AIEngine(AIEngineServices services, QObject* parent = nullptr);
    ~AIEngine() override;

    /// The title of the window a failed writing command opens.
    static inline const QString backendErrorTitle = QStringLiteral("Backend Error");

    // ---- writing commands ----
    /// Runs a writing command on the user's text: the feature's model, the action's prompt, the
    /// busy indicators while the request runs, and the answer placed by the result handlers. An
    /// action whose title is empty is looked up by `title`; the brain `supplied` draws on stays.
    /// `conversation` is the redaction scope `brainContext` was searched in: the command's request
    /// shares it, so each person keeps the placeholder the search gave them.
    QCoro::Task<void> getCompletion(QString title, QString text, WritingAction supplied,
        std::optional<ModelPreference> modelPref = std::nullopt, std::optional<QString> brainContext = std::nullopt,
        std::optional<QString> conversation = std::nullopt);

    /// One prompt to a chat model, with the system prompt of its request type, redacted under a
    /// scope of its own; the whole answer (real values put back) or the error. `redactionBrain` and
    /// `conversation` as in `askModel`.
    QCoro::Task<Result<QString>> returnChatResponse(ModelPreference modelData, QString prompt, QString type = QString(),
        double temp = 0.5, std::optional<QString> redactionBrain = std::nullopt,
        std::optional<QString> conversation = std::nullopt);

    /// One prompt to the preference's chat model with the given system prompt, under a redaction
    /// scope of its own: a fresh id under `redactionBrain` (the brain's id when a brain's text is
    /// in the prompt, see `redactionScopeOf`), else under "default". A request that serves a
    /// conversation gives its id as `conversation`, so each person keeps that conversation's
    /// placeholder.
    QCoro::Task<Result<QString>> askModel(ModelPreference modelData, QString systemPrompt, QString prompt, double temp,
        std::optional<QString> redactionBrain = std::nullopt, std::optional<QString> conversation = std::nullopt);

    /// One prompt to the completion-style interface of the preference's service, redacted under
    /// `redactionBrain` and in the scope of `conversation` as in `askModel`. A service without that
    /// interface is an error.
    QCoro::Task<Result<QString>> completionResponse(ModelPreference modelData, QString prompt, double temperature,
        int tokens, std::optional<QString> redactionBrain = std::nullopt,
        std::optional<QString> conversation = std::nullopt);

    // ---- classic completion calls ----
    /// One answer to the caller, or the error (never an error message as if it were the answer).
    /// A non-empty `type` names the usage event recorded for the request ("EmailTemplate" for
    /// "email"); `tokens` limits completion-style models, which always run at 0.5. `redactionBrain` as
    /// in `askModel`.
    QCoro::Task<Result<QString>> getCompletionDataAsync(ModelPreference modelPref, QString prompt, double temp,
        QString type, double tokens, QString title, std::optional<QString> redactionBrain = std::nullopt,
        std::optional<QString> conversation = std::nullopt);

    // ---- busy state ----
    BusyTicket beginBusy() { return BusyTicket(this); }
    bool isBusy() const { return m_busyCount > 0; }

    /// The choice of the command's feature when one is stored.
    std::optional<ModelPreference> featureModel(const QString& title) const;
    ModelPreference defaultSnippetModel() const;
    ModelPreference defaultRewriteModel() const;
    /// The edition's default model, for features with no choice stored.
    ModelPreference defaultModelPreference() const;

    const AIEngineServices& services() const { return m_services; }
    /// The text the last writing command worked on; the result windows' follow-ups start from it.
    const QString& currentPrompt() const { return m_currentPrompt; }

    /// Stores "<action> - <model> - <provider>" under "lastFailedActionAndModel".
    void saveLastFailedActionAndModel(const QString& action, const ModelPreference& preference);
    /// An error report: usage event "AI.Error", the failed command remembered, the error window.
    void reportError(
        const QString& commandTitle, const ModelPreference& preference, const ErrorReport& report, const QString& info);

    /// The last writing command failed and can be run again on the same text (its selection is
    /// kept until another command runs).
    bool canRetryLastFailed() const { return m_lastFailed.has_value(); }
    /// The provider the last failed command asked; empty when none failed.
    QString lastFailedProvider() const;
    /// Runs the last failed command again as it was asked; nothing when none failed.
    QCoro::Task<void> retryLastFailed();

private:
    friend class BusyTicket;
    void busyStarted();
    void busyEnded();

    struct Command;
    static QCoro::Task<void> runCommand(QPointer<AIEngine> self, std::shared_ptr<Command> command);
    static QCoro::Task<void> runEdit(QPointer<AIEngine> self, std::shared_ptr<Command> command);
    void placeAnswer(Command& command, const QString& answer);
    void routeAnswer(Command& command, const QString& answer);

    /// What `getCompletion` was asked, for a retry of the command that failed.
    struct CommandRequest
    {
        QString title;
        QString text;
        WritingAction supplied;
        std::optional<ModelPreference> modelPref;
        std::optional<QString> brainContext;
        std::optional<QString> conversation;
        ModelPreference asked;
    };
    void rememberFailure(const Command& command);

    AIEngineServices m_services;
    std::optional<CommandRequest> m_lastFailed;
    int m_busyCount = 0;
    QString m_currentPrompt;
};

/// One prompt to the preference's chat model with the given system prompt, under a redaction
/// scope of its own (the brain's given, else "default", and a fresh id): what `AIEngine::askModel` sends, for the
/// services built before the engine (the meeting summaries of the indexing pipeline).
QCoro::Task<Result<QString>> askModelOnce(std::shared_ptr<AIProviderFactory> factory, ModelPreference modelData,
    QString systemPrompt, QString prompt, double temp, std::optional<QString> redactionBrain = std::nullopt,
    std::optional<QString> conversation = std::nullopt);

} // namespace corvane
