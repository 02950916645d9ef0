#include "chat/TurnRoute.h"

#include "ai/provider/BaseAIProvider.h"
#include "chat/AnswerRuns.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/ChatBannerBoard.h"
#include "chat/ChatBrains.h"
#include "chat/ChatClassification.h"
#include "chat/ContextBlocks.h"
#include "chat/MessageAttachments.h"
#include "chat/TurnWaits.h"
#include "chat/ViewModel.h"
#include "foundation/AppError.h"
#include "foundation/DebugLog.h"

#include <QCoro/QCoroAsyncGenerator>

#include <QUrl>

#include <algorithm>

namespace corvane::chat {

namespace {

TextStream emptyAnswer()
{
    co_return;
}

/// A dropped file as a local path: the composer keeps some as file addresses.
QString droppedLocalPath(const QString& dropped)
{
    return dropped.contains(QStringLiteral("://")) ? QUrl(dropped).toLocalFile() : dropped;
}

void attachRedactionBadge(AnswerRun& run, const std::optional<RedactionSummary>& candidate)
{
    // Only this request's summary counts: a scope remembers its last finding, which may be an
    // earlier turn's.
    if (candidate && candidate->totalCount > 0) {
        run.row.redactionSummary = candidate;
    } else {
        run.row.redactionSummary.reset();
    }
}

} // namespace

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

TurnRoute::TurnRoute(QObject* context, TurnRouteHost& host, TurnRoutes routes, ChatBrains& brains,
    ChatClassification& classification, AnswerRuns& runs, ChatBannerBoard& banners, TurnWaits& waits)
    : m_context(context)
    , m_host(host)
    , m_routes(std::move(routes))
    , m_brains(brains)
    , m_classification(classification)
    , m_runs(runs)
    , m_banners(banners)
    , m_waits(waits)
{ }

QCoro::Task<TextStream> TurnRoute::askAgent(std::shared_ptr<AnswerRun> run)
{
    QPointer<QObject> self = m_context;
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
    request.statusUpdate = [self, host = &m_host, run](QString status) {
        if (!self || run->cancel.isCancelled()) {
            return;
        }
        run->replyText += status;
        run->row.responseText = run->replyText;
        host->publishStreamingRow(*run);
    };
    auto asking = m_routes.agent->processQueryWithHistory(std::move(request));
    AgentTurnReply reply = co_await std::move(asking);
    if (!self) {
        co_return emptyAnswer();
    }
    attachRedactionBadge(*run, reply.redactionSummary);
    if (!reply.fileArtifacts.isEmpty()) {
        // The answer streams in right after the note: a paragraph break keeps the two sentences
        // from running together.
        run->replyText += reply.fileArtifacts.size() == 1 ? QStringLiteral("\n\n Find the attached file below.\n\n")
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

QCoro::Task<bool> TurnRoute::needsNewSearch(std::shared_ptr<AnswerRun> run)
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
    auto asking = m_classification.followUpNeedsSearch(run->question, recent, m_host.helperProvider(run));
    const bool needed = co_await std::move(asking);
    m_waits.heardFrom(*run);
    co_return needed;
}

QCoro::Task<void> TurnRoute::readTheTurnsPeople(std::shared_ptr<AnswerRun> run)
{
    QString attached;
    for (const auto& [path, text] : std::as_const(run->readFirst)) {
        attached += text;
    }
    const bool searched = run->brainChat && m_routes.brainContext && m_routes.brainFiles
        && m_routes.brainFiles->hasFiles(run->brainKey);
    if (!run->provider || !run->names.isEmpty() || (attached.isEmpty() && !searched)) {
        co_return;
    }
    try {
        if (run->provider->redactionSkipReason()) {
            co_return;
        }
    } catch (const AppException&) {
        // The program is quitting: the turn's first request says so.
        co_return;
    }
    QPointer<QObject> self = m_context;
    QStringList passages;
    run->localWork = true;
    if (searched) {
        BrainContextRequest request = brainContextRequestFor(
            run->brainKey, m_brains.record(run->brainKey), run->history, run->question, run->fileFilter, run->model);
        auto reading = m_routes.brainContext->passagesSharingWordsWith(std::move(request));
        passages = co_await std::move(reading);
        if (!self || run->cancel.isCancelled()) {
            run->localWork = false;
            co_return;
        }
    }
    if (passages.isEmpty() && attached.isEmpty()) {
        run->localWork = false;
        co_return;
    }
    // The question first, as every request of the turn reads it before any passage: a surname it gives a person it
    // names in full stays theirs when a passage names another person of that surname. The files come with the
    // question, as the answer's request carries them.
    if (!attached.isEmpty()) {
        // No more than the answer will carry of them: a long file is read up to where its request cuts it.
        passages.prepend(capToTokenBudget(attached, run->provider->getMaxtokenFor(run->provider->model()) / 2).text);
    }
    passages.prepend(run->question);
    try {
        auto learning = BaseAIProvider::learnPeopleFrom(run->provider, std::move(passages));
        co_await std::move(learning);
    } catch (const AppException&) {
        // The program is quitting: the turn's first request says so.
    }
    run->localWork = false;
}

QCoro::Task<TextStream> TurnRoute::choose(std::shared_ptr<AnswerRun> run)
{
    QPointer<QObject> self = m_context;

    if (run->useAgenticMode && m_routes.agent) {
        auto asking = askAgent(run);
        co_return co_await std::move(asking);
    }

    auto deciding = needsNewSearch(run);
    const bool needsSearch = co_await std::move(deciding);
    if (!self || run->cancel.isCancelled()) {
        co_return emptyAnswer();
    }

    if (!run->names.isEmpty() && m_routes.workflow) {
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
        co_return m_routes.workflow->runWorkflow(run->toSendText, run->names, run->filesDropped,
            ActiveBrain(run->brainKey, run->brainId), m_host.turnProvider(*run, true), run->cancel);
    }

    // A question about the app itself goes to the model with the app's description in front of it;
    // the brain's search still looks for the question alone.
    const QString asked = run->appNote + run->toSendText;
    const bool brainChat = run->brainChat;
    if (needsSearch && !brainChat && run->filesDropped.isEmpty()) {
        run->localWork = true;
        auto searching = m_brains.crossBrainSearch(run->toSendText, run->model);
        const CrossBrainContext found = co_await std::move(searching);
        if (!self || run->cancel.isCancelled()) {
            co_return emptyAnswer();
        }
        run->localWork = false;
        m_waits.heardFrom(*run);
        if (found.hitCount > 0 && !found.context.isEmpty()) {
            print(QStringLiteral("🧠 Cross-brain search: %1 hits from %2 brains")
                      .arg(found.hitCount)
                      .arg(found.brainCount));
            run->contextBlock = found.context;
            run->toSendText = contextThenQuestion(run->contextBlock, asked) + u'\n';
            run->row.setCachedContext(run->contextBlock);
        }
    } else if (needsSearch && brainChat && m_routes.brainFiles && m_routes.brainFiles->hasFiles(run->brainKey)) {
        // A brain with files is never answered as if it had none.
        if (!m_routes.brainContext) {
            throw AppException(
                AppError(QStringLiteral("EnhancedRAG"), -1, QStringLiteral("No retrieval is available")));
        }
        BrainContextRequest request = brainContextRequestFor(
            run->brainKey, m_brains.record(run->brainKey), run->history, run->toSendText, run->fileFilter, run->model);
        request.contextTokenSize = std::max(0, run->tokenSize);
        request.redactionContextId = run->threadId.toString(QUuid::WithoutBraces);
        request.progressDelegate = m_waits.watchSearch(run, m_runs.beginProgress(run->threadId));
        run->localWork = true;
        auto fetching = fetchSingleContext(m_routes.brainContext, std::move(request));
        Result<BrainContextResult> fetched = co_await std::move(fetching);
        if (!self || run->cancel.isCancelled()) {
            co_return emptyAnswer();
        }
        run->localWork = false;
        m_waits.heardFrom(*run);
        if (!fetched) {
            throw AppException(fetched.error());
        }
        if (fetched->notice) {
            // The answer still comes, from what the search did find; the user learns what it lacks.
            m_banners.post(ChatBanner { QUuid::createUuid(), *fetched->notice, true, std::chrono::seconds(10) });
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

} // namespace corvane::chat
