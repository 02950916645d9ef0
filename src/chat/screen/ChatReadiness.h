#pragma once

#include "brain/EmbeddingHealthMonitor.h"
#include "foundation/Observable.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::chat {

/// The checks behind the chat screen's readiness banners. Each answers a message for the user, or
/// none when there is no problem; they may take a while (disk, a short request) and never block the
/// GUI thread.
class ReadinessCheckers
{
public:
    virtual ~ReadinessCheckers() = default;
    /// The brain's index files are present (none for "default" and instruction-only brains).
    virtual QCoro::Task<std::optional<QString>> brainFiles(QString brainName) = 0;
    /// The chat model's provider can be used (its key is stored and accepted).
    virtual QCoro::Task<std::optional<QString>> chatProvider(QString provider) = 0;
    /// The brain's embedding provider can be used.
    virtual QCoro::Task<std::optional<QString>> embeddingProvider(QString provider, QString model) = 0;
    /// The name is one of the known providers.
    virtual bool isKnownProvider(const QString& provider) const = 0;
    /// The brain's embedding provider asked again, whatever verdict is kept.
    virtual QCoro::Task<std::optional<QString>> recheckEmbeddingProvider(QString provider, QString model)
    {
        return embeddingProvider(std::move(provider), std::move(model));
    }
    /// Whether the brain's embedding model is being made ready right now, or failed to be: while
    /// it is, `update` hears the verdict after each step, until the preparation ends.
    virtual bool followEmbeddingPreparation(
        const QString& provider, const QString& model, std::function<void(std::optional<QString>)> update)
    {
        Q_UNUSED(provider);
        Q_UNUSED(model);
        Q_UNUSED(update);
        return false;
    }
    /// A model no re-check can repair (the retired Ada model in the Tovalo edition).
    virtual bool isRetiredEmbeddingModel(const QString& model) const
    {
        Q_UNUSED(model);
        return false;
    }
};

/// The embedding facts of the brain record selected in the window.
struct SelectedBrainRecord
{
    std::optional<QString> provider;
    std::optional<QString> model;
};

/// The chat screen's three readiness verdicts. Empty text means no problem. Each check writes only
/// the verdict of the last check of its kind that was started: a slow verdict for a provider or a
/// brain the user has since left is dropped. GUI thread only.
class ChatReadiness : public ObservableObject
{
    Q_OBJECT
public:
    explicit ChatReadiness(std::shared_ptr<ReadinessCheckers> checkers, QObject* parent = nullptr);

    Published<QString> brainFileErrorMessage { this };
    Published<QString> chatAPIKeyErrorMessage { this };
    Published<QString> embeddingErrorMessage { this };
    /// Re-checks the embedding verdict on screen: Retry, and on its own while the banner shows.
    EmbeddingHealthMonitor& embeddingHealth() { return *m_embeddingHealth; }
    /// The user closed the embedding banner: it goes, and checks still running write nothing.
    void closeEmbeddingBanner();
    /// The provider the chat-key check was last started for by a model change.
    const QString& lastValidatedChatProvider() const { return m_lastValidatedChatProvider; }

    /// The screen came on screen: the three checks, then the model's current provider is taken
    /// as if it had just been chosen.
    void appear(
        const QString& chatBrain, const QString& chatProvider, const std::optional<SelectedBrainRecord>& record);
    void validateBrainFiles(const QString& chatBrain);
    void validateChatAPIKey(const QString& provider);
    void validateEmbeddingAPIKey(const QString& chatBrain, const std::optional<SelectedBrainRecord>& record);
    /// The chat model changed: after 300 ms of quiet, the chat-key check runs when the provider
    /// differs from the one last checked.
    void chatModelChanged(const QString& provider);

    /// How long a model change waits (300 ms unless changed).
    void setModelDebounce(int milliseconds) { m_modelDebounce.setInterval(milliseconds); }

private:
    enum class Check
    {
        BrainFiles,
        ChatKey,
        Embedding,
    };
    QCoro::Task<void> run(Check check, quint64 generation, QString first, QString second);
    static QCoro::Task<std::optional<QString>> recheck(
        std::shared_ptr<ReadinessCheckers> checkers, QString provider, QString model);
    void write(Check check, quint64 generation, const std::optional<QString>& verdict);
    /// The embedding verdict on screen follows the brain model's preparation, when one runs.
    void followEmbeddingPreparation();
    Published<QString>& target(Check check);
    quint64& generation(Check check);

    std::shared_ptr<ReadinessCheckers> m_checkers;
    QString m_lastValidatedChatProvider;
    QString m_pendingProvider;
    QTimer m_modelDebounce;
    quint64 m_brainGeneration = 0;
    quint64 m_chatGeneration = 0;
    quint64 m_embeddingGeneration = 0;
    /// Only the newest follow writes; a new check or closing the banner moves it on.
    quint64 m_embeddingFollow = 0;
    QString m_embeddingProvider;
    QString m_embeddingModel;
    std::unique_ptr<EmbeddingHealthMonitor> m_embeddingHealth;
    bool m_mirroring = false;
};

} // namespace corvane::chat
