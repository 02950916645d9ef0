#include "ai/completions/OpenAIWrapper.h"

namespace corvane::openAIWrapper {

QStringList chatModels()
{
    return { QStringLiteral("gpt-3.5-turbo"), QStringLiteral("gpt-4"), QStringLiteral("gpt-4-32k"),
        QStringLiteral("gpt-3.5-turbo-16k"), QStringLiteral("gpt-4-1106-preview"),
        QStringLiteral("gpt-4-turbo-preview"), QStringLiteral("gpt-4-0125-preview") };
}

bool isChatModel(const QString& model)
{
    return chatModels().contains(model) || model.contains(u"gpt-4");
}

QString getModelMatch(const QString& name)
{
    return name == u"gpt-4-1106-preview" ? QStringLiteral("gpt-4-turbo-preview") : name;
}

} // namespace corvane::openAIWrapper
