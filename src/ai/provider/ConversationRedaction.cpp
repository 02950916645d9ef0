#include "ai/provider/ConversationRedaction.h"

#include "ai/provider/ProviderEnvironment.h"
#include "foundation/DebugLog.h"
#include "foundation/NetworkAddress.h"
#include "foundation/TaskLanes.h"
#include "foundation/Tasks.h"
#include "redaction/ProgramText.h"

#include <QMap>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>

namespace corvane {

namespace conversation_redaction_detail {

QString logPrefix(const QString& logLabel)
{
    return QStringLiteral("🛡️ Smart Redaction (") + logLabel + QStringLiteral("): ");
}

/// Redacts the user's parts of a text and leaves the program's own words (marked by
/// `programText::ours`) as they are; one outcome for the whole text.
RedactionOutcome redactUserParts(
    ProviderRedactor& redactor, const QString& text, const QString& brain, const QString& context)
{
    if (!programText::isMarked(text)) {
        return redactor.redact(text, brain, context);
    }
    RedactionOutcome merged;
    QMap<QString, RedactedValue> items;
    merged.anonymizedText = programText::mapUserParts(text, [&](const QString& part) {
        RedactionOutcome outcome = redactor.redact(part, brain, context);
        merged.redactedCount += outcome.redactedCount;
        merged.scopeId = outcome.scopeId;
        merged.scopeHold = outcome.scopeHold;
        for (const RedactedValue& item : outcome.redactedItems) {
            items.insert(item.placeholder, item);
        }
        return outcome.anonymizedText;
    });
    if (merged.scopeId.isEmpty()) {
        // Nothing of the user's: the scope is still the conversation's.
        RedactionOutcome empty = redactor.redact(QString(), brain, context);
        merged.scopeId = empty.scopeId;
        merged.scopeHold = empty.scopeHold;
    } else {
        // The question's "Frank" and "Mr. Osei", then a passage's "Frank Osei": one person in the whole text.
        merged.anonymizedText = redactor.withSurvivingPlaceholders(merged.anonymizedText, merged.scopeId);
        QMap<QString, RedactedValue> survivors;
        for (RedactedValue item : std::as_const(items)) {
            item.placeholder = redactor.withSurvivingPlaceholders(item.placeholder, merged.scopeId);
            survivors.insert(item.placeholder, item);
        }
        items = std::move(survivors);
    }
    merged.redactedItems = items.values();
    return merged;
}

bool systemMarksItsWords(const wire::Message& system)
{
    if (programText::isMarked(system.content)) {
        return true;
    }
    if (!system.contentChildren) {
        return false;
    }
    return std::any_of(system.contentChildren->begin(), system.contentChildren->end(),
        [](const wire::ContentBlock& block) { return block.text && programText::isMarked(*block.text); });
}

} // namespace conversation_redaction_detail

using namespace conversation_redaction_detail;

ConversationRedaction::ConversationRedaction(std::weak_ptr<ProviderRedactor> redactor)
    : m_redactor(std::move(redactor))
{ }

bool ConversationRedaction::redactorGone() const
{
    // An empty handle (redaction off) shares no owner with anything; one that had a redactor does.
    const std::weak_ptr<ProviderRedactor> none;
    const bool given = m_redactor.owner_before(none) || none.owner_before(m_redactor);
    return given && m_redactor.expired();
}

std::shared_ptr<ProviderRedactor> ConversationRedaction::heldRedactor() const
{
    std::shared_ptr<ProviderRedactor> held = m_redactor.lock();
    if (!held && redactorGone()) {
        throw AppException(programQuittingError());
    }
    return held;
}

ConversationRedaction ConversationRedaction::forCopy() const
{
    ConversationRedaction copy(m_redactor);
    copy.m_brainId = m_brainId;
    copy.m_contextId = m_contextId;
    copy.m_lastSummary = m_lastSummary;
    // The copy sends for this conversation: its placeholders are numbered in the conversation's scope,
    // which this copy fixes if no send has yet, so the answers in the history keep their meaning.
    copy.m_ownScope = m_contextId ? m_ownScope : scope();
    copy.m_scopeHold = m_scopeHold;
    return copy;
}

std::optional<QString> ConversationRedaction::skipReason(bool localService) const
{
    if (m_skip) {
        return QStringLiteral("skip-redaction-flag");
    }
    const std::shared_ptr<ProviderRedactor> redactor = heldRedactor();
    if (!redactor) {
        return QStringLiteral("global-off");
    }
    const RedactionPolicy policy = redactor->effectivePolicy(m_brainId);
    if (!policy.enabled) {
        return policy.reason;
    }
    if (localService) {
        return QStringLiteral("offline-or-local-provider");
    }
    return std::nullopt;
}

QString ConversationRedaction::currentBrainId() const
{
    const QString brain = m_brainId ? trimmingLeadingAndTrailingSpaces(*m_brainId) : QString();
    return brain.isEmpty() ? QStringLiteral("default") : brain;
}

QString ConversationRedaction::scope() const
{
    if (m_contextId) {
        return *m_contextId;
    }
    if (m_ownScope.isEmpty()) {
        m_ownScope = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    return m_ownScope;
}

ConversationRedaction::Outbound ConversationRedaction::redactOutbound(
    const QString& text, const QString& logLabel, const QString& serviceName, bool localService)
{
    m_lastSummary.reset();
    m_lastScopeId.reset();
    m_sendScope.reset();
    const QString prefix = logPrefix(logLabel);
    if (const std::optional<QString> reason = skipReason(localService)) {
        print(prefix + QStringLiteral("skipped [") + *reason + QStringLiteral("] provider=") + serviceName);
        return Outbound { text, 0, std::nullopt };
    }
    const QString brain = currentBrainId();
    const QString context = scope();
    print(prefix + QStringLiteral("scanning ") + QString::number(text.size()) + QStringLiteral(" chars for brain=")
        + brain + QStringLiteral(" context=") + context);
    const RedactionOutcome outcome = redactUserParts(*heldRedactor(), text, brain, context);
    m_scopeHold = outcome.scopeHold;
    m_lastSummary = PIIRedactor::buildSummary(outcome);
    m_sendScope = std::make_pair(brain, context);
    // The scope is kept even when this text had nothing to replace: earlier turns of the
    // conversation may have placeholders the answer repeats.
    m_lastScopeId = outcome.scopeId;
    if (outcome.redactedCount > 0) {
        print(
            prefix + QString::number(outcome.redactedCount) + QStringLiteral(" entities anonymized before cloud call"));
    } else {
        print(prefix + QStringLiteral("active but found 0 entities"));
    }
    return Outbound { outcome.anonymizedText, outcome.redactedCount, outcome.scopeId };
}

bool ConversationRedaction::redactMessages(std::vector<wire::Message>& messages)
{
    if (!m_sendScope || messages.empty()) {
        return false;
    }
    const std::shared_ptr<ProviderRedactor> redactor = heldRedactor();
    if (!redactor) {
        return false;
    }
    const auto& [brain, context] = *m_sendScope;
    bool replaced = false;
    QString scopeId;
    std::vector<QString*> redacted;
    auto redactText = [&](QString& text) {
        const RedactionOutcome outcome = redactUserParts(*redactor, text, brain, context);
        replaced = replaced || outcome.redactedCount > 0;
        text = outcome.anonymizedText;
        scopeId = outcome.scopeId;
        redacted.push_back(&text);
    };
    auto redactMessage = [&](wire::Message& message) {
        redactText(message.content);
        if (message.contentChildren) {
            for (wire::ContentBlock& block : *message.contentChildren) {
                if (block.text) {
                    redactText(*block.text);
                }
                if (block.content) {
                    redactText(*block.content);
                }
            }
        }
    };
    // Every message (history, tool results, the new text) may hold the user's data and is redacted
    // in the same scope, so its placeholders match the new text's. The system message is the
    // program's own unless it marks its words: then the rest of it (a previous question, a
    // conversation's context) is the user's and is redacted too, in its blocks as well: a previous
    // question that carried its passages leaves as blocks, the passages' one cached, and only the
    // blocks are sent.
    if (systemMarksItsWords(messages.front())) {
        redactMessage(messages.front());
    }
    for (std::size_t i = 1; i < messages.size(); ++i) {
        redactMessage(messages[i]);
    }
    // A message may name in full a person whose forms an earlier message of this request met apart: the request
    // holds one placeholder for them all the same.
    if (!scopeId.isEmpty()) {
        for (QString* text : redacted) {
            *text = redactor->withSurvivingPlaceholders(*text, scopeId);
        }
    }
    return replaced;
}

std::shared_ptr<const void> ConversationRedaction::learnFrom(const QStringList& texts, bool localService) const
{
    if (texts.isEmpty() || skipReason(localService)) {
        return nullptr;
    }
    const std::shared_ptr<ProviderRedactor> redactor = heldRedactor();
    if (!redactor) {
        return nullptr;
    }
    const QList<RedactionOutcome> outcomes = redactor->redactAll(texts, currentBrainId(), scope());
    return outcomes.isEmpty() ? nullptr : outcomes.front().scopeHold;
}

QString ConversationRedaction::redactForToolCalling(const QString& text, bool localService)
{
    if (skipReason(localService)) {
        return text;
    }
    const RedactionOutcome outcome = redactUserParts(*heldRedactor(), text, currentBrainId(), scope());
    m_scopeHold = outcome.scopeHold;
    if (outcome.redactedCount > 0) {
        m_lastScopeId = outcome.scopeId;
        print(QStringLiteral("🛡️ Smart Redaction (toolCalling): ") + QString::number(outcome.redactedCount)
            + QStringLiteral(" entities anonymized"));
    }
    return outcome.anonymizedText;
}

void ConversationRedaction::adoptSendOf(const ConversationRedaction& worked)
{
    m_lastSummary = worked.m_lastSummary;
    m_lastScopeId = worked.m_lastScopeId;
    m_sendScope = worked.m_sendScope;
    m_scopeHold = worked.m_scopeHold;
    if (m_ownScope.isEmpty()) {
        m_ownScope = worked.m_ownScope;
    }
}

QString ConversationRedaction::restore(const QString& text, const QString& logLabel) const
{
    return restore(text, m_lastScopeId, logLabel);
}

QString ConversationRedaction::restore(
    const QString& text, const std::optional<QString>& scopeId, const QString& logLabel) const
{
    if (!scopeId) {
        return text;
    }
    const std::shared_ptr<ProviderRedactor> redactor = heldRedactor();
    if (!redactor) {
        return text;
    }
    const QString restored = redactor->deAnonymize(text, *scopeId);
    if (restored != text) {
        print(logPrefix(logLabel) + QStringLiteral("response de-anonymized"));
    }
    return restored;
}

bool ConversationRedaction::hasPlaceholderInstruction(const QString& systemText)
{
    return systemText.contains(u"typed placeholders");
}

QString ConversationRedaction::withPlaceholderInstruction(const QString& systemText)
{
    // The instruction is the program's: in a system message whose other words are scanned (one
    // that marks its own), it is marked so it leaves as written. An unmarked message is not
    // scanned at all, and marking the instruction would have the rest of it scanned.
    const QString added = QStringLiteral("\n\n") + PIIRedactor::systemPromptAddition;
    return systemText + (programText::isMarked(systemText) ? programText::ours(added) : added);
}

QString ConversationRedaction::withoutPlaceholderInstruction(const QString& systemText)
{
    const QString plain = programText::unmarked(systemText);
    const QString added = QStringLiteral("\n\n") + PIIRedactor::systemPromptAddition;
    return plain.endsWith(added) ? plain.chopped(added.size()) : plain;
}

QString ConversationRedaction::usersSystemText(const QString& systemText)
{
    const QString written = withoutPlaceholderInstruction(systemText);
    const QString marked = programText::theUsers(written);
    return written.size() == programText::unmarked(systemText).size() ? marked : withPlaceholderInstruction(marked);
}

bool staysOnThisComputer(AIProviderEnum kind, const std::optional<QUrl>& root)
{
    const bool localKind = kind == AIProviderEnum::offlineAI || kind == AIProviderEnum::corvaneOffline;
    return localKind && (!root || isLoopbackHost(root->host()));
}

namespace conversation_redaction_detail {

/// Why the brain's embedding texts leave as written, if they do; throws as `skipReason` does.
std::optional<QString> embeddingSkipReason(const std::weak_ptr<ProviderRedactor>& redactor, const QString& scope,
    const ModelPreference& model, const std::optional<QUrl>& root)
{
    // The chat's own decision, so a brain's text leaves the same way on both roads; a model of no
    // known service is taken for one elsewhere.
    ConversationRedaction redaction(redactor);
    redaction.setBrainId(scope);
    const std::optional<AIProviderEnum> kind = model.providerKind();
    return redaction.skipReason(kind && staysOnThisComputer(*kind, root));
}

/// What the detector finds in a text; nothing for a text with words of the program's own among the
/// user's, which is looked at part by part as it is redacted.
using Findings = std::optional<QList<DetectedPIIEntity>>;

/// The texts redacted in their order in the brain's own map (no conversation), with what was found.
Result<QStringList> replaceInOrder(
    const std::weak_ptr<ProviderRedactor>& redactor, QStringList texts, QList<Findings> found, const QString& brain)
{
    const std::shared_ptr<ProviderRedactor> held = redactor.lock();
    if (!held) {
        return programQuittingError();
    }
    // The texts with findings go as one call per run between texts with words of the program's
    // own: a batch is logged and summed up once, not once per chunk.
    qsizetype i = 0;
    while (i < texts.size()) {
        if (!found[i]) {
            texts[i] = redactUserParts(*held, texts[i], brain, QString()).anonymizedText;
            ++i;
            continue;
        }
        QStringList run;
        QList<QList<DetectedPIIEntity>> runFound;
        const qsizetype first = i;
        for (; i < texts.size() && found[i]; ++i) {
            run.append(texts[i]);
            runFound.append(std::move(*found[i]));
        }
        const QList<RedactionOutcome> outcomes = held->redactAll(run, brain, QString(), std::move(runFound));
        for (qsizetype k = 0; k < outcomes.size(); ++k) {
            texts[first + k] = outcomes[k].anonymizedText;
        }
    }
    return texts;
}

} // namespace conversation_redaction_detail

QCoro::Task<Result<QStringList>> embeddingTextsToSend(std::weak_ptr<ProviderRedactor> redactor, QStringList texts,
    QString scope, ModelPreference model, std::optional<QUrl> root)
{
    try {
        if (embeddingSkipReason(redactor, scope, model, root)) {
            co_return texts;
        }
    } catch (const AppException& gone) {
        co_return gone.error();
    }
    ConversationRedaction named(redactor);
    named.setBrainId(scope);
    const QString brain = named.currentBrainId();
    // Finding the values is the dear part and needs no map: the texts are looked at side by side.
    // Handing out placeholders follows, in the texts' order, as one text after another would.
    auto finding = offloadEach(texts, [redactor](const QString& text) -> Findings {
        const std::shared_ptr<ProviderRedactor> held = redactor.lock();
        return held && !programText::isMarked(text) ? held->findIn(text) : std::nullopt;
    });
    QList<Findings> found = co_await std::move(finding);
    auto replacing = offload([redactor, texts = std::move(texts), found = std::move(found), brain]() mutable {
        return replaceInOrder(redactor, std::move(texts), std::move(found), brain);
    });
    co_return co_await std::move(replacing);
}

void prepareEmbeddingTexts(std::weak_ptr<ProviderRedactor> redactor, const QString& scope, const ModelPreference& model)
{
    try {
        if (embeddingSkipReason(redactor, scope, model, std::nullopt)) {
            return;
        }
    } catch (const AppException&) {
        return;
    }
    prepareRedactor(std::move(redactor));
}

void prepareRedactor(std::weak_ptr<ProviderRedactor> redactor)
{
    std::lock_guard submitting(detail::poolHandover());
    workerPool().start([redactor = std::move(redactor)] {
        {
            std::lock_guard started(detail::poolHandover());
        }
        if (const std::shared_ptr<ProviderRedactor> held = redactor.lock()) {
            held->prepare();
        }
    });
}

} // namespace corvane
