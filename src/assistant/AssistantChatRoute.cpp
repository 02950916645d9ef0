/*
 * A message goes to the bridge first; when that gives no reply, a local chat model gets a try
 * through the bridge's stage B, while with a remote one the sorter is asked for a proposal. A
 * message neither step takes ends as an empty result. A reply updates what the route keeps per
 * thread (open question, last action, score) and is then turned into the chat's own reply type
 * with its card, file paths and chips. Chips that need a model are handed back as a callable, so
 * the reply does not wait for them. Provider errors take a separate path that leaves the
 * per-thread state alone.
 */
#include "assistant/AssistantChatRoute.h"

#include "assistant/AssistantPromptStore.h"
#include "assistant/actions/BrainManageActions.h"
#include "assistant/routing/IntentSorter.h"
#include "assistant/routing/ProductQuestionGrounder.h"
#include "assistant/routing/ProviderErrorAssist.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "redaction/ProgramText.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant {

AssistantChatRoute::AssistantChatRoute(
    std::shared_ptr<AssistantChatBridge> bridge, SenderFactory sorterSender, QString promptFile)
    : m_bridge(std::move(bridge))
    , m_sorterSender(std::move(sorterSender))
    , m_promptFile(promptFile.isEmpty() ? AssistantPromptStore::defaultFilePath() : std::move(promptFile))
{ }

std::optional<ActionID> AssistantChatRoute::lastAction(const QString& threadId) const
{
    // A plain value() lookup would return a default ActionID for an unknown thread, which reads
    // like a real action; the iterator keeps "nothing ran yet" apart from that.
    const auto it = m_lastAction.constFind(threadId);
    return it == m_lastAction.cend() ? std::nullopt : std::optional<ActionID>(*it);
}

// May return null, when the session gave no call of its own and no factory is set or the factory
// has nothing to give. Callers check for that before they ask a model.
std::shared_ptr<ModelSender> AssistantChatRoute::helperSender(const chat::OneShotModelCall& oneShot) const
{
    if (oneShot) {
        return std::make_shared<CallModelSender>(oneShot);
    }
    return m_sorterSender ? m_sorterSender() : nullptr;
}

QCoro::Task<AssistantChatRoute::SortOutcome> AssistantChatRoute::sortMessage(
    QString message, QStringList droppedFilePaths, std::shared_ptr<ModelSender> sender)
{
    // Both fields stay empty here, which differs from a sorter that was asked and failed: handle()
    // then writes no radar trace and logs the radar as "none" instead of a reason.
    if (!sender) {
        co_return SortOutcome {};
    }
    // Loaded on the first message that has a sender and kept for the life of the route, so later
    // edits to the prompt file do not reach the gate or the sorter prompt of this object.
    if (!m_radar) {
        m_radar = AssistantPromptStore::radarConfig(IntentSorter::defaultNouns(), IntentSorter::defaultVerbs(),
            IntentSorter::defaultSorterPromptTemplate(), m_promptFile);
    }
    // The gate runs before the model is asked, so a message it turns down costs no model call.
    // Only the gate sees the normalized text; the sorter gets the message as the user wrote it.
    if (!IntentSorter::smellGate(
            IntentRouter::normalize(message), !droppedFilePaths.isEmpty(), m_radar->nouns, m_radar->verbs)) {
        co_return SortOutcome { std::nullopt, IntentSorter::FallThroughReason::skippedGate };
    }
    QString asked = message;
    // The sorter learns how many files came with the message, not their paths. Two files add
    // "(note: the user has attached 2 files to this message)" on a line of its own.
    if (!droppedFilePaths.isEmpty()) {
        const qsizetype count = droppedFilePaths.size();
        asked += u"\n(note: the user has attached "_s + QString::number(count) + (count == 1 ? u" file"_s : u" files"_s)
            + u" to this message)"_s;
    }
    auto sorting
        = IntentSorter::sort(asked, IntentSorter::catalog(m_bridge->registry()), m_radar->sorterPrompt, sender);
    std::optional<IntentSorter::SorterResponse> response = co_await std::move(sorting);
    if (!response) {
        co_return SortOutcome { std::nullopt, IntentSorter::FallThroughReason::sorterFailed };
    }
    // Read after the wait for the sorter, so the proposal is checked against the state of the app
    // as it is now and not as it was when the question went out. The dropped files belong to this
    // message, so their count is set by hand.
    RouterContext context = m_bridge->liveRouterContext();
    context.droppedFileCount = int(droppedFilePaths.size());
    std::optional<AssistantChatBridge::Reply> reply
        = IntentSorter::proposalReply(*response, m_bridge->router(), context);
    if (!reply) {
        co_return SortOutcome { std::nullopt, IntentSorter::FallThroughReason::noValidProposal };
    }
    co_return SortOutcome { std::move(reply), std::nullopt };
}

// An empty result means no action took the message; in that case the last action and the score of
// the thread stay as they were. The order of the steps matters: the open question is read before
// the bridge runs, and the score is recorded before chips are chosen from it.
QCoro::Task<std::optional<chat::AssistantActionReply>> AssistantChatRoute::handle(chat::AssistantTurn turn)
{
    const QString threadId = std::move(turn.threadId);
    const QUuid messageId = turn.messageId;
    const QString message = std::move(turn.message);
    const QString selectedBrain = std::move(turn.selectedBrain);
    const QStringList droppedFilePaths = std::move(turn.droppedFilePaths);
    const QString currentTone = std::move(turn.currentTone);
    const chat::OneShotModelCall oneShot = std::move(turn.oneShot);
    // The route is owned by the chat session's services, which outlive every send.
    const std::optional<PendingSlotRequest> pending = m_pending.value(threadId);
    // Taken before any action can start a run, so a run that is over before the reply still counts.
    const std::optional<quint64> runsEndedBefore = m_notifier ? std::optional(m_notifier->runsEnded()) : std::nullopt;
    auto handling = m_bridge->handle(
        message, selectedBrain, pending, lastAction(threadId), droppedFilePaths, currentTone, threadId);
    std::optional<AssistantChatBridge::Reply> reply = co_await std::move(handling);
    // Names the step that answered, for the trace. It starts as the bridge's own step and is
    // overwritten below when a fallback takes over.
    AssistantTraceLog::Station station
        = pending ? AssistantTraceLog::Station::pendingSlot : AssistantTraceLog::Station::router;
    if (!reply) {
        // The bridge gave no reply although a question was open in this thread, so the user has
        // moved on to something else and the question counts as abandoned.
        if (pending) {
            trackLog(u"Assistant.Router.AskAbandoned"_s,
                { { u"action"_s, actionIdName(pending->actionID) }, { u"slot"_s, pending->slotKey },
                    { u"how"_s, u"detour"_s } });
        }
        // Dropped before the fallbacks run, so the next message is not read as the answer to a
        // question the user has left. A fallback reply can open a new one further down.
        m_pending.remove(threadId);
        std::optional<IntentSorter::FallThroughReason> fallThrough;
        const bool local = chatModelIsLocal();
        if (local) {
            std::shared_ptr<ModelSender> localSender = m_chatSender ? m_chatSender() : nullptr;
            // Without a sender to the local model the reply stays empty and the message falls
            // through; the sorter is not tried instead.
            if (localSender) {
                auto classifying
                    = m_bridge->handleStageB(message, selectedBrain, localSender, droppedFilePaths, threadId);
                reply = co_await std::move(classifying);
            }
            station = AssistantTraceLog::Station::stageB;
        } else {
            auto sorting = sortMessage(message, droppedFilePaths, helperSender(oneShot));
            SortOutcome sorted = co_await std::move(sorting);
            reply = std::move(sorted.reply);
            fallThrough = sorted.reason;
            station = AssistantTraceLog::Station::radar;
        }
        if (!reply) {
            // A reason exists only on the sorter path, so a fall-through with a local model leaves
            // no radar note.
            if (m_trace && fallThrough) {
                m_trace->noteRadar(IntentSorter::fallThroughName(*fallThrough), messageId);
            }
            const qsizetype words = IntentRouter::normalize(message).split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
            // With a sorter reason the log gets its name; without one it gets "offline" for a
            // local model and "none" when there was no sender to ask.
            const QString radar
                = fallThrough ? IntentSorter::fallThroughName(*fallThrough) : (local ? u"offline"_s : u"none"_s);
            // The message itself is not logged, only its word count as a bucket, whether files
            // came with it, and the surface.
            trackLog(u"Assistant.FallThrough"_s,
                { { u"radar"_s, radar }, { u"attachment"_s, !droppedFilePaths.isEmpty() },
                    { u"words"_s, AssistantAnalytics::wordBucket(int(words)) },
                    { u"surface"_s, AssistantAnalytics::surface(selectedBrain) } });
            co_return std::nullopt;
        }
    }
    if (m_trace) {
        m_trace->note(station,
            reply->executedActionID ? std::optional<QString>(actionIdName(*reply->executedActionID)) : std::nullopt,
            messageId);
        m_trace->record(
            AssistantTraceLog::Turn { messageId, message, reply->text }, selectedBrain, QUuid::fromString(threadId));
    }
    // Stored even when the reply asks nothing: the empty value overwrites the question this
    // message has just answered, which would otherwise be handed to the bridge again next time.
    m_pending.insert(threadId, reply->pendingSlot);
    if (m_notifier && reply->indexingStartedBrain) {
        const QUuid thread = QUuid::fromString(threadId);
        // A thread id that is not a UUID parses to a null one, and no wait is registered for it.
        // The count taken before the bridge ran lets the notifier spot a run that ended in the
        // meantime.
        if (!thread.isNull()) {
            m_notifier->expectCompletion(*reply->indexingStartedBrain, thread, runsEndedBefore);
        }
    }
    // A reply that ran nothing, such as a question back to the user, leaves the earlier action in
    // place as the thread's last one.
    if (reply->executedActionID) {
        m_lastAction.insert(threadId, *reply->executedActionID);
    }
    chat::AssistantActionReply out { reply->text };
    if (reply->card) {
        auto encoded = reply->card->encode();
        if (encoded) {
            out.actionCard = *encoded;
        } else {
            // The message is kept; only the card that cannot be stored is left out.
            print(u"Assistant reply card not stored: "_s + encoded.error().message());
        }
    }
    // The flag is set for every executed switch. When the reply carries no slots, the chat still
    // learns that the model changed, but switchedModel is not filled in.
    if (reply->executedActionID == ActionID::switchChatModel) {
        out.switchedChatModel = true;
        const std::optional<QString> provider
            = reply->executedSlots ? reply->executedSlots->value(u"provider"_s) : std::nullopt;
        const std::optional<QString> model
            = reply->executedSlots ? reply->executedSlots->value(u"model"_s) : std::nullopt;
        if (provider && model) {
            out.switchedModel = ModelPreference { *provider, *model };
        }
    }
    if (reply->executedActionID == ActionID::setBrainInstructions && reply->executedSlots) {
        out.instructionsBrain = reply->executedSlots->value(u"brain"_s);
    }
    out.inlineFilePaths = reply->inlineFilePaths.value_or(QStringList());
    out.contexts = reply->contexts.value_or(QStringList());
    out.programWords = reply->programWords;
    // Recorded before the snapshot, so the score below already counts this reply.
    m_scoreboard.record(*reply, threadId);
    const AssistantScoreboard::ThreadScore score = m_scoreboard.snapshot(threadId);
    // The next step after a new brain offers Apple Notes only where the action can connect it: a
    // chip the action then refuses is no step.
    QList<HappyChip> chips = FollowUpSuggester::immediateChips(*reply, score,
        ConnectSourceAction::connectsAppleNotes && m_bridge->registry().contains(ActionID::connectSource));
    // From the second failure in a row, fixed chips count as a rescue. They are then logged under
    // the parent "rescue", even when the reply did run an action.
    const bool rescue = !chips.isEmpty() && score.consecutiveFailures >= 2;
    if (!chips.isEmpty()) {
        trackLog(u"Assistant.Happy.ChipsShown"_s,
            { { u"parent"_s,
                  (reply->executedActionID && !rescue) ? actionIdName(*reply->executedActionID) : u"rescue"_s },
                { u"count"_s, qint64(chips.size()) }, { u"kind"_s, rescue ? u"rescue"_s : u"nextStep"_s } });
        out.happyChips = chips;
    } else if (!reply->pendingSlot && FollowUpSuggester::shouldRun(reply->executedActionID, false, score)
        && !chatModelIsLocal()) {
        // A local model is slow and busy with the chat itself: it is not asked for chips.
        if (std::shared_ptr<ModelSender> sender = helperSender(oneShot)) {
            // The closure holds copies and not the route, so it can be called after this method
            // has returned. It is a plain lambda that passes its captures by value into a static
            // coroutine; were the lambda itself the coroutine, its captures would be gone once the
            // closure was destroyed during a wait.
            out.laterChips = [bridge = m_bridge, sender, promptFile = m_promptFile, answered = *reply]() {
                return suggestedChips(bridge, sender, promptFile, answered);
            };
        }
    }
    co_return out;
}

bool AssistantChatRoute::chatModelIsLocal() const
{
    // With no model callback set the chat counts as remote, which sends messages to the sorter and
    // allows suggested chips.
    if (!m_chatModel) {
        return false;
    }
    const ModelPreference model = m_chatModel();
    return modelPreference::isOfflineAI(model) || modelPreference::isCorvaneOffline(model);
}

// Works only on its own parameters, taken by value so that they live through the wait for the
// model. The model sees at most the first 400 characters of the reply, and what it suggests is
// checked against the router before it becomes a chip.
QCoro::Task<QList<HappyChip>> AssistantChatRoute::suggestedChips(std::shared_ptr<AssistantChatBridge> bridge,
    std::shared_ptr<ModelSender> sender, QString promptFile, AssistantChatBridge::Reply reply)
{
    // The reply is the assistant's own sentence: the brain it names there is the program's word, as
    // it is when the reply goes back to the model in the conversation.
    auto suggesting = FollowUpSuggester::suggest(programText::ours(u"The assistant just replied: "_s)
            + programText::oursWherever(reply.text.left(400), reply.programWords),
        sender, promptFile);
    const std::optional<QStringList> suggestions = co_await std::move(suggesting);
    // Commands the card already offers go to the validation along with the suggestions, so the two
    // can be compared.
    QStringList existing;
    if (reply.card) {
        for (const ActionCardOption& option : reply.card->options) {
            existing.append(option.command);
        }
    }
    const std::optional<ActionCardPayload::Kind> cardKind
        = reply.card ? std::optional<ActionCardPayload::Kind>(reply.card->kind) : std::nullopt;
    // A failed suggestion call is treated as an empty list. The router context is read here, after
    // the wait, so chips are judged by the current state.
    QList<HappyChip> chips = FollowUpSuggester::validated(suggestions.value_or(QStringList()), bridge->router(),
        bridge->liveRouterContext(), existing, FollowUpSuggester::maintenanceAllowed(reply.text, cardKind));
    if (!chips.isEmpty()) {
        trackLog(u"Assistant.Happy.ChipsShown"_s,
            { { u"parent"_s, reply.executedActionID ? actionIdName(*reply.executedActionID) : u"rescue"_s },
                { u"count"_s, qint64(chips.size()) }, { u"kind"_s, u"suggestions"_s } });
    }
    co_return chips;
}

QString AssistantChatRoute::groundedQuestion(const QString& question) const
{
    return ProductQuestionGrounder::isProductQuestion(question) ? ProductQuestionGrounder::grounded(question)
                                                                : question;
}

std::optional<chat::AssistantActionReply> AssistantChatRoute::providerErrorReply(
    const QString& errorDescription, const QString& failedProvider) const
{
    const std::optional<ProviderErrorAssist::Assist> assist
        = ProviderErrorAssist::assist(errorDescription, failedProvider, m_bridge->liveRouterContext().modelCatalog);
    // Empty when the error is not one the assist has an answer for.
    if (!assist) {
        return std::nullopt;
    }
    chat::AssistantActionReply reply { assist->text };
    Result<QByteArray> encoded = assist->card.encode();
    // If the card cannot be encoded, the reply goes out with its text alone.
    if (encoded) {
        reply.actionCard = *encoded;
    }
    return reply;
}

} // namespace corvane::assistant
