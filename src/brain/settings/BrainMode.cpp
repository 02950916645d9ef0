#include "brain/settings/BrainMode.h"

#include "vocabulary/AIProviderEnum.h"

namespace corvane {

QString rawValue(BrainMode mode)
{
    return mode == BrainMode::offline ? QStringLiteral("Offline") : QStringLiteral("All models");
}

std::optional<BrainMode> brainModeFromRaw(const QString& raw)
{
    for (BrainMode mode : allBrainModes()) {
        if (rawValue(mode) == raw) {
            return mode;
        }
    }
    return std::nullopt;
}

const QList<BrainMode>& allBrainModes()
{
    static const QList<BrainMode> modes { BrainMode::allModels, BrainMode::offline };
    return modes;
}

BrainMode brainModeForChatProvider(const std::optional<QString>& defaultChatProvider)
{
    return defaultChatProvider && *defaultChatProvider == aiProvider::rawValue(AIProviderEnum::corvaneOffline)
        ? BrainMode::offline
        : BrainMode::allModels;
}

} // namespace corvane
