#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <mutex>

namespace corvane {

/// The adds of files whose run has not ended yet, kept in a file of their own: each is written
/// before its run starts and removed once the run has ended, whatever its outcome. What a crash or
/// a quit leaves there is the adds it cut short, for the next launch to offer again. Thread-safe
/// within the process.
class InterruptedAdds
{
public:
    static inline const QString fileName = QStringLiteral("interrupted-adds.json");

    struct Add
    {
        QUuid id;
        /// The record id of the brain added to, and its name when the add began.
        QUuid brain;
        QString brainName;
        /// What the user chose: files and folders.
        QStringList paths;
        bool operator==(const Add&) const = default;
    };

    /// Kept as `fileName` in `folder`.
    explicit InterruptedAdds(const QString& folder);

    /// Records an add about to run; its id is what `end` takes.
    Result<QUuid> begin(const QUuid& brain, const QString& brainName, const QStringList& paths);
    /// The add's run has ended: it is no longer on record. Harmless for an id not on record.
    Result<void> end(const QUuid& id);
    /// The adds on record, oldest first; none when the file is missing or cannot be read (a file
    /// that cannot be read is written over by the next change).
    QList<Add> list() const;

private:
    QList<Add> read() const;
    Result<void> write(const QList<Add>& adds) const;

    QString m_path;
    mutable std::mutex m_mutex;
};

} // namespace corvane
