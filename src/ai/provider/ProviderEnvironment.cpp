#include "ai/provider/ProviderEnvironment.h"

namespace corvane {

namespace {

template<typename T> QCoro::Task<Result<T>> quitting()
{
    co_return Failure(programQuittingError());
}

} // namespace

AppError programQuittingError()
{
    return AppError(httpErrorDomain, int(HttpError::Network), QStringLiteral("The program is quitting."));
}

QCoro::Task<Result<HttpResponse>> sendThrough(
    const std::weak_ptr<HttpClient>& http, HttpRequest request, CancelToken token)
{
    const std::shared_ptr<HttpClient> client = http.lock();
    if (!client) {
        return quitting<HttpResponse>();
    }
    return client->send(std::move(request), std::move(token));
}

QCoro::Task<Result<HttpStream>> openStreamThrough(
    const std::weak_ptr<HttpClient>& http, HttpRequest request, CancelToken token)
{
    const std::shared_ptr<HttpClient> client = http.lock();
    if (!client) {
        return quitting<HttpStream>();
    }
    return client->openStream(std::move(request), std::move(token));
}

} // namespace corvane
