#pragma once

#include "ai/provider/DynamicAIVM.h"

#include "AiTestSupport.h"
#include "GoldenRequests.h"
#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace corvane::test {

/// A catalogue entry: name, context tokens, output tokens, chat flag.
struct CatalogueModel
{
    const char* name;
    qint64 context = 0;
    qint64 maxTokens = 0;
    bool chat = true;
};

inline dynamicAI::Provider catalogueProvider(const char* name, std::initializer_list<CatalogueModel> models)
{
    dynamicAI::Provider provider;
    provider.providerName = QString::fromUtf8(name);
    for (const CatalogueModel& m : models) {
        dynamicAI::Model model;
        model.modelName = QString::fromUtf8(m.name);
        model.modelID = model.modelName;
        model.contextToken = m.context;
        model.modelMaxToken = m.maxTokens;
        model.isChatModel = m.chat;
        provider.models.push_back(std::move(model));
    }
    return provider;
}

/// The provider fixture with a model catalogue in the providers' environment.
class CloudServiceFixture : public ProviderFixtureBase
{
public:
    CloudServiceFixture()
    {
        changeEnvironment([this](ProviderEnvironment& env) { env.catalogue = catalogue; });
    }

    BaseAIProvider::Options options(
        AIProviderEnum kind, const QString& model, const QString& key = QStringLiteral("  sk-test  "))
    {
        BaseAIProvider::Options options;
        options.apiKey = key;
        options.model = model;
        options.systemPrompt = QStringLiteral("Be brief.");
        options.temperature = 0.3;
        options.modelPreference = ModelPreference { aiProvider::rawValue(kind), model };
        return options;
    }

    QUrl root() const { return server.baseUrl(); }

    std::shared_ptr<DynamicAIVM> catalogue = std::make_shared<DynamicAIVM>();
};

/// A list of model ids from literals (the build takes no implicit conversion of C strings).
inline QStringList names(const std::vector<const char*>& ids)
{
    QStringList list;
    for (const char* id : ids) {
        list << QString::fromUtf8(id);
    }
    return list;
}

inline QByteArray sseData(const nlohmann::json& event)
{
    return QByteArrayLiteral("data: ") + QByteArray::fromStdString(event.dump()) + QByteArrayLiteral("\n\n");
}

} // namespace corvane::test
