#pragma once

#include "foundation/AppError.h"
#include "index/fulltext/ChatCompleter.h"
#include "redaction/ProgramText.h"

#include <QCoro/QCoroTimer>

#include <deque>
#include <functional>

namespace corvane::test {

/// Answers from a queue of scripted replies (the last one repeats) and records every request, its
/// prompt as it would leave the computer: without the marks of the program's own words.
/// A reply can also fail, or never come: such a request waits until its token is cancelled.
class FakeChatCompleter : public ChatCompleter
{
public:
    struct Reply
    {
        QString text;
        bool fails = false;
        bool hangs = false;
    };

    static Reply text(QString t) { return Reply { std::move(t) }; }
    static Reply failure() { return Reply { {}, true }; }
    static Reply hang() { return Reply { {}, false, true }; }

    void script(std::initializer_list<Reply> replies) { m_replies.assign(replies); }
    /// Chooses the reply from the request (checked before the queue).
    std::function<std::optional<Reply>(const CompletionRequest&)> router;

    QList<CompletionRequest> requests;
    int cancelledRequests = 0;

    QCoro::Task<QString> complete(CompletionRequest request, CancelToken cancel) override
    {
        request.prompt = programText::unmarked(request.prompt);
        request.systemPrompt = programText::unmarked(request.systemPrompt);
        requests.append(request);
        std::optional<Reply> reply = router ? router(request) : std::nullopt;
        if (!reply) {
            reply = m_replies.empty() ? Reply {} : m_replies.front();
            if (m_replies.size() > 1) {
                m_replies.pop_front();
            }
        }
        if (reply->hangs) {
            while (!cancel.isCancelled()) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            }
            ++cancelledRequests;
            throw AppException(AppError(QStringLiteral("test"), 2, QStringLiteral("cancelled")));
        }
        if (reply->fails) {
            throw AppException(AppError(QStringLiteral("test"), 1, QStringLiteral("scripted failure")));
        }
        co_return reply->text;
    }

private:
    std::deque<Reply> m_replies;
};

} // namespace corvane::test
