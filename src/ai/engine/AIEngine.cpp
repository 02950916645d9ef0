/*
 * Takes a writing command from its title and selected text to a model's answer, then pastes the
 * answer or shows it in a window. getCompletion fills a shared Command, settles action and model,
 * sends some titles straight to a window and passes the rest to runEdit or runCommand. Those ask
 * through the chat path, which ends in askModelOnce, or through completionResponse, and test a
 * QPointer after the wait because the engine may be gone by then. Busy tickets count the running
 * work for the host. A failed command is remembered for retryLastFailed until the next command
 * starts.
 */
#include "ai/engine/AIEngine.h"

#include "ai/completions/CompletionsClient.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "redaction/ProgramText.h"

#include <QUuid>

#include <cmath>

namespace corvane {

namespace ai_engine_detail {

QString trimmed(const QString& text)
{
    return trimmingLeadingAndTrailingSpaces(text);
}

// An answer without completions or choices becomes an empty text, so the caller sees a success
// with nothing in it and not a failure.
QString firstChoiceText(const std::vector<LegacyCompletion>& completions)
{
    if (completions.empty() || completions.front().choices.empty()) {
        return {};
    }
    return trimmed(completions.front().choices.front().text);
}

// A failure always carries words the user can read, even when the layer below gave none.
QString readable(const AppError& error)
{
    return error.message().isEmpty() ? QStringLiteral("The AI service did not answer.") : error.message();
}

} // namespace ai_engine_detail

// ---- busy state ----

BusyTicket::BusyTicket(AIEngine* engine)
    : m_engine(engine)
    , m_active(engine != nullptr)
{
    // A ticket made without an engine is inactive, and ending it does nothing.
    if (engine) {
        engine->busyStarted();
    }
}

// Moves the duty to end the count along with the ticket. The source is left inactive; otherwise
// one start would be ended twice.
BusyTicket::BusyTicket(BusyTicket&& other) noexcept
    : m_engine(std::move(other.m_engine))
    , m_active(std::exchange(other.m_active, false))
{ }

BusyTicket& BusyTicket::operator=(BusyTicket&& other) noexcept
{
    if (this != &other) {
        // The work this ticket already stands for is ended before it is replaced, or its count
        // would never come down. The self-assignment test above keeps a ticket from ending its own
        // work.
        end();
        m_engine = std::move(other.m_engine);
        m_active = std::exchange(other.m_active, false);
    }
    return *this;
}

// May be called repeatedly: the flag is cleared before the engine is called, so a second call
// returns at once. That lets a command end its ticket early on one path without tracking whether
// it already did.
void BusyTicket::end()
{
    if (!std::exchange(m_active, false)) {
        return;
    }
    if (m_engine) {
        m_engine->busyEnded();
    }
}

// Only the step from 0 to 1 reaches the host. Two overlapping commands take the count through 1,
// 2, 1, 0 and cause one setBusy(true) and one setBusy(false).
void AIEngine::busyStarted()
{
    if (m_busyCount++ == 0 && m_services.host) {
        m_services.host->setBusy(true);
    }
}

void AIEngine::busyEnded()
{
    // The first test keeps the count from going below zero. The decrement comes before the host
    // test, so the count stays right without a host.
    if (m_busyCount > 0 && --m_busyCount == 0 && m_services.host) {
        m_services.host->setBusy(false);
    }
}

// ---- engine ----

struct AIEngine::Command
{
    QString title;
    QString text;
    // The action in effect, which getCompletion may have looked up by title; `supplied` stays as
    // the caller gave it, and placedAnswer receives both.
    WritingAction action;
    WritingAction supplied;
    ModelPreference preference;
    WritingPrompt parts;
    // The text that is sent, after the Markdown check; `parts` keeps the composed pieces that
    // placedAnswer needs later.
    QString prompt;
    int tokenLimit = 2500;
    std::optional<QString> conversation;
    // Set only once getCompletion is past the titles that just open a window, so those never show
    // as busy.
    BusyTicket busy;
    /// The call as it was made, so a failure can be run again.
    CommandRequest request;
};

// The request keeps the model the caller passed, while `asked` records the one really used, since
// a feature's own choice can replace the caller's. lastFailedProvider reads `asked`; a retry
// passes on the caller's model.
void AIEngine::rememberFailure(const Command& command)
{
    m_lastFailed = command.request;
    m_lastFailed->asked = command.preference;
}

QString AIEngine::lastFailedProvider() const
{
    return m_lastFailed ? m_lastFailed->asked.provider : QString();
}

QCoro::Task<void> AIEngine::retryLastFailed()
{
    if (!m_lastFailed) {
        co_return;
    }
    // Copied out before the reset, since the arguments below would otherwise refer to a request
    // that no longer exists.
    const CommandRequest request = *m_lastFailed;
    m_lastFailed.reset();
    // Goes through the whole command again, so a feature model changed since the failure is picked
    // up on the retry.
    auto running = getCompletion(
        request.title, request.text, request.supplied, request.modelPref, request.brainContext, request.conversation);
    co_await std::move(running);
}

AIEngine::AIEngine(AIEngineServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

AIEngine::~AIEngine() = default;

// Builds a storage view for this one call. An empty result, also given when there is no synced
// store, leaves the caller's model in place.
std::optional<ModelPreference> AIEngine::featureModel(const QString& title) const
{
    if (!m_services.synced) {
        return std::nullopt;
    }
    FeatureModelStorage storage(*m_services.synced, m_services.defaults, m_services.tovaloEdition);
    return storage.getMapping(title);
}

// Without a synced store this returns a default-constructed preference, as do the two methods
// after it.
ModelPreference AIEngine::defaultSnippetModel() const
{
    if (!m_services.synced) {
        return ModelPreference();
    }
    FeatureModelStorage storage(*m_services.synced, m_services.defaults, m_services.tovaloEdition);
    return storage.getDefaultSnippetModel();
}

ModelPreference AIEngine::defaultRewriteModel() const
{
    if (!m_services.synced) {
        return ModelPreference();
    }
    FeatureModelStorage storage(*m_services.synced, m_services.defaults, m_services.tovaloEdition);
    return storage.getDefaultRewriteModel();
}

ModelPreference AIEngine::defaultModelPreference() const
{
    if (!m_services.synced) {
        return ModelPreference();
    }
    FeatureModelStorage storage(*m_services.synced, m_services.defaults, m_services.tovaloEdition);
    return storage.getDefaultModelPreference();
}

// Writes one text in the form "Fix grammar - gpt-5-mini - " followed by the provider. There is a
// single key, so each failure replaces the one before.
void AIEngine::saveLastFailedActionAndModel(const QString& action, const ModelPreference& preference)
{
    if (m_services.defaults) {
        m_services.defaults->setValue(QStringLiteral("lastFailedActionAndModel"),
            QString(action + QStringLiteral(" - ") + preference.model + QStringLiteral(" - ") + preference.provider));
    }
}

void AIEngine::reportError(
    const QString& commandTitle, const ModelPreference& preference, const ErrorReport& report, const QString& info)
{
    // The event and the stored record come before the host test, so a failure is recorded even
    // when no window can be opened.
    trackLog(QStringLiteral("AI.Error"), UsageProperties { { QStringLiteral("info"), UsageValue(info) } });
    saveLastFailedActionAndModel(commandTitle, preference);
    if (m_services.host) {
        m_services.host->openErrorWindow(AIEngine::backendErrorTitle, report.message, report.image);
    }
}

// `type` selects the system prompt: runCommand passes the command's title, getCompletionDataAsync
// the request type. It is not a coroutine itself; it returns the task made further down.
QCoro::Task<Result<QString>> AIEngine::returnChatResponse(ModelPreference modelData, QString prompt, QString type,
    double temp, std::optional<QString> redactionBrain, std::optional<QString> conversation)
{
    const QString systemPrompt = type == u"presentation" ? presentationSystemPrompt() : getSystemPrompt(type);
    return askModel(std::move(modelData), systemPrompt, std::move(prompt), temp, std::move(redactionBrain),
        std::move(conversation));
}

QCoro::Task<Result<QString>> AIEngine::askModel(ModelPreference modelData, QString systemPrompt, QString prompt,
    double temp, std::optional<QString> redactionBrain, std::optional<QString> conversation)
{
    // Passes the factory as a shared pointer into a free function, so the running request holds
    // what it needs and does not reach back into the engine.
    return askModelOnce(m_services.providers, std::move(modelData), std::move(systemPrompt), std::move(prompt), temp,
        std::move(redactionBrain), std::move(conversation));
}

// Parameters are taken by value because a coroutine keeps copies of them in its frame; references
// could outlive the caller's variables while the request waits.
QCoro::Task<Result<QString>> askModelOnce(std::shared_ptr<AIProviderFactory> factory, ModelPreference modelData,
    QString systemPrompt, QString prompt, double temp, std::optional<QString> redactionBrain,
    std::optional<QString> conversation)
{
    auto creating = factory->createAIProvider(modelData, systemPrompt, temp);
    Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(creating);
    if (!provider) {
        co_return Failure(provider.error());
    }
    // Each request gets a redaction scope of its own, so two requests never mix their values, unless
    // it serves a conversation, whose scope it shares; a brain's text in it leaves under that
    // brain's own setting.
    (*provider)->setRedactionBrainId(redactionBrain.value_or(QStringLiteral("default")));
    (*provider)->setRedactionContextId(conversation.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // sendMessage reports failure by throwing. An AppException is turned into a Failure here, so
    // callers check only the Result; other exceptions pass through.
    try {
        auto sending = (*provider)->sendMessage(prompt);
        QString answer = co_await std::move(sending);
        co_return answer;
    } catch (const AppException& failure) {
        print("CHAT API Called failed", failure.error().message());
        // The error window says which server failed.
        co_return Failure((*provider)->withServerNamed(failure.error()));
    }
}

QCoro::Task<Result<QString>> AIEngine::completionResponse(ModelPreference modelData, QString prompt, double temperature,
    int tokens, std::optional<QString> redactionBrain, std::optional<QString> conversation)
{
    // May be empty for a provider name that is not recognized. An empty optional equals none of
    // the kinds below, so such a provider counts as not offered.
    const std::optional<AIProviderEnum> kind = modelData.providerKind();
    // Tovalo's key belongs to Tovalo's service; outside its edition no session may carry it elsewhere.
    const bool offered = kind == AIProviderEnum::openAI || kind == AIProviderEnum::corvane
        || (kind == AIProviderEnum::tovalo && m_services.tovaloEdition);
    // Refuses before a key is read or a client is built, also when the HTTP session, the factory
    // or the secret store is gone. A Tovalo model outside its edition ends here.
    if (!offered || m_services.http.expired() || !m_services.providers || !m_services.secrets) {
        co_return Failure(AppError(completionsErrorDomain, int(CompletionsError::unsupported),
            QStringLiteral("The model \"%1\" answers only through the completion interface, which %2 does not offer. "
                           "Choose a chat model for this feature.")
                .arg(modelData.model,
                    modelData.provider.isEmpty() ? QStringLiteral("this service") : modelData.provider)));
    }
    CompletionsClientSetup setup;
    if (kind == AIProviderEnum::openAI) {
        // The engine can be destroyed during the key lookup, and a member coroutine does not keep
        // `this` alive. The factory is copied into a local so that it outlasts the wait.
        QPointer<AIEngine> self(this);
        std::shared_ptr<AIProviderFactory> factory = m_services.providers;
        auto reading = factory->getProviderMeta(*kind);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        if (!self) {
            // The engine and the services it names went with the program while the keychain
            // answered; the factory's own creations end the same way.
            co_return Failure(AppError(providerFactoryErrorDomain, int(ProviderFactoryError::stopped),
                QStringLiteral("Connecting to %1 stopped: the program is quitting").arg(aiProvider::title(*kind))));
        }
        // A missing entry is no failure at this point; the key just keeps its initial value.
        if (meta) {
            setup.apiKey = meta->apiKey;
        }
    }
    setup.provider = modelData.provider;
    setup.tovaloEdition = m_services.tovaloEdition;
    setup.endpoints = m_services.completionEndpoints;
    // Uses the same fallback brain as the chat path, so both interfaces treat a request without a
    // brain alike.
    setup.redactionBrain = redactionBrain.value_or(QStringLiteral("default"));
    setup.conversation = std::move(conversation);
    // The client lives in the coroutine frame, so it is still there while the send is awaited.
    // Nothing after that wait touches the engine, so no second `self` test follows.
    CompletionsClient client(m_services.http, m_services.providers->redactor(), *m_services.secrets, setup);
    auto sending = AIProviderFactory::createAIRegularProvider(modelData, prompt, temperature, tokens, client);
    Result<std::vector<LegacyCompletion>> completions = co_await std::move(sending);
    if (!completions) {
        co_return Failure(completions.error());
    }
    co_return ai_engine_detail::firstChoiceText(*completions);
}

QCoro::Task<void> AIEngine::getCompletion(QString title, QString text, WritingAction supplied,
    std::optional<ModelPreference> modelPref, std::optional<QString> brainContext, std::optional<QString> conversation)
{
    auto command = std::make_shared<Command>();
    // Filled first, with the arguments as they came in: `conversation` is moved away a few lines
    // below, and the action and model may be replaced.
    command->request = CommandRequest { title, text, supplied, modelPref, brainContext, conversation, {} };
    // A new command's text replaces the one a retry would have used.
    m_lastFailed.reset();
    command->title = title;
    command->text = text;
    command->supplied = supplied;
    command->action = supplied;
    command->preference = modelPref.value_or(ModelPreference());
    command->conversation = std::move(conversation);
    // An empty supplied title means the caller named only a command, so the action is looked up by
    // that title. Without a lookup function the action consists of the title alone.
    if (supplied.title.isEmpty()) {
        command->action = m_services.findAlgo ? m_services.findAlgo(title) : WritingAction { title };
        // The table's instruction and closing are the program's words ("Translate the following to
        // Swedish"): only the selection between them is the user's and scanned for personal data.
        command->action.prompt = programText::ours(command->action.prompt);
        command->action.out = programText::ours(command->action.out);
        // The brain's passages in the prompt leave under that brain's setting, whichever row the
        // title finds.
        if (supplied.brainName && !command->action.brainName) {
            command->action.brainName = supplied.brainName;
            command->action.brainId = supplied.brainId;
        }
        // A model chosen for the feature wins over the one the caller passed, which serves only
        // when there is no mapping.
        if (std::optional<ModelPreference> mapped = featureModel(title)) {
            command->preference = *mapped;
        }
    } else if (supplied.title == u"Tone rewrite" && !modelPref) {
        // Applies only when the caller named no model; a model passed for "Tone rewrite" stands.
        command->preference = defaultRewriteModel();
    }
    WritingHost* host = m_services.host;
    host->recordPointer();
    // This title and the next two only open a window and return before any ticket is taken or
    // model is asked. They come before the empty-text test, so they also work without a selection.
    if (title == u"Create a presentation") {
        host->openPresentationWindow(QStringLiteral("Presentation"));
        co_return;
    }
    if (title == u"Repurpose") {
        host->openRepurposeWindow(QStringLiteral("Corvane - Repurpose Content"), removeLimiters(text));
        co_return;
    }
    if (title == u"Smart reply") {
        host->openReplyEmailWindow(QStringLiteral("Smart Reply"), text);
        co_return;
    }
    // Without a selection, only a command with a supplied action goes on; a bare title ends here
    // silently.
    if (title == u"Recipes" || (text.isEmpty() && supplied.title.isEmpty())) {
        co_return;
    }
    command->busy = beginBusy();
    command->tokenLimit = title == u"Smart write" ? 2500 : command->action.maxTokens;
    // Tested before the prompt is composed, because runEdit builds its own prompt from the raw
    // text and needs neither `parts` nor the Markdown check.
    if (isEditMode(text)) {
        auto editing = runEdit(QPointer<AIEngine>(this), command);
        co_await std::move(editing);
        co_return;
    }
    command->parts = composeWritingPrompt(command->action, text, brainContext, m_services.language);
    m_currentPrompt = command->parts.before;
    command->prompt = checkMarkdownCommand(command->parts.prompt, host->capturedTextType());
    // The command is shared with the coroutine, which also gets a guarded pointer. Nothing here
    // uses the engine after the wait, since it may be gone by then.
    auto running = runCommand(QPointer<AIEngine>(this), command);
    co_await std::move(running);
}

QCoro::Task<void> AIEngine::runCommand(QPointer<AIEngine> self, std::shared_ptr<Command> command)
{
    // This reference stays valid across the waits because the `command` parameter shares ownership
    // of the object.
    const QString& title = command->title;
    // These three hand the question and the model to the chat window and ask nothing here, so the
    // ticket ends as soon as the chat is open.
    if (title == u"Summarize" || title == u"Counter argument" || title == u"Explain code") {
        ChatOpening opening;
        // The chat takes the whole question as the user's, as it takes what the user types.
        opening.question = programText::unmarked(command->prompt);
        opening.model = command->preference.model;
        opening.provider = command->preference.provider;
        if (title == u"Explain code") {
            opening.explainInstruction = programText::unmarked(command->action.prompt);
        }
        self->m_services.host->openChat(opening);
        command->busy.end();
        co_return;
    }
    // Decided once and used again on failure, so the error report fits the interface that was
    // asked.
    const bool chat = AIProviderFactory::isChatModel(command->preference);
    Result<QString> answer = QString();
    const std::optional<QString> redactionBrain = redactionBrainOf(command->action);
    if (chat) {
        // The chat path uses a fixed temperature of 0.5; the action's temperature and token limit
        // go only to the completion interface.
        auto asking = self->returnChatResponse(
            command->preference, command->prompt, title, 0.5, redactionBrain, command->conversation);
        answer = co_await std::move(asking);
    } else {
        auto asking = self->completionResponse(command->preference, command->prompt, command->action.temperature,
            command->tokenLimit, redactionBrain, command->conversation);
        answer = co_await std::move(asking);
    }
    // The engine went away during the wait, so the answer is dropped: host and services can no
    // longer be reached through it.
    if (!self) {
        co_return;
    }
    if (!answer) {
        const QString message = ai_engine_detail::readable(answer.error());
        command->busy.end();
        // Remembered before the error is reported, so that the failed provider and the retry are
        // already available when the host opens the error window.
        self->rememberFailure(*command);
        self->reportError(title, command->preference,
            chat ? chatErrorReport(message) : completionErrorReport(message, self->m_services.tovaloEdition), message);
        co_return;
    }
    self->routeAnswer(*command, *answer);
}

// The fill-in mode asks the feature's own model to fill the marked gaps; the old edit engine it
// was built for is gone.
QCoro::Task<void> AIEngine::runEdit(QPointer<AIEngine> self, std::shared_ptr<Command> command)
{
    // The instruction goes in front of the whole selection, with its gaps left in place; the
    // composed writing prompt is not used.
    const QString prompt = QStringLiteral("Replace [] with suitable content.\n\n") + command->text;
    // Takes the chat path whatever the model is, with 0.7 as temperature, and the title again
    // selects the system prompt.
    auto asking
        = self->returnChatResponse(command->preference, prompt, command->title, 0.7, redactionBrainOf(command->action));
    Result<QString> answer = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    command->busy.end();
    if (answer) {
        self->m_services.host->pasteIntoSource(ai_engine_detail::trimmed(*answer));
        co_return;
    }
    const QString description = ai_engine_detail::readable(answer.error());
    trackLog(QStringLiteral("ERROR"), UsageProperties { { QStringLiteral("info"), UsageValue(description) } });
    trackLog(QStringLiteral("getCompletion-error"),
        UsageProperties { { QStringLiteral("info"),
            UsageValue(QStringLiteral("error - ") + description + command->title + u' ' + command->preference.model
                + u' ' + command->preference.provider) } });
    self->saveLastFailedActionAndModel(command->title, command->preference);
    self->rememberFailure(*command);
    // Only an error containing this phrase gets an image. The message is lowercased first, so its
    // capitals do not matter.
    const QString image = description.toLower().contains(u"response could not be decoded because")
        ? QStringLiteral("OpenAIPayment")
        : QString();
    self->m_services.host->openErrorWindow(AIEngine::backendErrorTitle, description, image);
}

void AIEngine::routeAnswer(Command& command, const QString& answer)
{
    // A window shows the answer as it came; only the paste path shapes it with placedAnswer.
    if (command.action.openWindow) {
        command.busy.end();
        m_services.host->openGenericWindow(QStringLiteral("Corvane - ") + command.title, answer);
        return;
    }
    placeAnswer(command, answer);
}

void AIEngine::placeAnswer(Command& command, const QString& answer)
{
    const QString text = placedAnswer(answer, command.title, command.action, command.supplied, command.parts);
    // The paste comes before the busy state ends, and the diff is offered only afterwards, because
    // it sets the original selection against the text just pasted.
    m_services.host->pasteIntoSource(text);
    command.busy.end();
    const WritingAction& action = command.action;
    // A snippet written without a selection has no earlier text to compare, so it offers no diff.
    const bool offersDiff = action.title == u"Fix grammar" || action.parent == u"Rewrite"
        || (action.title == u"Snippet" && !command.text.isEmpty());
    if (!offersDiff || !m_services.defaults) {
        return;
    }
    const double timeout = m_services.defaults->doubleValue(QStringLiteral("diffTimeout"));
    // The fraction is cut off first: 0.5 becomes 0 and offers no diff, 1.5 becomes 1 and does.
    // Infinite and NaN values are ruled out before that.
    if (std::isfinite(timeout) && std::trunc(timeout) != 0) {
        m_services.host->offerDiff(command.text, text);
    }
}

// Returns the answer to the caller in place of pasting it, and a failure opens no window and is
// not remembered for a retry. The unnamed parameter is ignored.
QCoro::Task<Result<QString>> AIEngine::getCompletionDataAsync(ModelPreference modelPref, QString prompt, double temp,
    QString type, double tokens, QString, std::optional<QString> redactionBrain, std::optional<QString> conversation)
{
    BusyTicket busy = beginBusy();
    // The usage event is named after the type itself, except that "email" is logged as
    // "EmailTemplate"; an empty type logs nothing.
    if (!type.isEmpty()) {
        trackLog(type == u"email" ? QStringLiteral("EmailTemplate") : type);
    }
    Result<QString> answer = QString();
    if (AIProviderFactory::isChatModel(modelPref)) {
        // The request type picks the system prompt: a presentation's teaches the slide format.
        auto asking = returnChatResponse(modelPref, prompt, type, temp, redactionBrain, std::move(conversation));
        answer = co_await std::move(asking);
    } else {
        // `temp` applies to the chat path only; here the temperature is 0.5. The token count is
        // cut to a whole number, so 2500.9 becomes 2500.
        auto asking = completionResponse(
            modelPref, prompt, 0.5, int(tokens), std::move(redactionBrain), std::move(conversation));
        answer = co_await std::move(asking);
    }
    if (!answer) {
        // The error's text may quote the request; the kind is enough here.
        print("Fetching failed with error ", answer.error().domain(), answer.error().code());
    }
    co_return answer;
}

} // namespace corvane

#include "moc_AIEngine.cpp"
