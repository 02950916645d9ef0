/*
 * Builds one GET request with a size cap and time limit, then awaits the client's task and hands
 * its result back unchanged, failures included.
 */
#include "prefs/PaneDownloads.h"

namespace corvane {

QCoro::Task<Result<HttpResponse>> fetchForPane(HttpClient* http, QUrl url, qint64 maxBytes, CancelToken token)
{
    HttpRequest request = HttpRequest::get(std::move(url));
    request.maxResponseBytes = maxBytes;
    request.timeout = std::chrono::seconds(30);
    auto sending = http->send(std::move(request), std::move(token));
    Result<HttpResponse> reply = co_await std::move(sending);
    co_return reply;
}

} // namespace corvane
