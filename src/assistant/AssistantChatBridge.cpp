#include "assistant/AssistantChatBridge.h"

#include "assistant/routing/OfflineActionClassifier.h"
#include "foundation/UsageLog.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

namespace assistant_detail {

/// The words of an action's reply that are the program's: those the action named, and each brain
/// the reply names in bold, as the actions write a brain they acted on ("Created **Harbour**").
/// Only the bold form is taken, so a passage quoted in the reply keeps a brain's name redactable.
QStringList programWordsOf(const ActionOutcome& outcome, const QStringList& brainNames)
{
    QStringList words = outcome.programWords;
    for (const QString& name : brainNames) {
        const QString bold = u"**"_s + name + u"**"_s;
        if (!name.trimmed().isEmpty() && !words.contains(bold) && outcome.summary.contains(bold)) {
            words.append(bold);
        }
    }
    return words;
}

bool takesDefaultBrain(ActionID id)
{
    switch (id) {
    case ActionID::getBrainStatus:
    case ActionID::addFilesToBrain:
    case ActionID::addURLToBrain:
    case ActionID::reindexBrain:
    case ActionID::removeFileFromBrain:
    case ActionID::connectSource:
    case ActionID::setBrainAutoSync:
    case ActionID::setBrainInstructions:
    case ActionID::pickFile:
    case ActionID::openBrainSettings:
    case ActionID::shareBrain:
    case ActionID::findFiles:
        return true;
    default:
        return false;
    }
}

QStringList fileNamesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths) {
        names.append(QFileInfo(path).fileName());
    }
    return names;
}

} // namespace assistant_detail

using namespace assistant_detail;

AssistantChatBridge::AssistantChatBridge(
    std::shared_ptr<const AssistantActionRegistry> registry, AssistantBridgeServices services)
    : m_router(std::move(registry))
    , m_services(std::move(services))
{ }

RouterContext AssistantChatBridge::liveRouterContext() const
{
    RouterContext context;
    if (m_services.brainNames) {
        context.brainNames = m_services.brainNames();
    }
    if (m_services.modelCatalog) {
        context.modelCatalog = m_services.modelCatalog();
    }
    return context;
}

std::optional<FilingRecord> AssistantChatBridge::lastFiling(const QString& threadKey) const
{
    QMutexLocker locker(&m_filingLock);
    const auto it = m_lastFiling.constFind(threadKey);
    return it == m_lastFiling.cend() ? std::nullopt : std::optional<FilingRecord>(*it);
}

QCoro::Task<std::optional<AssistantChatBridge::Reply>> AssistantChatBridge::handle(QString message,
    QString selectedBrain, std::optional<PendingSlotRequest> pendingSlot, std::optional<ActionID> lastActionID,
    QStringList droppedFilePaths, QString currentChatTone, QString threadKey)
{
    auto self = shared_from_this();
    RouterContext context = liveRouterContext();
    context.pendingSlotRequest = pendingSlot;
    context.lastActionID = lastActionID;
    context.droppedFileCount = int(droppedFilePaths.size());
    context.currentChatTone = currentChatTone;

    auto match = m_router.route(message, context);
    if (!match) {
        if (!droppedFilePaths.isEmpty() && replies::isBareHandoff(IntentRouter::normalize(message))) {
            co_return replies::bareDropChoiceReply(droppedFilePaths);
        }
        co_return std::nullopt;
    }
    if (match->slots.value(u"cancelled"_s) == u"true"_s) {
        if (pendingSlot) {
            if (pendingSlot->slotKey == u"confirmation"_s) {
                trackLog(u"Assistant.Router.ConfirmOutcome"_s,
                    { { u"action"_s, actionIdName(pendingSlot->actionID) }, { u"outcome"_s, u"cancelled"_s } });
            } else {
                trackLog(u"Assistant.Router.AskAbandoned"_s,
                    { { u"action"_s, actionIdName(pendingSlot->actionID) }, { u"slot"_s, pendingSlot->slotKey },
                        { u"how"_s, u"cancelled"_s } });
            }
        }
        co_return Reply { u"Okay - cancelled."_s };
    }
    if (pendingSlot) {
        const auto carried = pendingSlot->partialSlots.value(u"files"_s);
        if (!carried.trimmed().isEmpty() && !match->slots.has(u"files"_s)
            && (match->actionID == ActionID::addFilesToBrain || match->actionID == ActionID::autoFile)) {
            match->slots.set(u"files"_s, carried);
        }
        if (match->actionID == ActionID::undoFiling && pendingSlot->actionID == ActionID::autoFile) {
            co_return Reply { u"Okay - I'll leave it alone."_s };
        }
    }
    trackLog(u"Assistant.Router.Match"_s,
        { { u"action"_s, actionIdName(match->actionID) },
            { u"quality"_s, match->quality == MatchQuality::exact ? u"exact"_s : u"partial"_s } });
    auto running = process(
        *match, context, selectedBrain, droppedFilePaths, pendingSlot ? u"pendingSlot"_s : u"router"_s, threadKey);
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<AssistantChatBridge::Reply>> AssistantChatBridge::handleStageB(QString message,
    QString selectedBrain, std::shared_ptr<ModelSender> chatModel, QStringList droppedFilePaths, QString threadKey)
{
    auto self = shared_from_this();
    auto classifying = OfflineActionClassifier::classify(message, chatModel);
    std::optional<ActionID> chosen = co_await std::move(classifying);
    if (!chosen) {
        co_return std::nullopt;
    }
    auto action = registry().action(*chosen);
    if (!action) {
        co_return std::nullopt;
    }
    RouterContext context = liveRouterContext();
    context.droppedFileCount = int(droppedFilePaths.size());
    const ActionSlots slots = action->followUpSlots(IntentRouter::normalize(message), context).value_or(ActionSlots {});
    trackLog(u"Assistant.StageB.Match"_s, { { u"action"_s, actionIdName(*chosen) } });
    auto running = process(IntentMatch { *chosen, slots, MatchQuality::exact }, context, selectedBrain,
        droppedFilePaths, u"stageB"_s, threadKey);
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<AssistantChatBridge::Reply>> AssistantChatBridge::process(IntentMatch match,
    RouterContext context, QString selectedBrain, QStringList droppedFilePaths, QString via, QString threadKey)
{
    auto self = shared_from_this();
    const ActionID id = match.actionID;
    if (auto unavailable = registry().unavailableReply(id)) {
        co_return Reply { *unavailable };
    }
    auto action = registry().action(id);
    if (!action) {
        co_return std::nullopt;
    }
    if (id == ActionID::switchChatModel) {
        if (match.slots.has(u"ambiguous"_s)) {
            co_return replies::modelDisambiguationReply(
                match.slots.text(u"ambiguous"_s), match.slots.text(u"target"_s));
        }
        if (auto provider = match.slots.value(u"unconfiguredProvider"_s)) {
            co_return Reply {
                u"**"_s + *provider
                + u"** isn't set up yet - add its API key in Preferences → AI Providers, then ask me again and I'll switch to it."_s
            };
        }
    }
    if (match.quality == MatchQuality::partial) {
        ActionCardPayload card { ActionCardPayload::Kind::confirm, u"I can do that for you"_s };
        card.options
            = { { u"confirm"_s, u"Yes, do it"_s, replies::canonicalCommand(match), ActionCardOption::Style::primary } };
        co_return Reply { u"I can just do it - want me to?"_s, card };
    }

    ActionSlots slots = match.slots;
    if (takesDefaultBrain(id) && !slots.has(u"brain"_s) && !selectedBrain.isEmpty() && selectedBrain != u"default"_s) {
        slots.set(u"brain"_s, selectedBrain);
    }
    if ((id == ActionID::addFilesToBrain || id == ActionID::autoFile) && !droppedFilePaths.isEmpty()) {
        slots.set(u"files"_s, droppedFilePaths.join(u'\n'));
    }
    if (auto filing = lastFiling(threadKey)) {
        if (id == ActionID::autoFile && slots.has(u"brain"_s) && !slots.has(u"files"_s) && !slots.has(u"path"_s)) {
            slots.set(u"files"_s, filing->paths.join(u'\n'));
            slots.set(u"moveFrom"_s, filing->brainName);
        } else if (id == ActionID::undoFiling) {
            slots.set(u"undoBrain"_s, filing->brainName);
            slots.set(u"undoPaths"_s, filing->paths.join(u'\n'));
        }
    }

    // The brains as they were before the action, so one it deletes or renames is still known below.
    const QStringList brainsBefore = m_services.brainNames ? m_services.brainNames() : QStringList();
    std::optional<ActionOutcome> outcome;
    std::optional<AssistantActionError> actionError;
    QString failureKind;
    QString failureText;
    try {
        auto running = action->execute(slots, m_presenter, nullptr);
        outcome = co_await std::move(running);
    } catch (const AssistantActionError& e) {
        actionError = e;
    } catch (const AppException& e) {
        failureKind = AssistantAnalytics::errorKind(e);
        failureText = e.error().message();
    } catch (const std::exception& e) {
        failureKind = AssistantAnalytics::errorKind(e);
        failureText = u"Something went wrong."_s;
    }

    if (outcome) {
        trackLog(u"Assistant.Action.Executed"_s,
            { { u"action"_s, actionIdName(id) }, { u"via"_s, via },
                { u"surface"_s, AssistantAnalytics::surface(selectedBrain) } });
        if (slots.value(u"confirmation"_s) == u"true"_s) {
            trackLog(u"Assistant.Router.ConfirmOutcome"_s,
                { { u"action"_s, actionIdName(id) }, { u"outcome"_s, u"confirmed"_s } });
        } else if (via == u"pendingSlot"_s) {
            trackLog(u"Assistant.Router.AskCompleted"_s, { { u"action"_s, actionIdName(id) } });
        }
        {
            QMutexLocker locker(&m_filingLock);
            if (outcome->filing) {
                m_lastFiling.insert(threadKey, *outcome->filing);
            } else if (id == ActionID::undoFiling) {
                m_lastFiling.remove(threadKey);
            }
        }
        Reply reply { outcome->summary, outcome->card, outcome->pendingSlot, id, slots };
        reply.inlineFilePaths = outcome->inlineFilePaths;
        reply.contexts = outcome->contexts;
        reply.indexingStartedBrain = outcome->indexingStartedBrain;
        reply.programWords = programWordsOf(
            *outcome, brainsBefore + (m_services.brainNames ? m_services.brainNames() : QStringList()));
        co_return reply;
    }

    if (actionError) {
        if (const auto* missing = actionError->asMissingSlot()) {
            trackLog(u"Assistant.Router.AskShown"_s,
                { { u"action"_s, actionIdName(missing->action) }, { u"slot"_s, missing->key } });
            co_return missingSlotReply(*missing, slots, context, droppedFilePaths);
        }
        if (const auto* confirmation = actionError->asConfirmationRequired()) {
            trackLog(u"Assistant.Router.ConfirmShown"_s, { { u"action"_s, actionIdName(confirmation->action) } });
            QMap<QString, QString> gathered = slots.asDictionary();
            gathered.remove(u"confirmation"_s);
            co_return Reply { confirmation->prompt, replies::confirmationCard(),
                PendingSlotRequest { confirmation->action, u"confirmation"_s, gathered } };
        }
        failureKind = AssistantAnalytics::errorKind(*actionError);
        failureText = actionError->description();
    }
    trackLog(u"Assistant.Action.Failed"_s, { { u"action"_s, actionIdName(id) }, { u"error"_s, failureKind } });
    const QString shown = maskKeyLikeTokens(failureText);
    ActionCardPayload card { ActionCardPayload::Kind::error, u"Action failed"_s };
    card.subtitle = shown;
    co_return Reply { u"That didn't work: "_s + shown, card };
}

AssistantChatBridge::Reply AssistantChatBridge::missingSlotReply(const AssistantActionError::MissingSlot& missing,
    const ActionSlots& completed, const RouterContext& context, const QStringList& droppedFilePaths) const
{
    QMap<QString, QString> gathered = completed.asDictionary();
    gathered.remove(u"brainUnresolved"_s);
    gathered.remove(missing.key);
    Reply reply { replies::slotQuestion(missing.action, missing.key) };
    if (missing.key == u"brain"_s) {
        QStringList ranked;
        if (!droppedFilePaths.isEmpty() && m_services.rankBrains) {
            const QStringList candidates = m_services.brainCandidates ? m_services.brainCandidates() : QStringList();
            ranked = m_services.rankBrains(fileNamesOf(droppedFilePaths), candidates);
        }
        const QStringList names = ranked.isEmpty() ? context.brainNames : ranked;
        std::optional<QString> newBrain;
        if (auto typed = completed.value(u"brain"_s);
            typed && !(m_services.brainExists && m_services.brainExists(*typed))) {
            newBrain = *typed;
            reply.text = u"You don't have a brain called **"_s + *typed + u"** - pick one below, or I can create it."_s;
        } else if (missing.action == ActionID::autoFile && !ranked.isEmpty()) {
            reply.text = u"This looks like **"_s + ranked.first() + u"** to me - where should I file it?"_s;
        }
        ActionCardPayload card { ActionCardPayload::Kind::confirm, u"Which brain?"_s };
        card.options = replies::brainAskOptions(names, newBrain, missing.action == ActionID::autoFile);
        reply.card = card;
    } else if (missing.key == u"mode"_s) {
        reply.card = replies::appearanceCard();
    }
    reply.pendingSlot = PendingSlotRequest { missing.action, missing.key, gathered };
    return reply;
}

namespace AssistantAnalytics {

QString surface(const QString& selectedBrain)
{
    return (selectedBrain.isEmpty() || selectedBrain.compare(u"default"_s, Qt::CaseInsensitive) == 0) ? u"quickChat"_s
                                                                                                      : u"brainChat"_s;
}

QString wordBucket(int wordCount)
{
    if (wordCount < 3) {
        return u"1-2"_s;
    }
    if (wordCount <= 4) {
        return u"3-4"_s;
    }
    if (wordCount <= 8) {
        return u"5-8"_s;
    }
    return u"9+"_s;
}

QString chipShape(const QString& chipText)
{
    return chipText.endsWith(u'?') ? u"question"_s : u"command"_s;
}

QString safeOptionID(const QString& optionId)
{
    if (optionId.size() > 16 || optionId != optionId.toLower()) {
        return u"custom"_s;
    }
    // ^[a-z]+(?:-[a-z0-9]+)*$ without a regular expression.
    bool ok = !optionId.isEmpty() && optionId.at(0) >= u'a' && optionId.at(0) <= u'z';
    bool afterDash = false;
    bool inFirstWord = true;
    for (QChar c : optionId) {
        if (c == u'-') {
            ok = ok && !afterDash;
            afterDash = true;
            inFirstWord = false;
        } else if ((c >= u'a' && c <= u'z') || (!inFirstWord && c >= u'0' && c <= u'9')) {
            afterDash = false;
        } else {
            ok = false;
        }
    }
    return (ok && !afterDash) ? optionId : u"custom"_s;
}

QString errorKind(const std::exception& error)
{
    if (const auto* action = dynamic_cast<const AssistantActionError*>(&error)) {
        if (action->asMissingSlot()) {
            return u"missingSlot"_s;
        }
        if (action->asInvalidSlot()) {
            return u"invalidSlot"_s;
        }
        return u"confirmationRequired"_s;
    }
    if (const auto* app = dynamic_cast<const AppException*>(&error)) {
        return app->error().domain() + u'.' + QString::number(app->error().code());
    }
    return u"unexpected"_s;
}

} // namespace AssistantAnalytics

QString maskKeyLikeTokens(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto isTokenChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'_';
    };
    while (i < n) {
        if (!isTokenChar(text.at(i))) {
            out.append(text.at(i++));
            continue;
        }
        qsizetype j = i;
        bool letters = false;
        bool digits = false;
        while (j < n && isTokenChar(text.at(j))) {
            letters = letters || text.at(j).isLetter();
            digits = digits || text.at(j).isDigit();
            ++j;
        }
        const QStringView token = QStringView(text).mid(i, j - i);
        const bool prefixed = token.startsWith(u"sk-") || token.startsWith(u"key-") || token.startsWith(u"pk-")
            || token.startsWith(u"AIza") || token.startsWith(u"gsk_") || token.startsWith(u"xai-");
        const bool keyLike = (prefixed && token.size() >= 12) || (token.size() >= 24 && letters && digits);
        if (keyLike) {
            out.append(token.left(3));
            out.append(u"•••"_s);
        } else {
            out.append(token);
        }
        i = j;
    }
    return out;
}

} // namespace corvane::assistant
