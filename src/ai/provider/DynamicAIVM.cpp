/*
 * Parses the model catalogue from JSON, downloads it over HTTP and answers lookups by provider and
 * model name. A fetch adds a random query value to the address, sends the request, decodes the
 * body and swaps the new list in; a failure at any stage leaves the old list standing. The list is
 * shared state behind a mutex, held as a pointer to a constant vector. The name lists, the token
 * limits and the embedding dimension all go through the search for the first provider of a name,
 * so they agree on which entry counts.
 */
#include "ai/provider/DynamicAIVM.h"

#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace corvane {

namespace dynamicAI {

Result<std::vector<Provider>> decode(const QByteArray& json)
{
    Result<nlohmann::json> parsed = wire::parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->is_array()) {
        return AppError(wire::decodingErrorDomain, wire::TypeMismatch,
            QStringLiteral("The model catalogue is not a list of providers."));
    }
    // The loop has no failure branch of its own: the required members come back as plain values,
    // and this wrapper is what turns the lambda into a Result. No partly filled list gets out.
    return wire::decodeGuarded([&] {
        std::vector<Provider> providers;
        for (std::size_t i = 0; i < parsed->size(); ++i) {
            // The index goes into the reader's path, so the third provider is known as "[2]" when
            // one of its members is at fault.
            const wire::JsonReader reader
                = wire::JsonReader::of((*parsed)[i], wire::KeyStyle::AsWritten, QStringLiteral("[%1]").arg(i));
            Provider provider;
            provider.providerName = reader.requiredString("providerName");
            provider.providerEndPointURL = reader.requiredString("providerEndPointURL");
            const nlohmann::json& models = reader.requiredArray("models");
            for (std::size_t m = 0; m < models.size(); ++m) {
                const wire::JsonReader item = reader.element(models[m], "models", m);
                Model model;
                model.modelName = item.requiredString("modelName");
                model.modelID = item.requiredString("modelID");
                model.modelMaxToken = item.requiredInt("modelMaxToken");
                model.contextToken = item.requiredInt("contextToken");
                // Stays empty when the document gives no dimension, which keeps "not stated" apart
                // from a real number.
                model.dimension = item.optionalInt("dimension");
                model.isChatModel = item.requiredBool("isChatModel");
                provider.models.push_back(std::move(model));
            }
            providers.push_back(std::move(provider));
        }
        return providers;
    });
}

} // namespace dynamicAI

QUrl DynamicAIVM::catalogueAddress(const KeyValueStore& defaults)
{
    // Surrounding white space is cut first because strict parsing does not tolerate it. The host
    // check matters as well: "models.json" is a valid relative URL, but it has no host to ask, so
    // the default address is used.
    const QUrl stored(defaults.stringValue(addressKey).trimmed(), QUrl::StrictMode);
    if (stored.isValid() && !stored.host().isEmpty() && (stored.scheme() == u"https" || stored.scheme() == u"http")) {
        return stored;
    }
    return QUrl(defaultAddress);
}

// The lock covers only the copying of the pointer. The vector behind it is never changed once
// published, so a caller that keeps the pointer can go on reading it after a replacement.
std::shared_ptr<const std::vector<dynamicAI::Provider>> DynamicAIVM::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_providers;
}

std::vector<dynamicAI::Provider> DynamicAIVM::providers() const
{
    return *snapshot();
}

void DynamicAIVM::setProviders(std::vector<dynamicAI::Provider> providers)
{
    // The new list is built before the lock is taken, so readers wait only for a pointer
    // assignment and not for the allocation.
    auto replacement = std::make_shared<const std::vector<dynamicAI::Provider>>(std::move(providers));
    std::lock_guard lock(m_mutex);
    m_providers = std::move(replacement);
}

QCoro::Task<std::optional<std::vector<dynamicAI::Provider>>> DynamicAIVM::loadProvidersFromURL(
    HttpClient* http, QUrl url)
{
    // Runs before the client is touched, so a null client ends here too, with the same log line as
    // a bad address.
    if (!http || !url.isValid() || url.host().isEmpty()) {
        print("Invalid URL string for the model catalogue");
        co_return std::nullopt;
    }
    auto sending = http->send(HttpRequest::get(url));
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        print(QStringLiteral("Error fetching data from URL: ") + response.error().describe());
        co_return std::nullopt;
    }
    if (!response->isSuccess()) {
        print("Server responded with an error");
        co_return std::nullopt;
    }
    if (response->body.isEmpty()) {
        print("No data received from the server");
        co_return std::nullopt;
    }
    Result<std::vector<dynamicAI::Provider>> decoded = dynamicAI::decode(response->body);
    if (!decoded) {
        print(QStringLiteral("Failed to decode JSON data: ") + decoded.error().message());
        co_return std::nullopt;
    }
    co_return std::move(decoded).value();
}

// The catalogue is taken as a shared pointer by value, so it stays alive while the download is
// awaited. The client is a plain pointer and has to outlive the task.
QCoro::Task<void> DynamicAIVM::fetchProviderDetails(
    std::shared_ptr<DynamicAIVM> catalogue, HttpClient* http, QUrl address, std::function<void()> afterAttempt)
{
    QUrlQuery query(address);
    // An "r" already in the address is removed first, so exactly one is sent; the other query
    // items stay. For example "?v=2&r=17" may become "?v=2&r=40213", the number being between 0
    // and 100000.
    query.removeAllQueryItems(QStringLiteral("r"));
    query.addQueryItem(QStringLiteral("r"), QString::number(QRandomGenerator::global()->bounded(100001)));
    address.setQuery(query);
    auto loading = loadProvidersFromURL(http, address);
    std::optional<std::vector<dynamicAI::Provider>> providers = co_await std::move(loading);
    if (providers) {
        catalogue->setProviders(std::move(*providers));
    }
    // Comes after the replacement, so the callback already sees the new list if there is one. The
    // test is needed because calling an empty std::function throws.
    if (afterAttempt) {
        afterAttempt();
    }
}

std::vector<dynamicAI::Provider> DynamicAIVM::filterProvidersByName(const QString& providerName) const
{
    std::vector<dynamicAI::Provider> found;
    for (const dynamicAI::Provider& provider : *snapshot()) {
        if (provider.providerName == providerName) {
            found.push_back(provider);
        }
    }
    return found;
}

// Returns a copy, so what the caller holds does not change when the catalogue is replaced.
std::optional<dynamicAI::Provider> DynamicAIVM::first(const QString& providerName) const
{
    for (const dynamicAI::Provider& provider : *snapshot()) {
        if (provider.providerName == providerName) {
            return provider;
        }
    }
    return std::nullopt;
}

QStringList DynamicAIVM::getModelNames(const QString& providerName) const
{
    QStringList names;
    if (const auto provider = first(providerName)) {
        for (const dynamicAI::Model& model : provider->models) {
            names << model.modelName;
        }
    }
    return names;
}

QStringList DynamicAIVM::getChatModelNames(const QString& providerName) const
{
    QStringList names;
    if (const auto provider = first(providerName)) {
        for (const dynamicAI::Model& model : provider->models) {
            if (model.isChatModel) {
                names << model.modelName;
            }
        }
    }
    return names;
}

// The member pointer picks which number is read, so both token lookups share one rule for the
// provider, the chat filter and repeated names. An unknown provider gives an empty map.
std::map<QString, qint64> DynamicAIVM::chatModelNumbers(
    const QString& providerName, qint64 dynamicAI::Model::*number) const
{
    std::map<QString, qint64> numbers;
    if (const auto provider = first(providerName)) {
        for (const dynamicAI::Model& model : provider->models) {
            if (model.isChatModel) {
                numbers[model.modelName] = model.*number;
            }
        }
    }
    return numbers;
}

std::map<QString, qint64> DynamicAIVM::getContextTokens(const QString& providerName) const
{
    return chatModelNumbers(providerName, &dynamicAI::Model::contextToken);
}

std::map<QString, qint64> DynamicAIVM::getMaxTokens(const QString& providerName) const
{
    return chatModelNumbers(providerName, &dynamicAI::Model::modelMaxToken);
}

std::optional<qint64> DynamicAIVM::getEmbedModelDimension(const QString& providerName, const QString& modelName) const
{
    if (const auto provider = first(providerName)) {
        for (const dynamicAI::Model& model : provider->models) {
            if (model.modelName == modelName) {
                // The first model of that name ends the search even when it has no dimension. An
                // empty answer can therefore mean an unknown provider, an unknown model or a model
                // without a stated dimension.
                return model.dimension;
            }
        }
    }
    return std::nullopt;
}

} // namespace corvane
