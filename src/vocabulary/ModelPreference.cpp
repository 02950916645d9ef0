#include "store/ModelPreference.h"

#include <nlohmann/json.hpp>

namespace corvane {

bool ModelPreference::isOpenAI() const
{
    return provider == u"OpenAI";
}

QByteArray ModelPreference::toJson() const
{
    nlohmann::json object = { { "provider", provider.toStdString() }, { "model", model.toStdString() } };
    return QByteArray::fromStdString(object.dump());
}

std::optional<ModelPreference> ModelPreference::fromJson(const QByteArray& json)
{
    auto parsed = nlohmann::json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    auto provider = parsed.find("provider");
    auto model = parsed.find("model");
    if (provider == parsed.end() || model == parsed.end() || !provider->is_string() || !model->is_string()) {
        return std::nullopt;
    }
    return ModelPreference { QString::fromStdString(provider->get<std::string>()),
        QString::fromStdString(model->get<std::string>()) };
}

} // namespace corvane
