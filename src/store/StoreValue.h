#pragma once

#include "foundation/Sqlite.h"
#include "vocabulary/ModelPreference.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace corvane {

/// How one attribute type is kept in a column. Absent values are NULL; scalars never are.
/// UUIDs are text without braces, dates are milliseconds since the epoch (UTC), lists of texts
/// and model preferences are JSON text.
template<typename T> struct StoreCodec;

template<> struct StoreCodec<bool>
{
    static void bind(sqlite::Statement& s, int i, bool v) { s.bind(i, v); }
    static void read(const sqlite::Statement& s, int i, bool& v) { v = s.int64(i) != 0; }
};

template<> struct StoreCodec<qint16>
{
    static void bind(sqlite::Statement& s, int i, qint16 v) { s.bind(i, qint64(v)); }
    static void read(const sqlite::Statement& s, int i, qint16& v) { v = qint16(s.int64(i)); }
};

template<> struct StoreCodec<qint32>
{
    static void bind(sqlite::Statement& s, int i, qint32 v) { s.bind(i, qint64(v)); }
    static void read(const sqlite::Statement& s, int i, qint32& v) { v = qint32(s.int64(i)); }
};

template<> struct StoreCodec<double>
{
    static void bind(sqlite::Statement& s, int i, double v) { s.bind(i, v); }
    static void read(const sqlite::Statement& s, int i, double& v) { v = s.real(i); }
};

namespace storecodec {
QString uuidText(const QUuid& id);
QByteArray encodeStringList(const QStringList& list);
/// Nothing unless the text is a JSON array whose every element is a string.
std::optional<QStringList> decodeStringList(const QByteArray& json);
/// A value of a predicate or a bound parameter in the form its column holds.
QVariant toColumnValue(const QVariant& value);
} // namespace storecodec

template<typename T> struct StoreCodec<std::optional<T>>
{
    static void bind(sqlite::Statement& s, int i, const std::optional<T>& v)
    {
        if (!v) {
            s.bindNull(i);
        } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>) {
            s.bind(i, *v);
        } else if constexpr (std::is_same_v<T, QUuid>) {
            s.bind(i, storecodec::uuidText(*v));
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            s.bind(i, qint64(v->toMSecsSinceEpoch()));
        } else if constexpr (std::is_same_v<T, QStringList>) {
            s.bind(i, QString::fromUtf8(storecodec::encodeStringList(*v)));
        } else if constexpr (std::is_same_v<T, ModelPreference>) {
            s.bind(i, QString::fromUtf8(v->toJson()));
        } else {
            static_assert(sizeof(T) == 0, "no column codec for this attribute type");
        }
    }

    static void read(const sqlite::Statement& s, int i, std::optional<T>& v)
    {
        if (s.isNull(i)) {
            v.reset();
        } else if constexpr (std::is_same_v<T, QString>) {
            v = s.text(i);
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            v = s.blob(i);
        } else if constexpr (std::is_same_v<T, QUuid>) {
            QUuid id(s.text(i));
            v = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            v = QDateTime::fromMSecsSinceEpoch(s.int64(i), Qt::UTC);
        } else if constexpr (std::is_same_v<T, QStringList>) {
            v = storecodec::decodeStringList(s.blob(i));
        } else if constexpr (std::is_same_v<T, ModelPreference>) {
            v = ModelPreference::fromJson(s.blob(i));
        }
    }
};

} // namespace corvane
