#include "index/fulltext/ChatCompleter.h"

#include "foundation/Timeout.h"

namespace corvane {

namespace chatcompleter_detail {

// Holds the completer for as long as the request runs: after a time-out the request still winds
// down in the background, after the caller may have dropped its own reference.
QCoro::Task<QString> completeHolding(
    std::shared_ptr<ChatCompleter> completer, CompletionRequest request, CancelToken cancel)
{
    auto completing = completer->complete(std::move(request), cancel);
    co_return co_await completing;
}

} // namespace chatcompleter_detail

QCoro::Task<QString> completeWithin(
    std::shared_ptr<ChatCompleter> completer, CompletionRequest request, std::chrono::milliseconds budget)
{
    CancelToken cancel;
    auto holding = chatcompleter_detail::completeHolding(std::move(completer), std::move(request), cancel);
    auto racing = withTimeout(std::move(holding), budget, cancel);
    co_return co_await racing;
}

} // namespace corvane
