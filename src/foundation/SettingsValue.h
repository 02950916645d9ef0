#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace corvane {

/// The values a setting holds, as `QVariant`s of exactly these kinds: bool, integer (`qlonglong`),
/// double, string, date (`QDateTime`), data (`QByteArray`), array (`QVariantList`) and dictionary
/// (`QVariantMap`) of those. An integer and a double are different kinds even when equal.

/// The value in its stored kind (other integer types become `qlonglong`, float becomes double,
/// `QStringList` an array, `QVariantHash` a dictionary), or nothing when it cannot be stored:
/// null or invalid values, NaN and infinities, unsigned integers past the signed range, and
/// other types.
std::optional<QVariant> normalizedSetting(const QVariant& value);

/// True when both have the same kind and value, recursively (unlike `QVariant`'s ==, 1 and 1.0
/// differ).
bool sameSetting(const QVariant& a, const QVariant& b);

/// The file form of a settings dictionary: a JSON object whose numbers keep their kind; dates and
/// data are written as {"$date": ISO 8601} and {"$data": base64}. Values are normalized first;
/// one that cannot be stored is written as null, which `decodeSettings` refuses.
QByteArray encodeSettings(const QVariantMap& values);
/// Reads what `encodeSettings` wrote; any value it cannot read makes the whole file an error, so
/// that nothing is dropped silently.
Result<QVariantMap> decodeSettings(const QByteArray& bytes);

enum class ReadStatus
{
    Found,
    Absent,
    WrongType,
};

/// A typed read of a setting: its value, or why there is none.
template<typename T> struct ReadResult
{
    ReadStatus status = ReadStatus::Absent;
    T value {};

    bool found() const { return status == ReadStatus::Found; }
    explicit operator bool() const { return found(); }
    T valueOr(T fallback) const { return found() ? value : std::move(fallback); }
};

/// Reads a looked-up setting as `T`, one of: bool, qint64, int (an integer that does not fit is
/// the wrong type), double (integers are numbers too), QString, QDateTime, QByteArray,
/// QVariantList, QVariantMap, QStringList (an array of strings only).
template<typename T> ReadResult<T> readSetting(const std::optional<QVariant>& value);

template<> ReadResult<bool> readSetting<bool>(const std::optional<QVariant>&);
template<> ReadResult<qint64> readSetting<qint64>(const std::optional<QVariant>&);
template<> ReadResult<int> readSetting<int>(const std::optional<QVariant>&);
template<> ReadResult<double> readSetting<double>(const std::optional<QVariant>&);
template<> ReadResult<QString> readSetting<QString>(const std::optional<QVariant>&);
template<> ReadResult<QDateTime> readSetting<QDateTime>(const std::optional<QVariant>&);
template<> ReadResult<QByteArray> readSetting<QByteArray>(const std::optional<QVariant>&);
template<> ReadResult<QVariantList> readSetting<QVariantList>(const std::optional<QVariant>&);
template<> ReadResult<QVariantMap> readSetting<QVariantMap>(const std::optional<QVariant>&);
template<> ReadResult<QStringList> readSetting<QStringList>(const std::optional<QVariant>&);

} // namespace corvane
