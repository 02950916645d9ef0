#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

enum class LumenoErrorType
{
    error,
    warning,
    success,
    info,
};

/// One banner of the brain surfaces.
struct LumenoErrorItem
{
    QUuid id = QUuid::createUuid();
    QString message;
    LumenoErrorType type = LumenoErrorType::info;
    /// Seconds until the banner closes by itself; nothing keeps it until it is closed.
    std::optional<double> autoDismissAfter;
    /// The title of the banner's button; empty when it offers nothing to do.
    QString actionTitle;
    /// What the button copies to the clipboard, in place of asking the banner's owner; empty for a
    /// button of the owner's.
    QString copyText;
    bool operator==(const LumenoErrorItem&) const = default;
};

} // namespace corvane
