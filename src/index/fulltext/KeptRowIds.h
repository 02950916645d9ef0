#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>
#include <vector>

namespace corvane {

/// The ids of the full-text rows questions found, kept per store by the index state and the save
/// generation they were read in: the best rows of a brain's questions recur between its saves, and
/// reading each one's id back from the store was a good part of a question that needs no more of
/// them. Only rows already found are kept, so a save costs the next questions nothing to read
/// ahead. The retrieval that asks the questions owns one and lends it to each query. Safe from any
/// thread.
class KeptRowIds
{
public:
    /// What the ids were read under: the store (its path and layout), the index's state and the
    /// save generation the store names. A store written afresh at the same place can come to the
    /// same index state with other ids in its rows; its generation tells it apart.
    struct Key
    {
        QString store;
        QByteArray stamp;
        QString generation;
    };

    /// The most rows kept for one store, and the most stores.
    static constexpr qsizetype rowsPerStore = 20000;
    static constexpr qsizetype stores = 16;

    /// Fills `ids[i]` with the id kept for `rows[i]` under `key` where one is; how many it filled.
    qsizetype find(const Key& key, const std::vector<qint64>& rows, std::vector<std::optional<QString>>& ids);
    /// Keeps `ids[i]` for `rows[i]` under `key`, letting go of what was kept under another state or
    /// generation of the store; rows beyond the store's share are not kept.
    void keep(const Key& key, const std::vector<qint64>& rows, const std::vector<std::optional<QString>>& ids);
    void clear();

private:
    struct Store
    {
        QByteArray stamp;
        QString generation;
        QHash<qint64, QString> ids;
    };

    QMutex m_lock;
    QHash<QString, Store> m_stores;
};

} // namespace corvane
