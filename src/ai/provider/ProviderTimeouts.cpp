#include "ai/provider/ProviderTimeouts.h"

#include "foundation/KeyValueStore.h"

namespace corvane {

ProviderTimeouts ProviderTimeouts::fromSettings(const KeyValueStore* settings)
{
    ProviderTimeouts timeouts;
    if (!settings) {
        return timeouts;
    }
    const auto read = [settings](const QString& key, std::chrono::seconds fallback) {
        const qint64 seconds = settings->read<qint64>(key).valueOr(0);
        return seconds > 0 ? std::chrono::seconds(seconds) : fallback;
    };
    timeouts.request = read(requestKey, timeouts.request);
    timeouts.generation = read(generationKey, timeouts.generation);
    return timeouts;
}

} // namespace corvane
