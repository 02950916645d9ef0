#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

/// The brain an agent run, a tool choice or the reading of a connected source works in. The chat
/// without a brain is the one without a brain id; a caller that knows only a name says "default"
/// for it, so a brain the user named "default" is a brain whenever its id comes along.
struct ActiveBrain
{
    QString name;
    std::optional<QUuid> id;

    ActiveBrain() = default;
    // Implicit: many callers know only the name.
    ActiveBrain(QString brainName, std::optional<QUuid> brainId = std::nullopt)
        : name(std::move(brainName))
        , id(brainId)
    { }

    /// The chat bound to no brain: no id, and the program's own word "default" as the name.
    bool isNone() const;
};

} // namespace corvane
