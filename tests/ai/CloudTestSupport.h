#pragma once

#include "ai/cloud/CloudProvider.h"
#include "ai/provider/DynamicAIVM.h"

#include "GoldenRequests.h"
#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace corvane::test {

/// The response of a server made for one case of a table: the connection closes after it, so the
/// server stops at once instead of waiting out the client's keep-alive.
inline ScriptedResponse closing(ScriptedResponse response)
{
    response.headers.emplace_back("Connection", "close");
    return response;
}

/// The provider fixture with a catalogue the adapters can read.
class CloudFixture : public ::testing::Test, public ProviderFixtureBase
{
protected:
    CloudFixture()
    {
        changeEnvironment([this](ProviderEnvironment& env) { env.catalogue = catalogue; });
    }

    /// Options as the factory gives them: the chosen model and its preference, a key with blanks
    /// around it (sent trimmed).
    static BaseAIProvider::Options options(AIProviderEnum kind, const QString& model, const QString& prompt)
    {
        BaseAIProvider::Options options;
        options.apiKey = QStringLiteral("  secret-key\n");
        options.model = model;
        options.systemPrompt = prompt;
        options.temperature = 0.25;
        options.modelPreference = ModelPreference { aiProvider::rawValue(kind), model };
        return options;
    }

    /// One catalogue entry of `provider`.
    static dynamicAI::Provider catalogueEntry(const QString& provider, std::vector<dynamicAI::Model> models)
    {
        return dynamicAI::Provider { provider, QString(), std::move(models) };
    }
    static dynamicAI::Model chatModel(const QString& id, qint64 context)
    {
        dynamicAI::Model model;
        model.modelName = id;
        model.modelID = id;
        model.contextToken = context;
        model.isChatModel = true;
        return model;
    }

    std::shared_ptr<DynamicAIVM> catalogue = std::make_shared<DynamicAIVM>();
};

inline QStringList strings(const std::vector<const char*>& items)
{
    QStringList out;
    for (const char* item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

inline ToolDefinition weatherTool()
{
    ToolDefinition tool;
    tool.name = QStringLiteral("Weather");
    tool.description = QStringLiteral("Current weather of a city");
    tool.inputSchema.properties[QStringLiteral("city")]
        = ToolDefinition::PropertySchema { QStringLiteral("string"), QStringLiteral("City name"), {}, {} };
    tool.inputSchema.required = QStringList { QStringLiteral("city") };
    return tool;
}

} // namespace corvane::test
