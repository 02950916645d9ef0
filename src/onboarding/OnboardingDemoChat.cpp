/*
 * Runs the demo chat in two stages. initializeDemoContent fills the simulated brain from the role,
 * builds the prompt and waits for a provider; sendDemoMessage then appends a question and an empty
 * answer bubble and streams the reply into it through updateMessage. Sends are refused until the
 * provider exists, and isLoadingResponse keeps them one at a time. Both are coroutines that may
 * outlive the chat, so they look at a QPointer after a wait before touching members again.
 */
#include "onboarding/OnboardingDemoChat.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/TextStream.h"
#include "foundation/UsageLog.h"
#include "onboarding/OnboardingRole.h"

#include <QPointer>

namespace corvane::onboarding {

OnboardingChatProviders::~OnboardingChatProviders() = default;

OnboardingDemoChat::OnboardingDemoChat(
    OnboardingChatProviders& providers, const OnboardingRoleContentLoader& content, QObject* parent)
    : ObservableList(parent)
    , m_providers(providers)
    , m_content(content)
{ }

OnboardingDemoChat::~OnboardingDemoChat()
{
    // An answer still streaming stops with the chat (its window has gone).
    if (m_provider) {
        // A running sendDemoMessage holds its own shared pointer to the provider, so letting go of
        // m_provider would not end the stream.
        m_provider->stopStream();
    }
}

QString OnboardingDemoChat::systemPrompt(const QString& brainName, const QStringList& sources, const QString& context)
{
    QStringList lines;
    for (const QString& source : sources) {
        lines << QStringLiteral("- ") + source;
    }
    return QStringLiteral("You are a helpful AI assistant demonstrating Corvane, a knowledge assistant app.\nThe user "
                          "has the following files and web sources in their Duzev Arizi called \"")
        + brainName + QStringLiteral("\":\n") + lines.join(u'\n') + QStringLiteral("\n\nContext about these sources:\n")
        + context
        + QStringLiteral(
            "\n\nInstructions:\n- Respond naturally as if you have read and understood these files and web "
            "sources\n- Keep responses concise (2-3 sentences) since this is a demo\n- Be helpful and "
            "demonstrate the value of having AI chat with your documents\n- If asked about something not "
            "in the files, politely mention you can only help with the indexed documents");
}

QCoro::Task<void> OnboardingDemoChat::initializeDemoContent(QString roleTitle, ModelPreference model)
{
    if (isDemoContentLoaded.get()) {
        co_return;
    }
    const QString title = roleTitle.isEmpty() ? QStringLiteral("Other") : roleTitle;
    const OnboardingRoleContent content = m_content.content(OnboardingRole::mapRoleTitleToId(title));
    roleContent = content;
    // The name and the questions are drawn from m_random in this order, so a test that fixes the
    // generator must do so before this call.
    demoBrainName.set(content.randomBrainName(m_random));
    demoFiles.set(content.brainFiles);
    demoWebSources.set(content.brainWebSources);
    demoQuestions.set(content.displayQuestions(m_random));
    // Set before the wait below, so a second call made while the provider is being created returns
    // at the top instead of drawing new content and making another provider.
    isDemoContentLoaded.set(true);
    const QString prompt
        = systemPrompt(demoBrainName.get(), demoFiles.get() + demoWebSources.get(), content.simulatedContext);
    QPointer<OnboardingDemoChat> self(this);
    // Copied before model is moved from; sendDemoMessage later compares against m_model and reuses
    // m_prompt when it changes provider.
    m_model = model;
    m_prompt = prompt;
    auto creating = m_providers.createProvider(std::move(model), prompt, 0.5);
    Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(creating);
    if (!self) {
        co_return;
    }
    if (!provider) {
        print(QStringLiteral("[Onboarding] Demo chat has no provider: "), provider.error().code());
        co_return;
    }
    self->m_provider = *provider;
}

void OnboardingDemoChat::updateMessage(const QUuid& id, const QString& text, bool loading,
    std::optional<QString> failure, std::optional<ModelPreference> failedModel)
{
    const QList<OnboardingChatMessage>& messages = chatMessages.get();
    for (int row = 0; row < messages.size(); ++row) {
        // Looked up by id on each call, since the list may have been cleared while the answer
        // streamed; with no match the text is dropped.
        if (messages[row].id == id) {
            changeRow(row, [&] {
                chatMessages.update([&](QList<OnboardingChatMessage>& list) {
                    list[row].text = text;
                    list[row].isLoading = loading;
                    list[row].failure = failure;
                    list[row].failedModel = failedModel;
                });
            });
            return;
        }
    }
}

QCoro::Task<bool> OnboardingDemoChat::sendDemoMessage(
    QString message, bool isPreloadedQuestion, std::optional<ModelPreference> model)
{
    if (message.trimmed().isEmpty()) {
        co_return false;
    }
    if (!m_provider) {
        print(QStringLiteral("AI Provider not initialized"));
        co_return false;
    }
    // One answer at a time: a second send would otherwise interleave with the first.
    if (isLoadingResponse.get()) {
        co_return false;
    }
    // Counted before the new question is appended, hence the + 1 below: after two earlier
    // questions the log says 3. Clearing the chat starts the count again.
    int asked = 0;
    for (const OnboardingChatMessage& existing : chatMessages.get()) {
        asked += existing.isUser ? 1 : 0;
    }
    trackLog(QStringLiteral("User.Onboarding.DemoChat.MessageSent"),
        { { QStringLiteral("message_type"),
              isPreloadedQuestion ? QStringLiteral("preloaded_question") : QStringLiteral("custom_message") },
            { QStringLiteral("message_count"), QString::number(asked + 1) } });
    OnboardingChatMessage question;
    question.isUser = true;
    question.text = message;
    OnboardingChatMessage answer;
    answer.isLoading = true;
    const QUuid answerId = answer.id;
    chatMessages.update([&](QList<OnboardingChatMessage>& list) {
        list.append(question);
        list.append(answer);
    });
    currentInputText.set(QString());
    // Raised before the first wait, so the check above already refuses a send that arrives while a
    // provider is being made.
    isLoadingResponse.set(true);

    QPointer<OnboardingDemoChat> self(this);
    const ModelPreference askedOf = model.value_or(m_model);
    QString reply;
    std::optional<AppError> failure;
    std::shared_ptr<BaseAIProvider> provider;
    try {
        // A provider set up from the failed answer's button answers the next question: the one
        // made when the demo began would fail the same way again.
        if (model && *model != m_model) {
            auto creating = m_providers.createProvider(*model, m_prompt, 0.5);
            Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(creating);
            if (!self) {
                co_return false;
            }
            if (!made) {
                // Thrown so that a provider that cannot be made ends in the same apology bubble as
                // a failed stream. m_provider and m_model are still the old pair, so the next send
                // with this model tries again.
                throw AppException(made.error());
            }
            self->m_provider = *made;
            self->m_model = *model;
        }
        // The run holds its own provider and bubble: whatever is last by the time a piece arrives.
        provider = self->m_provider;
        auto sending = provider->sendMessageStream(message);
        TextStream stream = co_await std::move(sending);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            if (!self) {
                co_return false;
            }
            // The whole reply so far is restored and written each time, not just the new piece, so
            // a replaced name split between two pieces is whole once the second arrives.
            reply += *it;
            // The question left redacted: the user reads the answer with their own names back.
            self->updateMessage(answerId, provider->deAnonymizeIfNeeded(reply, QStringLiteral("onboarding")), false);
            co_await ++it;
        }
    } catch (const AppException& error) {
        failure = error.error();
    }
    if (!self) {
        co_return false;
    }
    if (failure) {
        print(QStringLiteral("Error sending demo message: ") + failure->domain() + QStringLiteral(" ")
            + QString::number(failure->code()));
        trackLog(QStringLiteral("User.Onboarding.demoMessage.failed"),
            { { QStringLiteral("Error"), QString(failure->domain() + u'.' + QString::number(failure->code())) } });
        // askedOf is the model this send was meant for, even when its provider could not be made;
        // OnboardingChatModel::chosenProviderOf compares it with the stored choice.
        self->updateMessage(answerId, apologyText, false, failure->message(), askedOf);
        self->isLoadingResponse.set(false);
        co_return true;
    }
    // The provider's stream keeps the exchange in its history as it sent it; a second record here
    // would send every earlier turn twice.
    if (reply.isEmpty()) {
        // With no piece received the bubble is still loading, so this call also ends that.
        self->updateMessage(answerId, noAnswerText, false);
    }
    self->isLoadingResponse.set(false);
    co_return true;
}

void OnboardingDemoChat::clearDemoChat()
{
    // An answer still streaming carries on with its bubble gone, and isLoadingResponse stays true
    // until it ends, so new sends are refused until then.
    chatMessages.set({});
}

} // namespace corvane::onboarding

#include "moc_OnboardingDemoChat.cpp"
