#include "chat/ViewModel.h"
#include "chat/ViewModelDetail.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "platform/SpeechSynthesis.h"
#include "text/ThinkingUpdate.h"

#include <QCoro/QCoroAsyncGenerator>

#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace corvane::chat {

namespace view_model_detail {

QString trimmedReply(const QString& text)
{
    return text.trimmed();
}

std::vector<Exchange> providerRows(const QList<MessageRow>& rows)
{
    std::vector<Exchange> history;
    for (const MessageRow& row : rows) {
        // Only what the assistant said goes back to the model; an error is the program's own text,
        // and a stopped or empty reply is no answer at all.
        if (row.isReplayableAnswer()) {
            // The names the program wrote into an assistant reply's sentences are its own words.
            // A question sent after its passages is sent again as it was, the program's words marked,
            // so the later turns redact it as its own turn did.
            const std::optional<QString> block = row.cachedContext();
            const QString sent = block && row.sendText.startsWith(*block + questionJoint)
                ? contextThenQuestion(*block, row.sendText.mid(block->size() + questionJoint.size()))
                : row.sendText;
            Exchange exchange = row.exchangeForModel();
            exchange.sendText = sent;
            history.push_back(std::move(exchange));
        }
    }
    return history;
}

AppError silenceError()
{
    return AppError(QStringLiteral("chat"), 2, QStringLiteral("The answer stopped arriving before it was complete."));
}

/// "5 minutes", "30 seconds": a limit as the user reads it.
QString durationWords(std::chrono::milliseconds limit)
{
    const qint64 seconds = std::max<qint64>(1, std::chrono::duration_cast<std::chrono::seconds>(limit).count());
    if (seconds >= 120 && seconds % 60 == 0) {
        return QStringLiteral("%1 minutes").arg(seconds / 60);
    }
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

} // namespace view_model_detail

using namespace view_model_detail;

QString ViewModel::serviceOf(const AnswerRun& run)
{
    const QString server = run.provider ? run.provider->serverName() : QString();
    return server.isEmpty() ? QStringLiteral("the AI service") : server;
}

void ViewModel::heardFrom(AnswerRun& run)
{
    run.lastPiece = monotonicNow();
    // The waiting banner goes as the service speaks; a wait it asked for keeps its own until over.
    clearWaitingBanner(run);
}

void ViewModel::clearWaitingBanner(const AnswerRun& run)
{
    const auto shown = m_waitBanners.constFind(run.runId);
    if (shown == m_waitBanners.cend()) {
        return;
    }
    const QUuid id = *shown;
    for (const ChatBanner& banner : std::as_const(m_banners)) {
        if (banner.id == id && banner.autoDismissAfter <= std::chrono::milliseconds(0)) {
            clearWaitBanner(run);
            return;
        }
    }
}

void ViewModel::endUnanswered(const std::shared_ptr<AnswerRun>& run)
{
    // Nothing came for as long as a send waits: the turn ends here with that said, rather than
    // send its next request to a service that answers nothing.
    run->silenceExceeded = true;
    if (run->silenceTimer) {
        run->silenceTimer->stop();
    }
    failReply(run,
        AppError(QStringLiteral("chat"), 3,
            QStringLiteral("%1 did not answer for %2, so the answer was ended. Try again later, or choose another "
                           "model.")
                .arg(serviceOf(*run), durationWords(m_services.firstAnswerLimit))));
    run->cancel.cancel();
}

void ViewModel::startSilenceWatch(const std::shared_ptr<AnswerRun>& run)
{
    run->lastPiece = monotonicNow();
    const std::chrono::milliseconds firstLimit = m_services.firstAnswerLimit;
    const std::chrono::milliseconds notice
        = std::min<std::chrono::milliseconds>(std::chrono::seconds(10), firstLimit / 10);
    // The run may be let go last on a worker a send awaited; a timer is stopped and destroyed
    // only on its own thread, or it stays registered there and fires into freed memory.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* done) {
        if (done->thread() == QThread::currentThread()) {
            delete done;
        } else {
            done->deleteLater();
        }
    });
    timer->setInterval(std::clamp<std::chrono::milliseconds>(std::min(notice, m_services.answerSilenceLimit / 4) / 2,
        std::chrono::milliseconds(10), std::chrono::seconds(1)));
    std::weak_ptr<AnswerRun> weak = run;
    connect(timer.get(), &QTimer::timeout, this, [this, weak, firstLimit, notice] {
        std::shared_ptr<AnswerRun> r = weak.lock();
        if (!r || r->ended) {
            return;
        }
        if (r->localWork) {
            // The program's own work (files, a brain's search) is no silence of the service.
            r->lastPiece = monotonicNow();
            return;
        }
        const auto silent = monotonicNow() - r->lastPiece;
        if (r->answerBegun) {
            if (silent >= m_services.answerSilenceLimit) {
                r->silenceExceeded = true;
                r->silenceTimer->stop();
                r->cancel.cancel();
            }
            return;
        }
        if (silent >= firstLimit) {
            endUnanswered(r);
            return;
        }
        const auto shown = m_waitBanners.constFind(r->runId);
        const bool told = shown != m_waitBanners.cend()
            && std::any_of(
                m_banners.cbegin(), m_banners.cend(), [&shown](const ChatBanner& b) { return b.id == *shown; });
        if (silent >= notice && !told) {
            sendWillChange();
            ChatBanner banner { QUuid::createUuid(),
                QStringLiteral("Waiting for %1 to answer… Stop ends the wait; with no answer it ends after %2.")
                    .arg(serviceOf(*r), durationWords(firstLimit)),
                false, std::chrono::milliseconds(0) };
            m_waitBanners.insert(r->runId, banner.id);
            m_banners.append(banner);
        }
    });
    run->silenceTimer = timer;
    timer->start();
}

void ViewModel::showHeldText(const std::shared_ptr<AnswerRun>& run, std::chrono::milliseconds after)
{
    if (run->flushPending) {
        return;
    }
    run->flushPending = true;
    std::weak_ptr<AnswerRun> weak = run;
    QTimer::singleShot(std::max(after, std::chrono::milliseconds(1)), this, [this, weak] {
        std::shared_ptr<AnswerRun> held = weak.lock();
        if (!held) {
            return;
        }
        held->flushPending = false;
        if (held->ended || m_runs.value(held->threadId) != held) {
            return;
        }
        const std::optional<QString> text = arrivingReply(*held);
        if (!text || *text == held->row.responseText) {
            return;
        }
        held->row.responseText = *text;
        publishStreamingRow(*held);
        held->lastUpdate = monotonicNow();
    });
}

QCoro::Task<void> ViewModel::readStream(std::shared_ptr<AnswerRun> run, TextStream source)
{
    QPointer<ViewModel> self(this);
    // A stop ends the provider's own reading at once and the wrapper ends the stream normally.
    std::weak_ptr<BaseAIProvider> provider = run->provider;
    run->cancel.onCancel(this, [provider] {
        if (std::shared_ptr<BaseAIProvider> p = provider.lock()) {
            p->stopStream();
        }
    });
    TextStream stream = untilCancelled(std::move(source), run->cancel);
    collapseRAGProgress(run->threadId);
    // The answer's stream is open: the service answered, and the route's own work is over.
    run->localWork = false;
    heardFrom(*run);
    const std::chrono::milliseconds interval
        = modelPreference::isOfflineAI(run->model) || modelPreference::isCorvaneOffline(run->model)
        ? std::chrono::milliseconds(300)
        : std::chrono::milliseconds(150);
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        if (!self) {
            co_return;
        }
        heardFrom(*run);
        run->answerBegun = true;
        // Only the program's own writers (the agent's status updates) put progress blocks into a
        // reply; streamed text that looks like one is made inert.
        run->replyText += run->markerGuard.feed(*it);
        const auto now = monotonicNow();
        if (now - run->lastUpdate >= interval) {
            if (const std::optional<QString> text = arrivingReply(*run)) {
                run->row.responseText = *text;
                publishStreamingRow(*run);
            }
            run->lastUpdate = now;
        } else {
            // A model may pause after a few words (thinking, a tool): what arrived shows when the
            // interval is over, not only with the next piece.
            showHeldText(run, std::chrono::ceil<std::chrono::milliseconds>(interval - (now - run->lastUpdate)));
        }
        co_await ++it;
    }
    run->replyText += run->markerGuard.finish();
}

QCoro::Task<void> ViewModel::runAnswer(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    const auto start = monotonicNow();
    std::optional<AppError> failure;
    try {
        auto routing = chooseRoute(run);
        TextStream stream = co_await std::move(routing);
        if (!self) {
            co_return;
        }
        auto reading = readStream(run, std::move(stream));
        co_await std::move(reading);
    } catch (const AppException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        failure = AppError(QStringLiteral("chat"), 1, QString::fromUtf8(e.what()));
    }
    if (!self) {
        co_return;
    }
    if (run->silenceTimer) {
        run->silenceTimer->stop();
    }
    if (run->cancel.isCancelled() && !run->silenceExceeded) {
        // A stop may surface as an aborted request; either way the user stopped it.
        stopReply(run);
        co_return;
    }
    if (!failure && run->silenceExceeded) {
        failure = silenceError();
    }
    UsageProperties properties {
        { QStringLiteral("provider"), UsageValue(run->model.provider) },
        { QStringLiteral("model"), UsageValue(run->model.model) },
        { QStringLiteral("agenticMode"), UsageValue(run->useAgenticMode) },
        { QStringLiteral("responseDuration"),
            UsageValue(std::chrono::duration<double>(monotonicNow() - start).count()) },
        { QStringLiteral("isStreaming"), UsageValue(true) },
        { QStringLiteral("isBrainChat"), UsageValue(run->brainChat) },
    };
    if (failure) {
        properties.insert(QStringLiteral("error"), UsageValue(QString::number(failure->code())));
        trackLog(QStringLiteral("Chat.Response.Error"), properties);
        failReply(run, *failure);
        co_return;
    }
    trackLog(QStringLiteral("Chat.Response.Completed"), properties);
    completeReply(run);
}

bool ViewModel::replaceVisibleRow(const QUuid& thread, const MessageRow& row)
{
    if (!isOnScreen(thread)) {
        return false;
    }
    QList<MessageRow>& rows = session().messages;
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (rows.at(i).id == row.id) {
            changeRow(i, [&] { rows[i] = row; });
            return true;
        }
    }
    return false;
}

void ViewModel::publishStreamingRow(AnswerRun& run)
{
    if (m_runs.value(run.threadId).get() == &run) {
        session().activeStreamingMessages.insert(run.threadId, run.row);
    }
    replaceVisibleRow(run.threadId, run.row);
}

void ViewModel::completeReply(const std::shared_ptr<AnswerRun>& run)
{
    if (!claimEnding(*run)) {
        return;
    }
    QString finalText = trimmedReply(run->replyText);
    if (run->provider) {
        finalText = run->provider->deAnonymizeIfNeeded(finalText, QStringLiteral("chat"));
    }
    run->row.responseText = finalText;
    run->row.sendText = run->contextBlock.isEmpty() ? run->question : run->contextBlock + questionJoint + run->question;
    run->row.isInteractingWithChatGPT = false;
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, run->model, run->loadMessage);
    if (isOnScreen(run->threadId) && m_api) {
        m_api->updateHistory(providerRows(messages()));
    }
    m_reloadSessionContext = false;
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
    if (run->brainChat) {
        Q_EMIT brainReplyCompleted(
            run->model, run->brainId ? run->brainId->toString(QUuid::WithoutBraces).toUpper() : run->brainKey);
    }
}

std::optional<QString> ViewModel::arrivingReply(const AnswerRun& run) const
{
    QString text = trimmedReply(run.replyText);
    if (!run.provider) {
        return text;
    }
    // The stream's pieces may cut a placeholder ("PERS", then "ON_2"), and a whole one may still
    // grow ("PERSON_1", then "2"): shown too early, it would be a placeholder or the wrong name.
    static const QRegularExpression unfinished(QStringLiteral("(?<![\\p{L}\\p{N}_])[A-Z][A-Z_]*[0-9]*$"));
    const QRegularExpressionMatch cut = unfinished.match(text);
    if (cut.hasMatch()) {
        text = trimmedReply(text.left(cut.capturedStart()));
    }
    try {
        return run.provider->deAnonymizeIfNeeded(text, QStringLiteral("chat"));
    } catch (const AppException&) {
        return std::nullopt;
    }
}

QString ViewModel::partialReply(AnswerRun& run) const
{
    QString partial = trimmedReply(run.replyText + run.markerGuard.finish());
    if (run.provider && !partial.isEmpty()) {
        partial = run.provider->deAnonymizeIfNeeded(partial, QStringLiteral("chat"));
    }
    return partial;
}

void ViewModel::stopReply(const std::shared_ptr<AnswerRun>& run)
{
    if (!claimEnding(*run)) {
        return;
    }
    print(QStringLiteral("🛑 Answer stopped"));
    run->row.responseText = partialReply(*run);
    run->row.wasStopped = true;
    saveUnfinishedTurn(run);
}

void ViewModel::saveUnfinishedTurn(const std::shared_ptr<AnswerRun>& run)
{
    run->row.isInteractingWithChatGPT = false;
    run->row.sendText = run->question;
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, run->model, false);
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
}

void ViewModel::failReply(const std::shared_ptr<AnswerRun>& run, const AppError& error)
{
    if (!claimEnding(*run)) {
        return;
    }
    print(QStringLiteral("Stream exception caught"), error.describe());
    // What arrived before the failure stays the answer; the error is shown beside it and is never
    // taken for the assistant's words.
    const QString partial = partialReply(*run);
    run->row.responseText = partial;
    // A failure of the service's says which server it was: the user may have several, and the
    // words alone do not tell.
    run->row.responseError = run->provider ? run->provider->withServerNamed(error).message() : error.message();
    // An error that points at the user's provider account is explained, with a way to switch. The
    // research panel's own progress blocks are no answer: a run that failed while researching has
    // received no words either.
    if (removeAllThinkingBlocks(partial).trimmed().isEmpty() && m_services.assistantActions) {
        if (std::optional<AssistantActionReply> assist
            = m_services.assistantActions->providerErrorReply(error.message(), run->model.provider)) {
            run->row.responseText = assist->text;
            run->row.responseError.reset();
            run->row.actionCard = assist->actionCard;
        }
    }
    saveUnfinishedTurn(run);
}

bool ViewModel::claimEnding(AnswerRun& run)
{
    if (run.ended) {
        return false;
    }
    run.ended = true;
    return true;
}

void ViewModel::releaseRun(const AnswerRun& run)
{
    if (run.silenceTimer) {
        run.silenceTimer->stop();
    }
    clearWaitingBanner(run);
    ChatSessionState& state = session();
    // A late ending of a stopped run must not unregister the run that replaced it.
    if (auto it = state.activeStreamingMessages.find(run.threadId);
        it != state.activeStreamingMessages.end() && it->id == run.row.id) {
        state.activeStreamingMessages.erase(it);
    }
    if (m_runs.value(run.threadId).get() == &run) {
        sendWillChange();
        m_runs.remove(run.threadId);
    }
}

void ViewModel::stopThread(const QUuid& thread)
{
    std::shared_ptr<AnswerRun> run = m_runs.value(thread);
    if (!run) {
        session().activeStreamingMessages.remove(thread);
        return;
    }
    run->cancel.cancel();
    // The turn ends here, whatever step the run is in (retrieval, the classifier, reading files):
    // the thread is free at once and the question is kept as a stopped turn. The run's own ending
    // comes later and finds the turn already ended.
    stopReply(run);
}

void ViewModel::stopAllAnswers()
{
    // A stopped run leaves the list as it ends.
    const QList<QUuid> threads = m_runs.keys();
    for (const QUuid& thread : threads) {
        stopThread(thread);
    }
}

void ViewModel::stopCurrentOperation()
{
    if (const std::optional<QUuid> thread = currentUUID()) {
        stopThread(*thread);
    }
}

QCoro::Task<void> ViewModel::retry(MessageRow message, bool agenticChatMode)
{
    QPointer<ViewModel> self(this);
    const std::optional<QUuid> thread = currentUUID();
    if (!thread || isThreadStreaming(thread)) {
        co_return;
    }
    removeLastMessage(message);
    // The old turn goes from the store too, or a reload would show both.
    ChatThreadStore& store = m_services.threads->store();
    if (Result<std::optional<MessageRowCD>> stored = store.messageById(message.id);
        stored.ok() && stored->has_value()) {
        store.context().remove(**stored);
        m_services.threads->ops().save();
    }
    if (m_api) {
        m_api->updateHistory(providerRows(messages()));
    }
    auto sending = send(
        ChatTurnRequest { .text = message.typedQuestion(), .names = message.taggedName, .agentic = agenticChatMode });
    co_await std::move(sending);
}

void ViewModel::removeLastMessage(const MessageRow& message)
{
    QList<MessageRow>& rows = session().messages;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == message.id) {
            sendWillChange();
            rows.removeAt(i);
            return;
        }
    }
}

void ViewModel::speakLastResponse()
{
    if (!m_services.synthesizer || messages().isEmpty()) {
        return;
    }
    const QString text = messages().last().responseText;
    if (text.isEmpty()) {
        return;
    }
    stopSpeaking();
    SpeechUtterance utterance;
    utterance.text = text;
    utterance.language = QStringLiteral("en-US");
    utterance.rate = 0.5;
    utterance.pitchMultiplier = 0.8;
    utterance.postUtteranceDelay = std::chrono::milliseconds(200);
    m_services.synthesizer->speak(utterance);
}

void ViewModel::stopSpeaking()
{
    if (m_services.synthesizer) {
        m_services.synthesizer->stopSpeaking();
    }
}

void ViewModel::clearMessages()
{
    stopSpeaking();
    if (m_api) {
        m_api->deleteHistoryList();
    }
    sendWillChange();
    session().messages.clear();
}

void ViewModel::extractAndLoadReferences()
{
    QList<MessageRow>& rows = session().messages;
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const MessageRow& row = rows.at(i);
        const QString block = row.cachedContext().value_or(row.sendText);
        if (!block.contains(contextBlockEnd)) {
            continue;
        }
        const QStringList passages = passagesOf(block);
        if (passages.isEmpty() || passages == row.displayableContexts()) {
            return;
        }
        changeRow(i, [&] {
            MessageRow& target = rows[i];
            const std::optional<QString> cached = target.cachedContext();
            target.setContexts(passages);
            target.setCachedContext(cached);
        });
        return;
    }
}

} // namespace corvane::chat
