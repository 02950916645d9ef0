#include "ai/provider/ProviderEnvironment.h"

namespace corvane::modelPreference {

bool isCorvane(const ModelPreference& preference)
{
    return preference.provider == QLatin1String("Corvane");
}

bool isCorvaneOffline(const ModelPreference& preference)
{
    return preference.provider == QLatin1String("Corvane Offline");
}

bool isOpenAI(const ModelPreference& preference)
{
    return preference.provider == QLatin1String("OpenAI");
}

bool isTovalo(const ModelPreference& preference)
{
    return preference.provider == QLatin1String("Tovalo");
}

bool isClaude(const ModelPreference& preference)
{
    return preference.provider == QLatin1String("Claude");
}

bool isCustomAI(const ModelPreference& preference)
{
    return preference.provider == QLatin1String("Custom AI");
}

bool isContextual(const ModelPreference& preference)
{
    return preference.model == QLatin1String("advanced-context-3");
}

} // namespace corvane::modelPreference
