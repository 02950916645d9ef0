#pragma once

#include "ai/wire/ChatRecords.h"
#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/RetryAfter.h"
#include "foundation/TextStream.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace corvane {

class BaseAIProvider;

/// A provider's sends and the reading of their replies: the request of each attempt, the retries a refusal asks for
/// (a wait, a shorter history), the streamed or whole reply and its failures. What it keeps is what outlasts one
/// attempt: the stop of the send being waited for, the copies of the provider a stop reaches, the waits a service
/// asks for and who hears of them and of a service gone silent.
///
/// The sends hold their provider while they run (a stream's reader only a weak reference, so an abandoned reply
/// never keeps it); they run on the provider's thread.
class ProviderSending
{
public:
    /// How one kind of send behaves.
    struct Policy
    {
        QString logLabel;
        bool bodyStream = true;
        bool retryOnOverflow = true;
        bool recordErrors = true;
        bool longTimeout = true;
        bool hintForTovalo = false;
        bool failWhenStopped = false;
        bool reconcileEndpoint = false;
    };

    ProviderSending() = default;
    /// The sending of a copy of the provider: it tells the waits and the silences this one tells, and has neither a
    /// stop nor copies of its own yet.
    ProviderSending forCopy() const;

    /// A streamed send; see `BaseAIProvider::sendMessageStream` for its failures.
    static QCoro::Task<TextStream> streamed(std::shared_ptr<BaseAIProvider> self, QString text, Policy policy);
    /// A whole send; see `BaseAIProvider::sendMessage`.
    static QCoro::Task<QString> whole(std::shared_ptr<BaseAIProvider> self, QString text);
    /// Stored event lines replayed as a stream under a fresh stop; see `BaseAIProvider::createStreamFromMessages`.
    TextStream replay(std::weak_ptr<BaseAIProvider> self, std::vector<wire::Message> messages);

    /// Ends the send being waited for, and those of every copy kept.
    void stop();
    /// A copy of the provider, which a stop of this one reaches while it lives.
    void keepCopy(std::weak_ptr<BaseAIProvider> copy) const;

    void setRateLimitNotice(RateLimitNotice notice) { m_rateLimit.notice = std::move(notice); }
    void setSilenceNotice(std::function<void()> notice) { m_silenceNotice = std::move(notice); }

private:
    static TextStream readReply(std::weak_ptr<BaseAIProvider> self, HttpStream stream, QString sentText,
        CancelToken stop, bool failWhenStopped);
    static TextStream replayLines(
        std::weak_ptr<BaseAIProvider> self, std::vector<wire::Message> messages, CancelToken stop);
    static TextStream oneShotStream(std::shared_ptr<BaseAIProvider> self, QString text);
    /// The request of one attempt; throws `AppException` when the body cannot be built.
    static HttpRequest preparedRequest(BaseAIProvider& provider, const QString& sentText, bool stream,
        std::size_t dropOldest, std::chrono::milliseconds quietLimit);
    static QString overflowHint();
    static bool requestMatchesDialect(const BaseAIProvider& provider);
    static void recordChatError(const BaseAIProvider& provider, const AppError& error, const QString& callerText);
    /// Calls the silence notice for a send that failed as a time-out.
    void tellSilence(const AppError& failure) const;

    CancelToken m_stop;
    RateLimitPolicy m_rateLimit;
    std::function<void()> m_silenceNotice;
    mutable std::vector<std::weak_ptr<BaseAIProvider>> m_copies;
};

} // namespace corvane
