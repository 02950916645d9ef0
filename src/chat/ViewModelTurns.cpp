#include "chat/ViewModel.h"
#include "chat/ViewModelDetail.h"

#include "ai/provider/BaseAIProvider.h"
#include "ai/tools/ToolIntentMatcher.h"
#include "chat/MessageAttachments.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"
#include "redaction/ProgramText.h"
#include "text/ModelReplyText.h"

#include <QCoro/QCoroAsyncGenerator>

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace corvane::chat {

QStringList extractURLs(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral("(?:\\bhttps?://|www\\.)[^\\s<>\"']+"), QRegularExpression::CaseInsensitiveOption);
    QStringList urls;
    QRegularExpressionMatchIterator it = address.globalMatch(text);
    while (it.hasNext()) {
        QString url = it.next().captured();
        // Sentence punctuation after an address is not part of it.
        while (!url.isEmpty() && QStringLiteral(".,;:!?)]}").contains(url.back())) {
            url.chop(1);
        }
        if (url.startsWith(QStringLiteral("www."))) {
            url.prepend(QStringLiteral("https://"));
        } else if (!url.contains(QStringLiteral("://"))) {
            continue;
        }
        if (QUrl(url, QUrl::StrictMode).isValid() && !urls.contains(url)) {
            urls << url;
        }
    }
    return urls;
}

namespace view_model_detail {

const QString contextBlockPrefix = QStringLiteral("Use the following contexts to answer, <Context>");

TextStream emptyAnswer()
{
    co_return;
}

QString contextThenQuestion(const QString& contextBlock, const QString& asked)
{
    return programText::oursWherever(contextBlock, { contextBlockPrefix, contextBlockEnd })
        + programText::ours(questionJoint) + asked;
}

QStringList passagesOf(const QString& contextBlock)
{
    QStringList passages;
    for (const QString& piece :
        splitByRegex(getContentInsideContext(contextBlock), QStringLiteral("Context \\d+\\:"))) {
        const QString passage = piece.trimmed();
        if (!passage.isEmpty()) {
            passages << passage;
        }
    }
    return passages;
}

/// A dropped file as a local path: the composer keeps some as file addresses.
QString droppedLocalPath(const QString& dropped)
{
    return dropped.contains(QStringLiteral("://")) ? QUrl(dropped).toLocalFile() : dropped;
}

/// The agent's input: the typed text, then the dropped files and the brain files the user focused
/// on, so its tools can open them. The files go by the names `names` gives them, never by their
/// folders, which name the user's account; the tools turn the names back into the files.
QString agentPromptFor(
    const QString& text, const QStringList& filesDropped, const QStringList& fileFilter, ModelFileNames& names)
{
    QString prompt = text;
    QStringList encoded;
    for (const QString& dropped : filesDropped) {
        // Only what would break the list is escaped: a name leaves as the user wrote it, so the
        // people and firms it names are found and redacted as in the rest of the question, and the
        // tools take back the name the model repeats.
        QString name = names.nameOf(droppedLocalPath(dropped));
        name.replace(u'%', QStringLiteral("%25"))
            .replace(u',', QStringLiteral("%2C"))
            .replace(u'\n', QStringLiteral("%0A"))
            .replace(u'\r', QStringLiteral("%0D"));
        encoded << name;
    }
    if (!encoded.isEmpty()) {
        prompt += QStringLiteral("\nAttached file paths: ") + encoded.join(QStringLiteral(", "));
    }
    if (!fileFilter.isEmpty()) {
        const QStringList focused = names.namesOf(fileFilter);
        prompt += QStringLiteral("\nUser has selected these brain files to focus on: ")
            + focused.join(QStringLiteral(", "));
        prompt += QStringLiteral("\nFull paths for BrainFileReader: ") + focused.join(QStringLiteral(", "));
    }
    return prompt;
}

/// One request on a fresh copy of `provider`: the session's conversation is never touched. The
/// copy keeps the provider's redaction scope, so what the assistant's helpers send is redacted
/// like any chat message.
QCoro::Task<QString> oneShotModelCall(std::shared_ptr<BaseAIProvider> provider, QString systemPrompt, QString message)
{
    std::shared_ptr<BaseAIProvider> copy = provider->copyWithFreshHistory();
    copy->updateSystemMsg(systemPrompt);
    auto sending = copy->sendMessage(message);
    co_return co_await std::move(sending);
}

} // namespace view_model_detail

using namespace view_model_detail;

QCoro::Task<void> ViewModel::sendTapped(QString text, QStringList fileDroped, QStringList names, bool agenticChatMode)
{
    QPointer<ViewModel> self(this);
    inputMessage.clear();
    const QStringList filter = session().fileFilterSelected;
    auto sending = send(ChatTurnRequest { .text = std::move(text),
        .filesDropped = std::move(fileDroped),
        .names = std::move(names),
        .agentic = agenticChatMode,
        .fileFilter = filter });
    co_await std::move(sending);
    if (!self) {
        co_return;
    }
    sendWillChange();
    session().fileFilterSelected.clear();
}

void ViewModel::ensureSendingProvider()
{
    if (m_api || !m_services.providerFor) {
        return;
    }
    ChatSessionState& state = session();
    // A message sent before the chat has chosen a model (a new chat, a thread stored without one)
    // goes to the chat feature's model, and the thread keeps that one.
    if (state.currentModel.provider.isEmpty() && m_services.defaultChatModel) {
        sendWillChange();
        state.currentModel = getDefaultChatModel();
    }
    m_api = m_services.providerFor(state.currentModel);
    // The open thread's system message was settled before any provider existed to hold it.
    if (m_api && !state.currentSystemMessage.isEmpty()) {
        m_api->updateSystemMsg(state.currentSystemMessage);
    }
}

void ViewModel::sendLocal(const QString& input, bool hideFirst, bool loadMessage)
{
    if (input.isEmpty()) {
        return;
    }
    ensureSendingProvider();
    if (m_api) {
        m_api->setHideFirst(hideFirst);
    }
    inputMessage.clear();
    detach(send(ChatTurnRequest { .text = input, .loadMessage = loadMessage }),
        QStringLiteral("Send on the user's behalf"));
}

QCoro::Task<void> ViewModel::send(ChatTurnRequest request)
{
    const QString text = std::move(request.text);
    const QStringList fileDroped = std::move(request.filesDropped);
    const QStringList names = std::move(request.names);
    const bool loadMessage = request.loadMessage;
    const bool agenticChatMode = request.agentic;
    const QStringList fileFilterSelected = std::move(request.fileFilter);
    QPointer<ViewModel> self(this);
    ChatSessionState& state = session();
    ensureSendingProvider();
    if (!m_api && m_services.providerArrival) {
        // Sent in the first moments after launch, the message would be told no model is set up
        // while the saved connection of the chosen one is still being read.
        auto arriving = m_services.providerArrival(state.currentModel);
        co_await std::move(arriving);
        if (!self) {
            co_return;
        }
        ensureSendingProvider();
    }
    const ModelPreference model = state.currentModel;

    if (isThreadStreaming(state.currentUUID)) {
        print(QStringLiteral("Blocking duplicate query - thread is already streaming"), state.currentUUID->toString());
        sendWillChange();
        m_banners.append(ChatBanner { QUuid::createUuid(), duplicateSendMessage, true, std::chrono::seconds(5) });
        co_return;
    }

    if (m_services.newMessageAsksAgain) {
        m_services.newMessageAsksAgain();
    }

    // Whether the thread exists is the store's answer: the loaded list holds only a page of one
    // brain's threads, and creating a stored thread again would replace it.
    bool stored = false;
    if (state.currentUUID) {
        Result<std::optional<BrainMessages>> found = m_services.threads->store().threadById(*state.currentUUID);
        stored = found.ok() && found->has_value();
    }
    if (!stored) {
        const QUuid id = state.currentUUID.value_or(QUuid::createUuid());
        // A failed save is logged by the operation; the send goes on under the new id.
        (void)m_services.threads->ops().createThreads(
            untitledThreadTitle, id, model, m_api ? m_api->systemMessage().content : QString());
        state.currentUUID = id;
    }
    const QUuid threadId = *state.currentUUID;

    // Fixed rules first, in order; only a message none of them settles goes to the classifier.
    bool useAgenticMode = false;
    bool needsClassification = false;
    if (!names.isEmpty()) {
        print(QStringLiteral("🤖 Workflow detected - bypassing agentic mode"));
    } else if (!isGeneralChat(state.selectedBrain, state.selectedBrainId)
        && m_brains.isInstructionOnly(state.selectedBrain)) {
        print(QStringLiteral("📝 Instruction-only brain — disabling agentic mode (no files to search)"));
    } else if (agenticChatMode) {
        useAgenticMode = true;
        print(QStringLiteral("🤖 User explicitly enabled agentic mode - respecting choice"));
    } else if (ToolIntentMatcher::matchesExportForceIntent(text)) {
        useAgenticMode = true;
        print(QStringLiteral("📄 Export intent detected - forcing agentic mode for Export tool"));
    } else if (ToolIntentMatcher::matchesSupportForceIntent(text)) {
        useAgenticMode = true;
        print(QStringLiteral("🛟 Support intent detected - auto-enabling agentic mode for SupportChat tool"));
    } else {
        needsClassification = true;
    }
    useAgenticMode = useAgenticMode && m_services.agent != nullptr;

    const qsizetype countBefore = state.messages.size();
    if (countBefore == 0) {
        Q_EMIT chatInitiated(inputMessage);
    }

    MessageRow row = MessageRow::userTurn(text, names, m_services.clock->now());
    row.responseText = QString();
    row.isWorkFlow = !names.isEmpty();
    row.isAgenticMode = useAgenticMode;
    // The event counts questions; their text stays with the user.
    trackLog(QStringLiteral("Chat.Question.Asked"), { { QStringLiteral("length"), UsageValue::lengthOf(text) } });

    auto run = std::make_shared<AnswerRun>();
    run->threadId = threadId;
    run->brainKey = state.selectedBrain.isEmpty() ? defaultBrainName : state.selectedBrain;
    run->brainChat = !isGeneralChat(state.selectedBrain, state.selectedBrainId);
    run->brainId = state.selectedBrainId;
    run->redactionKey = redactionScopeOf(run->brainKey, run->brainId);
    run->model = model;
    run->question = text;
    run->names = names;
    run->filesDropped = fileDroped;
    run->fileFilter = fileFilterSelected;
    run->tokenSize = state.tokenSize;
    run->useAgenticMode = useAgenticMode;
    run->loadMessage = loadMessage;
    run->toSendText = text;
    // Judged on the typed text alone: attachments never make a question about the app.
    if (const QString grounded = m_classification.groundedQuestion(text); grounded != text && grounded.endsWith(text)) {
        run->appNote = grounded.left(grounded.size() - text.size());
    }

    sendWillChange();
    state.messages.removeIf([](const MessageRow& r) {
        return r.sendText.isEmpty() && r.responseText.isEmpty() && !r.isInteractingWithChatGPT;
    });
    run->history = state.messages;
    if (m_api) {
        // The session's own conversation is this thread's: what it sends itself (the summary of
        // older turns) is redacted in the thread's scope, so its placeholders name the thread's
        // people.
        m_api->setRedactionBrainId(run->redactionKey);
        m_api->setRedactionContextId(threadId.toString(QUuid::WithoutBraces));
        // Taken now, before any wait: the copy holds this thread's conversation.
        run->provider = turnProvider(*run, useAgenticMode);
        watchProviderWaits(run, run->provider);
    }
    run->row = row;
    state.messages.append(row);
    state.activeStreamingMessages.insert(threadId, row);
    m_ragProgressStates.remove(threadId);
    // Registered before the first wait, so a second send of this thread is refused from here on.
    m_runs.insert(threadId, run);
    // From here the turn waits for the service: its helpers' requests, then the answer.
    startSilenceWatch(run);

    if (names.isEmpty() && m_services.assistantActions) {
        // The sorter and the suggested chips talk to the chat's own model on a fresh history,
        // in this thread's redaction scope.
        OneShotModelCall oneShot;
        if (m_api) {
            oneShot = [provider = createCheapClassificationProvider(run)](QString systemPrompt, QString message) {
                return oneShotModelCall(provider, std::move(systemPrompt), std::move(message));
            };
        }
        auto handling
            = m_services.assistantActions->handle(AssistantTurn { .threadId = threadId.toString(QUuid::WithoutBraces),
                .messageId = row.id,
                .message = text,
                .selectedBrain = state.selectedBrain,
                .droppedFilePaths = fileDroped,
                .currentTone = state.currentTone,
                .oneShot = std::move(oneShot) });
        std::optional<AssistantActionReply> reply = co_await std::move(handling);
        if (!self) {
            co_return;
        }
        heardFrom(*run);
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return;
        }
        if (reply) {
            completeAssistantReply(run, std::move(*reply));
            co_return;
        }
    }

    if (!m_api) {
        failReply(run, AppError(QStringLiteral("chat"), 1, noChatModelError));
        co_return;
    }

    if (needsClassification) {
        auto classifying = classifyRun(run);
        const bool goOn = co_await std::move(classifying);
        if (!self || !goOn) {
            co_return;
        }
    }
    QString extraContent;
    if (run->useAgenticMode) {
        run->agentFileNames = ModelFileNames();
        run->agentPrompt = agentPromptFor(text, fileDroped, fileFilterSelected, run->agentFileNames);
        run->agentPrompt = m_classification.groundedQuestion(run->agentPrompt);
    } else {
        // The agent reads files and pages with its own tools; a direct answer gets them up front.
        auto reading = readInputs(run);
        std::optional<QString> read = co_await std::move(reading);
        if (!self || !read) {
            co_return;
        }
        extraContent = std::move(*read);
        // The files' block opens on a line of its own: run into the question ("…in this letter?File:
        // letter.docx") the model reads one garbled sentence. Pages bring their own blank line.
        const bool opensWithFile = !extraContent.isEmpty() && !extraContent.startsWith(u'\n');
        run->toSendText += (opensWithFile && !text.isEmpty() ? QStringLiteral("\n\n") : QString()) + extraContent;
    }

    // Only what the model would read as the message is measured: the typed text and what it
    // points at, never the agent's file list or the app note.
    if (m_api && m_classification.isMessageSizeExceeded(text + extraContent, m_api->getModelPreference())) {
        print(QStringLiteral("Message size exceeded"));
        sendWillChange();
        m_banners.append(ChatBanner { QUuid::createUuid(), messageTooLargeBanner, true, std::chrono::seconds(5) });
        if (!claimEnding(*run)) {
            co_return;
        }
        run->row.isInteractingWithChatGPT = false;
        run->row.responseError = messageTooLargeError;
        replaceVisibleRow(threadId, run->row);
        releaseRun(*run);
        Q_EMIT answerFinished(threadId, run->runId);
        co_return;
    }

    if (countBefore == 0 && !m_reloadSessionContext) {
        m_reloadSessionContext = true;
    }
    run->forceReload = m_reloadSessionContext;
    if (run->history.size() + 1 >= 2) {
        QList<MessageRow> rows = run->history;
        rows.append(run->row);
        detach(refreshConversationSummary(threadId, std::move(rows)), QStringLiteral("Conversation summary"));
    }
    run->lastUpdate = monotonicNow();
    detach(runAnswer(run), QStringLiteral("Chat answer"));

    if (run->brainChat) {
        extractAndLoadReferences();
    }
}

QCoro::Task<std::optional<QString>> ViewModel::readInputs(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    QString extraContent;
    QStringList files = run->filesDropped;
    if (files.isEmpty()) {
        files = assistantInlineFiles;
    } else {
        assistantInlineFiles.clear();
    }
    if (!files.isEmpty()) {
        run->localWork = true;
        auto reading = m_inputs.textFromFiles(files, run->cancel);
        extraContent = co_await std::move(reading);
        if (!self) {
            co_return std::nullopt;
        }
        run->localWork = false;
        heardFrom(*run);
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return std::nullopt;
        }
    }
    const QStringList urls = extractURLs(run->question);
    if (!urls.isEmpty()) {
        print(QStringLiteral("🌐 Non-agentic: Found %1 URL(s) in query, fetching content").arg(urls.size()));
        run->localWork = true;
        auto fetching = m_inputs.webContent(urls, run->cancel);
        const QString pages = co_await std::move(fetching);
        run->localWork = false;
        heardFrom(*run);
        if (!self) {
            co_return std::nullopt;
        }
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return std::nullopt;
        }
        if (!pages.isEmpty()) {
            extraContent += QStringLiteral("\n\nWeb page content:\n") + pages;
        }
    }
    // Attached text takes at most half the model's window: the question, the history and the
    // answer need the rest.
    if (!extraContent.isEmpty() && run->provider) {
        BudgetedText capped = capToTokenBudget(extraContent, run->provider->getMaxtokenFor(run->provider->model()) / 2);
        if (capped.shortened) {
            sendWillChange();
            m_banners.append(ChatBanner { QUuid::createUuid(), attachmentsShortenedBanner, true });
            extraContent = std::move(capped.text);
        }
    }
    co_return extraContent;
}

void ViewModel::completeAssistantReply(const std::shared_ptr<AnswerRun>& run, AssistantActionReply reply)
{
    if (!claimEnding(*run)) {
        return;
    }
    run->row.responseText = reply.text;
    run->row.actionCard = reply.actionCard;
    run->row.happyChips = reply.happyChips;
    if (!reply.contexts.isEmpty()) {
        run->row.setContexts(reply.contexts);
    }
    run->row.isAssistantReply = true;
    run->row.programWords = reply.programWords;
    run->row.isInteractingWithChatGPT = false;
    if (!reply.inlineFilePaths.isEmpty()) {
        assistantInlineFiles = reply.inlineFilePaths;
    }
    // A thread whose reply switched the model is stored with the new model, so it opens with it.
    ModelPreference kept = run->model;
    if (reply.switchedChatModel) {
        kept = reply.switchedModel.value_or(run->model);
        onTapModelSettings(kept);
    }
    if (reply.instructionsBrain) {
        refreshBrainInstructions(*reply.instructionsBrain);
    }
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, kept, false);
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
    if (reply.laterChips) {
        detach(attachLaterChips(run->row.id, std::move(reply.laterChips)), QStringLiteral("Assistant chips"));
    }
}

void ViewModel::refreshBrainInstructions(const QString& brainName)
{
    // Another brain's instructions reach its chat when that brain is opened.
    if (brainName.toLower() != session().selectedBrain.toLower()) {
        return;
    }
    const QString message = m_brains.instructions(brainName).value_or(m_services.defaultSystemMessage);
    print(QStringLiteral("SystemMessage getting updated, length"), message.size());
    if (m_api) {
        m_api->updateSystemMsg(message);
    }
    sendWillChange();
    session().currentSystemMessage = message;
    // The open thread keeps its system message on record; reopening it must not bring the old
    // instructions back.
    if (const std::optional<QUuid> thread = currentUUID()) {
        m_services.threads->ops().updateSystemMsg(*thread, message);
    }
}

QCoro::Task<void> ViewModel::attachLaterChips(
    QUuid messageId, std::function<QCoro::Task<QList<HappyChip>>()> laterChips)
{
    QPointer<ViewModel> self(this);
    auto suggesting = laterChips();
    const QList<HappyChip> chips = co_await std::move(suggesting);
    if (!self || chips.isEmpty()) {
        co_return;
    }
    m_services.threads->ops().attachHappyChips(messageId, chips);
}

QCoro::Task<void> ViewModel::refreshConversationSummary(QUuid thread, QList<MessageRow> rows)
{
    QPointer<ViewModel> self(this);
    std::shared_ptr<BaseAIProvider> api = m_api;
    if (!api) {
        co_return;
    }
    const int limit = session().chatHistoryLimit;
    auto summarizing = api->checkHistoryContextWithSummarization(limit, true);
    const std::optional<QString> summary = co_await std::move(summarizing);
    if (!self || !summary) {
        co_return;
    }
    const qsizetype count = rows.size();
    const qsizetype keep = limit < 1 ? std::min<qsizetype>(count, 20) : std::min<qsizetype>(limit, count);
    const qsizetype cut = count - keep;
    std::optional<QUuid> lastSummarized;
    if (cut > 0) {
        lastSummarized = rows.at(cut - 1).id;
    }
    m_services.threads->ops().saveConversationSummary(thread, *summary, lastSummarized);
}

std::shared_ptr<BaseAIProvider> ViewModel::createCheapClassificationProvider(const std::shared_ptr<AnswerRun>& run)
{
    // The user's own model on a fresh history, in this thread's redaction scope: the question and
    // the earlier turns go out redacted like any other prompt. Its waits are the turn's: a chat with
    // nothing on it yet says why it is late, and its stop ends them.
    std::shared_ptr<BaseAIProvider> helper = turnProvider(*run, true);
    watchProviderWaits(run, helper);
    return helper;
}

QCoro::Task<bool> ViewModel::classifyRun(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    const bool offline = modelPreference::isOfflineAI(run->model) || modelPreference::isCorvaneOffline(run->model);
    auto classifying = m_classification.classify(
        run->question, run->history, run->brainKey, createCheapClassificationProvider(run), offline);
    const UnifiedClassificationResult verdict = co_await std::move(classifying);
    if (!self) {
        co_return false;
    }
    heardFrom(*run);
    if (run->cancel.isCancelled()) {
        // Stopped while the classifier decided: the question stays, as a stopped turn.
        stopReply(run);
        co_return false;
    }
    if (m_runs.value(run->threadId) != run) {
        co_return false;
    }
    print(QStringLiteral("🤖 Unified classifier: needsAgenticMode=%1, canAnswerDirectly=%2")
              .arg(verdict.needsAgenticMode())
              .arg(verdict.canAnswerDirectly()));
    if (verdict.canAnswerDirectly()) {
        answerFromContext(run, verdict.directAnswer().value_or(QString()));
        co_return false;
    }
    const bool agentic = verdict.needsAgenticMode() && m_services.agent != nullptr;
    if (agentic != run->useAgenticMode) {
        run->useAgenticMode = agentic;
        run->row.isAgenticMode = agentic;
        // The agent starts from a fresh history; a direct answer continues the thread's.
        run->provider = turnProvider(*run, agentic);
        watchProviderWaits(run, run->provider);
        replaceVisibleRow(run->threadId, run->row);
    }
    co_return true;
}

void ViewModel::answerFromContext(const std::shared_ptr<AnswerRun>& run, const QString& answer)
{
    if (!claimEnding(*run)) {
        return;
    }
    print(QStringLiteral("🔄 Follow-up answered from context"));
    QString text = answer;
    if (run->provider) {
        text = run->provider->deAnonymizeIfNeeded(text, QStringLiteral("chat"));
    }
    run->row.responseText = text;
    run->row.isInteractingWithChatGPT = false;
    // The cards of the question being followed up appear again with its answer.
    if (!run->history.isEmpty()) {
        const MessageRow& previous = run->history.last();
        if (!previous.displayableContexts().isEmpty()) {
            run->row.contexts = previous.contexts;
            run->row.contextsFormatted = previous.contextsFormatted;
        }
    }
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, run->model, true);
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
}

QCoro::Task<bool> ViewModel::determineIfNewSearchNeeded(std::shared_ptr<AnswerRun> run)
{
    if (run->forceReload || !run->fileFilter.isEmpty()) {
        co_return true;
    }
    const QStringList recent = recentUserQuestions(run->history, run->question);
    if (recent.isEmpty()) {
        co_return true;
    }
    if (modelPreference::isOfflineAI(run->model) || modelPreference::isCorvaneOffline(run->model)) {
        print("📴 Offline mode: reusing cached context (enable 'New brain search' toggle for fresh search)");
        co_return false;
    }
    auto asking = m_classification.followUpNeedsSearch(run->question, recent, createCheapClassificationProvider(run));
    const bool needed = co_await std::move(asking);
    heardFrom(*run);
    co_return needed;
}

QCoro::Task<TextStream> ViewModel::chooseRoute(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);

    if (run->useAgenticMode && m_services.agent) {
        // The agent's steps (its model calls, its tools) keep their own time-outs; the turn waits
        // for them as for the program's own work, until its answer streams.
        run->localWork = true;
        AgentTurnRequest request;
        request.question = run->agentPrompt.isEmpty() ? run->question : run->agentPrompt;
        request.selectedBrain = run->brainKey;
        request.selectedBrainId = run->brainId;
        request.history = run->history;
        request.typedTexts << run->question;
        for (const MessageRow& earlier : std::as_const(run->history)) {
            request.typedTexts << earlier.typedQuestion();
        }
        for (const QString& dropped : std::as_const(run->filesDropped)) {
            request.droppedFiles << droppedLocalPath(dropped);
        }
        request.fileNames = run->agentFileNames;
        request.provider = run->provider;
        request.cancel = run->cancel;
        request.statusUpdate = [self, run](QString status) {
            if (!self || run->cancel.isCancelled()) {
                return;
            }
            run->replyText += status;
            run->row.responseText = run->replyText;
            self->publishStreamingRow(*run);
        };
        auto asking = m_services.agent->processQueryWithHistory(std::move(request));
        AgentTurnReply reply = co_await std::move(asking);
        if (!self) {
            co_return emptyAnswer();
        }
        attachRedactionBadge(*run, reply.redactionSummary);
        if (!reply.fileArtifacts.isEmpty()) {
            // The answer streams in right after the note: a paragraph break keeps the two sentences
            // from running together.
            run->replyText += reply.fileArtifacts.size() == 1
                ? QStringLiteral("\n\n Find the attached file below.\n\n")
                : QStringLiteral("\n\n Find the attached files below.\n\n");
            run->row.fileArtifacts = reply.fileArtifacts;
        }
        if (!reply.sourceUrls.isEmpty()) {
            run->row.sourceUrls = reply.sourceUrls;
        }
        if (!reply.contexts.isEmpty()) {
            run->row.setContexts(reply.contexts);
        }
        run->row.programWords = reply.programWords;
        // The agent's progress blocks came through `statusUpdate`; its stream is the model's final
        // answer, which may quote documents, so marker look-alikes in it are made inert.
        co_return std::move(reply.stream);
    }

    auto deciding = determineIfNewSearchNeeded(run);
    const bool needsNewSearch = co_await std::move(deciding);
    if (!self || run->cancel.isCancelled()) {
        co_return emptyAnswer();
    }

    if (!run->names.isEmpty() && m_services.workflow) {
        for (const QString& name : std::as_const(run->names)) {
            if (run->toSendText.trimmed() == u'@' + name) {
                // A message that only mentions the workflow runs it on the previous answer.
                run->toSendText = run->history.isEmpty() ? QString() : run->history.last().responseText;
                break;
            }
        }
        // A workflow's output is its last step's text: a model's answer or a page it read, so it is
        // guarded as any answer is.
        // A workflow's steps keep their own time-outs, and its answer comes only with the last.
        run->localWork = true;
        co_return m_services.workflow->runWorkflowInBrain(run->toSendText, run->names, run->filesDropped,
            ActiveBrain(run->brainKey, run->brainId), turnProvider(*run, true), run->cancel);
    }

    // A question about the app itself goes to the model with the app's description in front of it;
    // the brain's search still looks for the question alone.
    const QString asked = run->appNote + run->toSendText;
    const bool brainChat = run->brainChat;
    if (needsNewSearch && !brainChat && run->filesDropped.isEmpty()) {
        run->localWork = true;
        auto searching = m_brains.crossBrainSearch(run->toSendText, run->model);
        const CrossBrainContext found = co_await std::move(searching);
        if (!self || run->cancel.isCancelled()) {
            co_return emptyAnswer();
        }
        run->localWork = false;
        heardFrom(*run);
        if (found.hitCount > 0 && !found.context.isEmpty()) {
            print(QStringLiteral("🧠 Cross-brain search: %1 hits from %2 brains")
                      .arg(found.hitCount)
                      .arg(found.brainCount));
            run->contextBlock = found.context;
            run->toSendText = contextThenQuestion(run->contextBlock, asked) + u'\n';
            run->row.setCachedContext(run->contextBlock);
        }
    } else if (needsNewSearch && brainChat && m_brains.hasFiles(run->brainKey)) {
        // A brain with files is never answered as if it had none.
        if (!m_services.brainContext) {
            throw AppException(
                AppError(QStringLiteral("EnhancedRAG"), -1, QStringLiteral("No retrieval is available")));
        }
        BrainContextRequest request = brainContextRequestFor(
            run->brainKey, m_brains.record(run->brainKey), run->history, run->toSendText, run->fileFilter, run->model);
        request.contextTokenSize = std::max(0, run->tokenSize);
        request.redactionContextId = run->threadId.toString(QUuid::WithoutBraces);
        auto progress = std::make_shared<RAGProgressState>();
        m_ragProgressStates.insert(run->threadId, progress);
        request.progressDelegate = progress;
        run->localWork = true;
        auto fetching = fetchSingleContext(m_services.brainContext, std::move(request));
        Result<BrainContextResult> fetched = co_await std::move(fetching);
        if (!self || run->cancel.isCancelled()) {
            co_return emptyAnswer();
        }
        run->localWork = false;
        heardFrom(*run);
        if (!fetched) {
            throw AppException(fetched.error());
        }
        if (fetched->notice) {
            // The answer still comes, from what the search did find; the user learns what it lacks.
            sendWillChange();
            m_banners.append(ChatBanner { QUuid::createUuid(), *fetched->notice, true, std::chrono::seconds(10) });
        }
        run->contextBlock = contextBlockPrefix + fetched->context + contextBlockEnd;
        run->toSendText = contextThenQuestion(run->contextBlock, asked) + u'\n';
        run->row.setContexts(passagesOf(run->contextBlock));
        run->row.setCachedContext(run->contextBlock);
        if (fetched->isSynthesisQuery) {
            run->provider->updateSystemMsg(synthesisSystemMessage);
        }
    }

    if (run->contextBlock.isEmpty()) {
        run->toSendText = asked;
    }
    auto sending = run->provider->sendMessageStream(run->toSendText);
    TextStream stream = co_await std::move(sending);
    if (!self) {
        co_return emptyAnswer();
    }
    attachRedactionBadge(*run, run->provider->lastRedactionSummary());
    co_return stream;
}

void ViewModel::attachRedactionBadge(AnswerRun& run, const std::optional<RedactionSummary>& candidate)
{
    // Only this request's summary counts: a scope remembers its last finding, which may be an
    // earlier turn's.
    if (candidate && candidate->totalCount > 0) {
        run.row.redactionSummary = candidate;
    } else {
        run.row.redactionSummary.reset();
    }
}

} // namespace corvane::chat
