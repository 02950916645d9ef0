#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "onboarding/RoleContent.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::onboarding {

/// Makes the providers of the onboarding's chats: the program's provider factory; tests point
/// one at the scripted server.
class OnboardingChatProviders
{
public:
    virtual ~OnboardingChatProviders();
    virtual QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> createProvider(
        ModelPreference preference, QString systemPrompt, double temperature)
        = 0;
};

/// The see-in-action page's chat with a simulated brain fitting the user's role. One answer at a
/// time, each into its own bubble; an answer that brings no text ends as "No answer"; a failure
/// replaces the partial answer and leaves the history as it was. It answers with the model it is
/// given (the on-device one in private mode). Events carry counts and kinds only. GUI thread.
class OnboardingDemoChat : public ObservableList
{
    Q_OBJECT
public:
    OnboardingDemoChat(
        OnboardingChatProviders& providers, const OnboardingRoleContentLoader& content, QObject* parent = nullptr);
    ~OnboardingDemoChat() override;

    Published<QList<OnboardingChatMessage>> chatMessages { this };
    /// This chat's own: the file chat has another.
    Published<bool> isLoadingResponse { this, false };
    Published<QString> currentInputText { this };
    Published<QString> demoBrainName { this };
    Published<QStringList> demoFiles { this };
    Published<QStringList> demoWebSources { this };
    /// At most four.
    Published<QStringList> demoQuestions { this };
    Published<bool> isDemoContentLoaded { this, false };
    std::optional<OnboardingRoleContent> roleContent;

    /// Chooses the content of `roleTitle` (once: later calls change nothing) and prepares the
    /// provider on `model`.
    QCoro::Task<void> initializeDemoContent(QString roleTitle, ModelPreference model);
    /// Sends one message and streams its answer into its own bubble. Refused (nothing added) when
    /// blank, before the provider is ready, or while another answer streams; returns whether it
    /// was sent. With `model` the answer comes from that model: a provider made on another one
    /// (the user set one up after the demo began) is made anew, with a fresh history.
    QCoro::Task<bool> sendDemoMessage(
        QString message, bool isPreloadedQuestion, std::optional<ModelPreference> model = std::nullopt);
    /// Empties the bubbles; the provider's history stays.
    void clearDemoChat();

    /// The instructions naming the simulated brain, its sources and what they say.
    static QString systemPrompt(const QString& brainName, const QStringList& sources, const QString& context);
    static inline const QString apologyText
        = QStringLiteral("Sorry, I couldn't process that request. Please try again.");
    static inline const QString noAnswerText = QStringLiteral("No answer");

    /// For tests: the generator the brain name and the questions are drawn with.
    void setRandomGenerator(QRandomGenerator generator) { m_random = generator; }

private:
    /// Rewrites the bubble `id` (wherever it is by now); nothing when it is gone.
    void updateMessage(const QUuid& id, const QString& text, bool loading,
        std::optional<QString> failure = std::nullopt, std::optional<ModelPreference> failedModel = std::nullopt);

    OnboardingChatProviders& m_providers;
    const OnboardingRoleContentLoader& m_content;
    std::shared_ptr<BaseAIProvider> m_provider;
    /// What `m_provider` was made on and with.
    ModelPreference m_model;
    QString m_prompt;
    QRandomGenerator m_random { QRandomGenerator::securelySeeded() };
};

} // namespace corvane::onboarding
