#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// Whether a brain chats through every configured model or only through the on-device runtime.
/// Not stored on its own: a brain is offline exactly when its chat provider is the on-device one.
enum class BrainMode
{
    allModels,
    offline,
};

/// "All models", "Offline".
QString rawValue(BrainMode mode);
/// The exact raw value (case-sensitive, untrimmed) gives a mode; anything else gives none.
std::optional<BrainMode> brainModeFromRaw(const QString& raw);
const QList<BrainMode>& allBrainModes();
/// `offline` exactly when the provider is "Corvane Offline", spelled exactly so.
BrainMode brainModeForChatProvider(const std::optional<QString>& defaultChatProvider);

} // namespace corvane
