/*
 * Holds what the retrieval pipeline's steps share: error values, a bounded model call and two
 * small text helpers. ragError turns a code into an AppError under one domain, and isRagError and
 * isCancellation recognise such errors by domain and code, not by message. sendPrompt passes a
 * provider's answer through guarded, which ends the wait on a time-out or a cancelled token.
 */
#include "rag/RagCalls.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"

namespace corvane {

AppError ragError(RagError code)
{
    switch (code) {
    case RagError::Cancelled:
        return AppError(ragErrorDomain, int(code), QStringLiteral("The search was stopped."));
    case RagError::BrainMissing:
        return AppError(ragErrorDomain, int(code),
            QStringLiteral("This brain has no index yet. Add files to it, or index it again, before asking it."));
    case RagError::BrainBusy:
        return AppError(ragErrorDomain, int(code),
            QStringLiteral("There is another process running on a brain, please wait till it completes."));
    case RagError::BrainNotAccessible:
        return AppError(ragErrorDomain, int(code),
            QStringLiteral("Your brain files might not be available to read. Check your storage."));
    case RagError::UnusableReply:
        return AppError(ragErrorDomain, int(code), QStringLiteral("The model's reply could not be read."));
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return AppError(ragErrorDomain, int(code), QStringLiteral("Retrieval failed."));
}

bool isRagError(const AppError& error, RagError code)
{
    return error.domain() == ragErrorDomain && error.code() == int(code);
}

bool isCancellation(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& e) {
        return isRagError(e.error(), RagError::Cancelled) || isHttpError(e.error(), HttpError::Cancelled);
    } catch (...) { }
    // Other failures land here, including exceptions that are not an AppException.
    return false;
}

QCoro::Task<QString> sendPrompt(
    std::shared_ptr<BaseAIProvider> provider, QString prompt, std::chrono::milliseconds limit, CancelToken token)
{
    auto sending = provider->sendMessage(std::move(prompt));
    auto bounded = guarded(std::move(sending), limit, token);
    co_return co_await std::move(bounded);
}

QString leftChars(const QString& text, qsizetype count)
{
    QString cut = text.left(count);
    // A cut through a pair leaves its high half last: one emoji (two units) cut at 1 becomes an
    // empty string.
    if (cut.size() < text.size() && !cut.isEmpty() && cut.back().isHighSurrogate()) {
        cut.chop(1);
    }
    return cut;
}

qsizetype wordCount(const QString& text)
{
    // Counted where each piece begins: every question asks this, and a split would make its words.
    qsizetype count = 0;
    // The assumed blank lets a word at the very start count. "a  b" gives 2; a line break is no
    // blank, so "a\nb" gives 1.
    QChar before = u' ';
    for (const QChar c : text) {
        count += (before == u' ' && c != u' ') ? 1 : 0;
        before = c;
    }
    return count;
}

} // namespace corvane
