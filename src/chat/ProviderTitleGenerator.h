#pragma once

#include "chat/ChatThreadOps.h"

#include <functional>
#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::chat {

/// Titles made by the thread's own model. The question goes out like any other message of the
/// chat: through the provider's redaction, with the placeholders restored in the title that
/// comes back, so a name the user wrote is never sent when redaction is on.
class ProviderTitleGenerator : public ThreadTitleGenerator
{
public:
    /// Makes a fresh adapter for a model choice, with that system prompt and temperature.
    using ProviderMaker = std::function<QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>>(
        ModelPreference preference, QString systemPrompt, double temperature)>;

    explicit ProviderTitleGenerator(ProviderMaker maker);

    QCoro::Task<Result<QString>> generateThreadTitle(QString text, ModelPreference preference, int maxLength) override;
    QCoro::Task<Result<QString>> generateThreadTitleInScope(
        QString text, ModelPreference preference, int maxLength, QString brainKey, QUuid thread) override;

    /// How many characters of the question are sent.
    static constexpr int sentLength = 250;
    static const QString systemPrompt;

private:
    ProviderMaker m_maker;
};

} // namespace corvane::chat
