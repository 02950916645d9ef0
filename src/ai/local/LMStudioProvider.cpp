/*
 * Speaks the chat-completions dialect to a server the user addresses by its root, on top of
 * LocalServerProvider, which runs the set-up. The root decides both the chat endpoint and how
 * embedding models are found: a Fireworks root has a fixed list, while other roots have their
 * model names filtered. Widths given here come from names alone.
 */
#include "ai/local/LMStudioProvider.h"

#include "ai/provider/ChatCompletionsDialect.h"
#include "ai/provider/ProviderRecipe.h"
#include "foundation/DebugLog.h"

namespace corvane {

LMStudioProvider::LMStudioProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QString baseUrl)
    : LocalServerProvider(std::move(environment), std::move(options),
        ServerTraits { defaultRoot, false, QStringLiteral("LM Studio Error: "),
            QStringLiteral("Error in loading your custom AI, Please check the API endpoint and API key") },
        std::move(baseUrl))
{ }

BaseAIProvider::Options LMStudioProvider::defaults()
{
    return serverDefaults();
}

std::shared_ptr<BaseAIProvider> LMStudioProvider::clone() const
{
    return std::shared_ptr<LMStudioProvider>(new LMStudioProvider(*this));
}

QString LMStudioProvider::getEndpoint() const
{
    const std::optional<QUrl> endpoint = providerFactory::chatEndpointForRoot(rootUrl());
    // A root that yields no endpoint gives an empty string.
    return endpoint ? endpoint->toString(QUrl::FullyEncoded) : QString();
}

QCoro::Task<bool> LMStudioProvider::setup(ProviderMeta meta)
{
    // The key must be read before the next statement moves `meta` away.
    setAPIKey(meta.apiKey);
    auto setting = LocalServerProvider::setup(std::move(meta));
    co_return co_await std::move(setting);
}

Result<QByteArray> LMStudioProvider::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    print("JSON BODY", model());
    // The matched name is also stored as the current model, so later requests start from it.
    const QString actual = getModelMatch(model());
    if (actual != model()) {
        setModel(actual);
    }
    print("Chat model actual LM", actual);
    wire::Request request;
    request.model = actual;
    request.temperature = temperature();
    request.messages = redactedForSending(generateMessages(text, true, dropOldest));
    request.stream = stream;
    request.max_tokens = 4096;
    return ChatCompletionsDialect().encodeBody(request);
}

QStringList LMStudioProvider::getEmbeddingModels() const
{
    if (isFireworksRoot(rootUrl())) {
        return { QStringLiteral("nomic-ai/nomic-embed-text-v1.5"), QStringLiteral("nomic-ai/nomic-embed-text-v1"),
            QStringLiteral("WhereIsAI/UAE-Large-V1"), QStringLiteral("thenlper/gte-large"),
            QStringLiteral("thenlper/gte-base") };
    }
    QStringList found = models();
    // The match is case-sensitive: "nomic-embed-text" stays, "gte-large" is dropped.
    found.removeIf([](const QString& name) { return !name.contains(u"embed"); });
    return found;
}

// Names match by substring, so "nomic-ai/nomic-embed-text-v1.5" gives 768. Each model in the fixed
// Fireworks list has a branch here; a model added there needs its width added too, or it falls
// through to 768.
int LMStudioProvider::namedEmbeddingDimension(const QString& model) const
{
    if (isFireworksRoot(rootUrl())) {
        if (model.contains(u"nomic-embed-text") || model.contains(u"thenlper/gte-base")) {
            return 768;
        }
        if (model.contains(u"WhereIsAI/UAE-Large-V1") || model.contains(u"thenlper/gte-large")) {
            return 1024;
        }
    }
    // Until the server's own answer is probed the name is all there is, wherever the server runs.
    if (model.contains(u"bge-large-en-v1.5")) {
        return 1024;
    }
    return 768;
}

} // namespace corvane
