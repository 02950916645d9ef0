#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {
class Clock;
class ObjectStore;
} // namespace corvane

namespace corvane::palette {

/// The host of an address; "" when it does not parse or has none.
QString hostOfAddress(const QString& address);

/// The commands used at least three times in the application (no host) or on the site (any
/// application, any output), the most used first, then the most recent; one row per name, the most
/// recent use of it, at most `limit`.
QList<RecentsSuperCommand> getTopCommands(
    const QList<RecentsSuperCommand>& records, const QString& appName, const QString& host, int limit = 3);
/// The rows in order, one per command name, without the named commands.
QList<RecentsSuperCommand> removeDuplicates(const QList<RecentsSuperCommand>& records, const QStringList& leaveOut);

/// The palette's recent runs over the recents store: each run one row, the store trimmed back to
/// 950 rows whenever a save reaches 1000. Failures are logged and lose nothing else. GUI thread.
class RecentCommands
{
public:
    static constexpr int bound = 1000;
    static constexpr int trimmed = 50;

    RecentCommands(ObjectStore& store, std::shared_ptr<const Clock> clock);

    /// Records one run (dated now), then trims.
    Result<void> saveCommand(RecentsSuperCommand record);
    /// Every row, newest first; empty when the store cannot be read.
    QList<RecentsSuperCommand> fetchRecents() const;
    void checkAndCleanUpOldData();

private:
    ObjectStore& m_store;
    std::shared_ptr<const Clock> m_clock;
};

} // namespace corvane::palette
