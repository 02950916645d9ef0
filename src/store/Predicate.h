#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

namespace corvane {

/// A filter of a fetch. Built only from attribute names of our own code and values; values are
/// always bound as parameters, and the names are checked against the entity before any SQL runs,
/// so no outside text can become SQL.
class Predicate
{
public:
    /// Matches every record.
    Predicate() = default;

    static Predicate equals(const QString& field, const QVariant& value);
    static Predicate notEquals(const QString& field, const QVariant& value);
    static Predicate isNull(const QString& field);
    static Predicate isNotNull(const QString& field);
    /// Not NULL and not the empty text.
    static Predicate hasText(const QString& field);
    /// Case-sensitive substring test.
    static Predicate contains(const QString& field, const QString& text);
    /// Case-sensitive prefix test (SQL's LIKE would ignore case).
    static Predicate beginsWith(const QString& field, const QString& prefix);
    static Predicate in(const QString& field, const QVariantList& values);
    static Predicate allOf(std::initializer_list<Predicate> parts);
    static Predicate anyOf(std::initializer_list<Predicate> parts);
    Predicate operator!() const;
    Predicate operator&&(const Predicate& other) const;
    Predicate operator||(const Predicate& other) const;

    bool isEmpty() const { return m_sql.isEmpty(); }
    /// SQL with "?" placeholders and quoted column names.
    const QString& sql() const { return m_sql; }
    const QVariantList& values() const { return m_values; }
    const QStringList& fields() const { return m_fields; }

private:
    static Predicate leaf(const QString& field, const QString& sql, QVariantList values = {});
    static Predicate join(const QList<Predicate>& parts, const QString& op);

    QString m_sql;
    QVariantList m_values;
    QStringList m_fields;
};

struct SortOrder
{
    QString field;
    bool ascending = true;
};

struct FetchRequest
{
    Predicate predicate;
    QList<SortOrder> sort;
    int limit = 0; // 0: no limit
    int offset = 0;
};

} // namespace corvane
