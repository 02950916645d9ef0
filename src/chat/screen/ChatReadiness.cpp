/*
 * Runs the brain-file, chat-key and embedding checks and publishes their verdicts as banner texts.
 * Each validate method takes a new generation number and either clears its verdict at once or
 * starts run(), which awaits the checker and passes the answer to write(); write() drops it if the
 * number is no longer current. Embedding verdicts are also handed to the health monitor, whose
 * later re-checks come back through a subscription. A problem found there can also start following
 * a model's preparation, which has a counter of its own.
 */
#include "chat/screen/ChatReadiness.h"

#include "chat/screen/ChatScreenRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>

namespace corvane::chat {

ChatReadiness::ChatReadiness(std::shared_ptr<ReadinessCheckers> checkers, QObject* parent)
    : ObservableObject(parent)
    , m_checkers(std::move(checkers))
{
    // The monitor asks with the provider and model of the verdict it re-checks, taken when it asks.
    m_embeddingHealth = std::make_unique<EmbeddingHealthMonitor>(
        [this]() { return recheck(m_checkers, m_embeddingProvider, m_embeddingModel); }, false,
        EmbeddingHealthMonitor::Timing {});
    m_embeddingHealth->errorMessage.subscribe(this, [this](const QString& message) {
        // m_mirroring is set while write() hands a verdict to the monitor. Text arriving then is
        // an echo, not the result of a re-check, and must not queue another follow.
        if (!m_mirroring && message != embeddingErrorMessage.get()) {
            embeddingErrorMessage.set(message);
            // A re-check may find a preparation that started since the last one; it is followed
            // once this message is out.
            if (!message.isEmpty()) {
                QMetaObject::invokeMethod(this, &ChatReadiness::followEmbeddingPreparation, Qt::QueuedConnection);
            }
        }
    });
    m_modelDebounce.setSingleShot(true);
    m_modelDebounce.setInterval(300);
    connect(&m_modelDebounce, &QTimer::timeout, this, [this] {
        // Only the provider that is pending when the timer fires counts: going from A to B and
        // back to A within the wait ends on A, which was already validated, so no check starts.
        if (m_pendingProvider == m_lastValidatedChatProvider) {
            return;
        }
        m_lastValidatedChatProvider = m_pendingProvider;
        validateChatAPIKey(m_pendingProvider);
    });
}

Published<QString>& ChatReadiness::target(Check check)
{
    switch (check) {
    case Check::BrainFiles:
        return brainFileErrorMessage;
    case Check::ChatKey:
        return chatAPIKeyErrorMessage;
    case Check::Embedding:
        break;
    }
    return embeddingErrorMessage;
}

// Returns a reference to the counter that write() compares with the number a check was started
// under. Each kind has its own, so a new brain-file check does not make a running key check stale.
quint64& ChatReadiness::generation(Check check)
{
    switch (check) {
    case Check::BrainFiles:
        return m_brainGeneration;
    case Check::ChatKey:
        return m_chatGeneration;
    case Check::Embedding:
        break;
    }
    return m_embeddingGeneration;
}

void ChatReadiness::appear(
    const QString& chatBrain, const QString& chatProvider, const std::optional<SelectedBrainRecord>& record)
{
    print(QStringLiteral("Chat view appear"));
    validateBrainFiles(chatBrain);
    validateChatAPIKey(chatProvider);
    validateEmbeddingAPIKey(chatBrain, record);
    // validateChatAPIKey does not record its provider, so this call does it through the debounce.
    // When the provider differs from the recorded one, a second key check follows and its newer
    // generation wins.
    chatModelChanged(chatProvider);
}

void ChatReadiness::chatModelChanged(const QString& provider)
{
    m_pendingProvider = provider;
    m_modelDebounce.start();
}

// Publishes a verdict if its check is still the newest of its kind. If a check started as number 1
// answers after number 2 was started, 1 no longer matches and the text on screen stays. No verdict
// is written as empty text, which clears the banner.
void ChatReadiness::write(Check check, quint64 started, const std::optional<QString>& verdict)
{
    // A newer check of this kind has started since: its inputs are the ones on screen now.
    if (started != generation(check)) {
        return;
    }
    target(check).set(verdict.value_or(QString()));
    if (check == Check::Embedding) {
        m_mirroring = true;
        m_embeddingHealth->setRetiredModel(m_checkers && m_checkers->isRetiredEmbeddingModel(m_embeddingModel));
        m_embeddingHealth->setMessage(verdict.value_or(QString()));
        m_mirroring = false;
    }
}

void ChatReadiness::followEmbeddingPreparation()
{
    // Moved on before the early return, so an older follow falls silent even when there is nothing
    // new to follow.
    const quint64 following = ++m_embeddingFollow;
    if (!m_checkers || m_embeddingProvider.isEmpty()) {
        return;
    }
    QPointer<ChatReadiness> self(this);
    // The generation is read, not raised: following updates the current verdict and is not a new
    // check. An update must match both numbers, so either a newer follow or a newer check ends its
    // effect.
    const quint64 started = m_embeddingGeneration;
    m_checkers->followEmbeddingPreparation(
        m_embeddingProvider, m_embeddingModel, [self, started, following](const std::optional<QString>& verdict) {
            if (self && self->m_embeddingFollow == following) {
                self->write(Check::Embedding, started, verdict);
            }
        });
}

void ChatReadiness::closeEmbeddingBanner()
{
    // Without this, the next step of a preparation being followed would write its text and bring
    // the banner back.
    ++m_embeddingFollow;
    m_embeddingHealth->close();
}

// Static and given everything by value, so the coroutine never touches the object; its own shared
// pointer keeps the checkers alive until the answer is in.
QCoro::Task<std::optional<QString>> ChatReadiness::recheck(
    std::shared_ptr<ReadinessCheckers> checkers, QString provider, QString model)
{
    if (!checkers || provider.isEmpty()) {
        co_return std::nullopt;
    }
    auto checking = checkers->recheckEmbeddingProvider(std::move(provider), std::move(model));
    co_return co_await std::move(checking);
}

void ChatReadiness::validateBrainFiles(const QString& chatBrain)
{
    const quint64 started = ++m_brainGeneration;
    if (!m_checkers) {
        write(Check::BrainFiles, started, std::nullopt);
        return;
    }
    detach(run(Check::BrainFiles, started, chatBrain, {}), QStringLiteral("brain-file check"));
}

void ChatReadiness::validateChatAPIKey(const QString& provider)
{
    // Raised before the early return, so that clearing the verdict also makes a slower check
    // already under way stale. The other two validate methods keep the same order.
    const quint64 started = ++m_chatGeneration;
    if (!m_checkers || !m_checkers->isKnownProvider(provider)) {
        write(Check::ChatKey, started, std::nullopt);
        return;
    }
    detach(run(Check::ChatKey, started, provider, {}), QStringLiteral("chat-key check"));
}

void ChatReadiness::validateEmbeddingAPIKey(const QString& chatBrain, const std::optional<SelectedBrainRecord>& record)
{
    const quint64 started = ++m_embeddingGeneration;
    ++m_embeddingFollow;
    // The general chat has no brain record; a brain called "default" has one and is checked. A
    // brain searched by its words alone (a new brain in hand starts so) asks no provider for
    // vectors: the provider its record names is never reached, so it cannot be unusable for it.
    const bool fullTextOnly = record && record->model == modelPreference::bm25ModelId;
    // The order matters: m_checkers and record are tested before they are dereferenced further on.
    // A record without a provider, or with an unknown one, clears the verdict instead of reporting
    // a problem.
    const bool clear = !m_checkers || !record || fullTextOnly || chatBrain.startsWith(QStringLiteral("xauto"))
        || !record->provider || !m_checkers->isKnownProvider(*record->provider);
    if (clear) {
        write(Check::Embedding, started, std::nullopt);
        return;
    }
    // Stored before the check starts, because write(), the follow and the monitor's re-check read
    // the pair from these members and not from the check's arguments.
    m_embeddingProvider = *record->provider;
    m_embeddingModel = record->model.value_or(QString());
    detach(run(Check::Embedding, started, *record->provider, record->model.value_or(QString())),
        QStringLiteral("embedding-key check"));
}

QCoro::Task<void> ChatReadiness::run(Check check, quint64 started, QString first, QString second)
{
    // The object may be destroyed while a check is awaited. The guarded pointer shows that
    // afterwards, and the local shared pointer keeps the checkers alive meanwhile, so no member is
    // read between the await and the test of self.
    QPointer<ChatReadiness> self(this);
    std::shared_ptr<ReadinessCheckers> checkers = m_checkers;
    std::optional<QString> verdict;
    switch (check) {
    case Check::BrainFiles: {
        auto task = checkers->brainFiles(first);
        verdict = co_await std::move(task);
        break;
    }
    case Check::ChatKey: {
        auto task = checkers->chatProvider(first);
        verdict = co_await std::move(task);
        break;
    }
    case Check::Embedding: {
        auto task = checkers->embeddingProvider(first, second);
        verdict = co_await std::move(task);
        break;
    }
    }
    if (!self) {
        co_return;
    }
    write(check, started, verdict);
    // write() does not report whether it dropped the verdict, so the generation is compared again
    // here. Only a current verdict that names a problem is worth following; with none, the model
    // needs no preparation.
    if (check == Check::Embedding && started == m_embeddingGeneration && verdict) {
        followEmbeddingPreparation();
    }
}

} // namespace corvane::chat

#include "moc_ChatReadiness.cpp"
