#pragma once

#include "assistant/ActionCard.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace corvane::assistant {

/// Explains a provider error that points at the user's account (key, credits, rate, refusal)
/// and offers to switch to another provider already set up. Pure.
namespace ProviderErrorAssist {
struct Assist
{
    QString text;
    ActionCardPayload card;
    bool operator==(const Assist&) const = default;
};
/// None for errors of any other kind. Key-like tokens the provider echoed are masked.
std::optional<Assist> assist(
    const QString& errorDescription, const QString& failedProvider, const QMap<QString, QStringList>& catalog);
} // namespace ProviderErrorAssist

} // namespace corvane::assistant
