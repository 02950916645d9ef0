#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

/// Which slot the assistant waits for the user to fill in a thread.
///
/// Contract: asked on the GUI thread only; the answer is read at once and not kept. The source
/// outlives whatever it is handed to.
class PendingSlots
{
public:
    virtual ~PendingSlots() = default;
    /// The key of the slot open in `thread`; none when the assistant waits for nothing there.
    virtual std::optional<QString> pendingSlotKey(const QUuid& thread) const = 0;
};

} // namespace corvane
