#include "ai/provider/ProviderEnvironment.h"

#include <stdexcept>

namespace corvane {

namespace {

template<typename T> QCoro::Task<Result<T>> quitting()
{
    co_return Failure(programQuittingError());
}

} // namespace

ProviderEnvironment::ProviderEnvironment(const std::shared_ptr<ProviderRedactor>& redactor)
    : redactor(redactor)
{
    if (!redactor) {
        throw std::invalid_argument("a provider environment needs a redactor");
    }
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
