#include "chat/ProviderTitleGenerator.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "text/ModelReplyText.h"

namespace corvane::chat {

const QString ProviderTitleGenerator::systemPrompt = QStringLiteral(
    "You write short titles for conversations. Reply with the title only: at most six words, no quotes, no "
    "punctuation at the end.");

ProviderTitleGenerator::ProviderTitleGenerator(ProviderMaker maker)
    : m_maker(std::move(maker))
{ }

QCoro::Task<Result<QString>> ProviderTitleGenerator::generateThreadTitle(
    QString text, ModelPreference preference, int maxLength)
{
    auto asking = generateThreadTitleInScope(std::move(text), std::move(preference), maxLength, QString(), QUuid());
    co_return co_await std::move(asking);
}

QCoro::Task<Result<QString>> ProviderTitleGenerator::generateThreadTitleInScope(
    QString text, ModelPreference preference, int maxLength, QString brainKey, QUuid thread)
{
    if (!m_maker) {
        co_return AppError(QStringLiteral("ThreadTitle"), 1, QStringLiteral("No model is available for titles"));
    }
    auto making = m_maker(preference, systemPrompt, 0.3);
    Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(making);
    if (!provider) {
        co_return provider.error();
    }
    std::shared_ptr<BaseAIProvider> adapter = *provider;
    // Titles are asked in the chat's redaction scope, never with redaction switched off.
    adapter->setSkipRedaction(false);
    if (!thread.isNull()) {
        // The thread's own scope: the same person keeps the same placeholder in the title as in
        // the thread's turns.
        adapter->setRedactionBrainId(brainKey);
        adapter->setRedactionContextId(thread.toString(QUuid::WithoutBraces));
    }
    QString reply;
    try {
        // A brain turn is stored with the passages it was answered from: only the question names
        // the conversation.
        auto asking = adapter->sendMessage(breakContextQuestionExtract(text).left(sentLength));
        reply = co_await std::move(asking);
    } catch (const AppException& failure) {
        co_return failure.error();
    }
    QString title = reply.trimmed();
    while (title.size() >= 2 && (title.startsWith(u'"') || title.startsWith(u'\'')) && title.endsWith(title.front())) {
        title = title.mid(1, title.size() - 2).trimmed();
    }
    if (title.isEmpty()) {
        co_return AppError(QStringLiteral("ThreadTitle"), 2, QStringLiteral("The model gave no title"));
    }
    print(QStringLiteral("Thread title of length"), title.size());
    // A title cut short ends in an ellipsis: the list never shows a word cut off without a sign.
    co_return cutWithEllipsis(title, maxLength);
}

} // namespace corvane::chat
