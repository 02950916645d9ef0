#pragma once

#include "ai/factory/DynamicAIVM.h"

#include "AiTestSupport.h"
#include "ProviderTestSupport.h"
#include "support/AsyncTestSupport.h"

#include <QFile>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <initializer_list>

namespace corvane::test {

/// A request as a golden file holds it: method, path and query, the named headers with every
/// credential masked, and the body as JSON (or as text when it is not JSON).
inline nlohmann::ordered_json goldenFormOf(
    const RecordedRequest& request, std::initializer_list<const char*> headerNames)
{
    nlohmann::ordered_json form;
    form["method"] = request.method.toStdString();
    form["path"] = (request.query.isEmpty() ? request.path : request.path + u'?' + request.query).toStdString();
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    for (const char* name : headerNames) {
        QByteArray value = request.header(name);
        if (QByteArray(name).toLower() == "authorization" && !value.isEmpty()) {
            value = value.startsWith("Bearer ") ? QByteArrayLiteral("Bearer <key>") : QByteArrayLiteral("<key>");
        }
        headers[QByteArray(name).toLower().toStdString()]
            = value.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value.toStdString());
    }
    form["headers"] = std::move(headers);
    nlohmann::ordered_json body
        = nlohmann::ordered_json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    form["body"] = body.is_discarded() ? nlohmann::ordered_json(request.body.toStdString()) : body;
    return form;
}

/// Compares a request with tests/data/ai/cloud/<name>; CORVANE_UPDATE_GOLDEN=1 rewrites the file
/// instead (then read the difference before committing it).
inline void expectGoldenRequest(
    const RecordedRequest& request, const char* name, std::initializer_list<const char*> headerNames)
{
    const QString path = QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/cloud/") + QString::fromUtf8(name);
    const nlohmann::ordered_json actual = goldenFormOf(request, headerNames);
    if (qEnvironmentVariableIntValue("CORVANE_UPDATE_GOLDEN") == 1) {
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(actual.dump(2)) + '\n');
        ASSERT_TRUE(out.commit());
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << name;
    const QByteArray expected = file.readAll();
    // Compared as JSON values: member order in a body carries no meaning.
    EXPECT_EQ(nlohmann::json::parse(expected.constBegin(), expected.constEnd()), nlohmann::json(actual))
        << "golden " << name << " differs; got:\n"
        << actual.dump(2);
}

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
