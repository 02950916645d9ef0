#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace corvane {

/// The file-modification list: per indexed file (keyed by "fileName"), what brain sync last saw of
/// it. Kept in memory as a dictionary whose "FileModifications" holds the entries, and written
/// whole, atomically, to "CorvaneFileModifications.plist" in the application data folder (the
/// content is the settings JSON form, which keeps numbers, dates and data as they were).
/// No lock of its own: its users serialise their calls. Failures are reported as the usage event
/// "PListError" and leave the dictionary as it was, so a failed write can be repeated.
class PListManager
{
public:
    explicit PListManager(QString folder = defaultFolder());

    static QString defaultFolder();
    static inline const QString fileName = QStringLiteral("CorvaneFileModifications.plist");

    /// Loads the file; a root that is not a dictionary leaves the list as it was.
    Result<void> read();
    /// Merges entries: an item replaces the first entry of the same "fileName" whole, or is
    /// appended; items without a text "fileName" are dropped.
    void buffer(const QList<QVariantMap>& items);
    Result<void> update(const QList<QVariantMap>& items);
    /// Removes the first entry of each item's "fileName", then writes.
    Result<void> remove(const QList<QVariantMap>& items);
    Result<void> flush();

    const QString& filePath() const { return m_filePath; }
    QVariantMap plistDictionary;

private:
    QVariantList currentEntries() const;
    Result<void> failed(const AppError& error);

    QString m_filePath;
};

} // namespace corvane
