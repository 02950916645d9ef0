/*
 * Builds SQL conditions as text together with the values to bind and the column names used. Leaf
 * conditions come from one helper, and larger ones wrap the text of smaller ones in parentheses.
 * The values must stay in the order of their "?" marks, which joining keeps by appending text and
 * values part by part. Empty text stands for a condition that matches every record.
 */
#include "store/Predicate.h"

#include "store/StoreValue.h"

namespace corvane {

namespace {
QString quotedColumn(const QString& field)
{
    // Field names are checked against the entity before use; quoting keeps names such as "type"
    // or "size" from being read as keywords.
    return u'"' + field + u'"';
}
} // namespace

// Values are converted to their column form here, so a condition compares against what the store
// holds.
Predicate Predicate::leaf(const QString& field, const QString& sql, QVariantList values)
{
    Predicate p;
    p.m_sql = sql;
    for (QVariant& v : values) {
        v = storecodec::toColumnValue(v);
    }
    p.m_values = std::move(values);
    p.m_fields = { field };
    return p;
}

Predicate Predicate::equals(const QString& field, const QVariant& value)
{
    // In SQL "= NULL" is never true, so a null value needs the IS NULL form.
    if (value.isNull()) {
        return isNull(field);
    }
    return leaf(field, quotedColumn(field) + QStringLiteral(" = ?"), { value });
}

Predicate Predicate::notEquals(const QString& field, const QVariant& value)
{
    if (value.isNull()) {
        return isNotNull(field);
    }
    // SQL's "<>" is never true for NULL; an absent value differs from any present one.
    return leaf(field, QStringLiteral("(%1 IS NOT ?)").arg(quotedColumn(field)), { value });
}

Predicate Predicate::isNull(const QString& field)
{
    return leaf(field, quotedColumn(field) + QStringLiteral(" IS NULL"));
}

Predicate Predicate::isNotNull(const QString& field)
{
    return leaf(field, quotedColumn(field) + QStringLiteral(" IS NOT NULL"));
}

// Both %1 markers are filled by the single argument, and nothing is bound.
Predicate Predicate::hasText(const QString& field)
{
    return leaf(field, QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(quotedColumn(field)));
}

Predicate Predicate::contains(const QString& field, const QString& text)
{
    return leaf(field, QStringLiteral("instr(%1, ?) > 0").arg(quotedColumn(field)), { text });
}

// instr counts from 1: for the prefix "ab", "abc" gives 1 and matches, while "cab" gives 2 and
// does not.
Predicate Predicate::beginsWith(const QString& field, const QString& prefix)
{
    return leaf(field, QStringLiteral("instr(%1, ?) = 1").arg(quotedColumn(field)), { prefix });
}

Predicate Predicate::in(const QString& field, const QVariantList& values)
{
    // No value can match an empty list, so the condition is the constant 0, false for every row.
    // The field is still listed for the name check.
    if (values.isEmpty()) {
        Predicate p = leaf(field, QStringLiteral("0"));
        return p;
    }
    // One mark per value: three values give IN (?,?,?).
    QStringList marks(values.size(), QStringLiteral("?"));
    return leaf(field, QStringLiteral("%1 IN (%2)").arg(quotedColumn(field), marks.join(u',')), values);
}

// Parentheses keep each part whole when AND and OR are mixed. Joining a = 1 with b in (2, 3) gives
// ("a" = ?) AND ("b" IN (?,?)) and the values 1, 2, 3. Empty parts add no term, so joining only
// empty ones gives an empty predicate.
Predicate Predicate::join(const QList<Predicate>& parts, const QString& op)
{
    Predicate result;
    QStringList pieces;
    for (const Predicate& part : parts) {
        if (part.isEmpty()) {
            continue;
        }
        pieces.append(u'(' + part.m_sql + u')');
        result.m_values.append(part.m_values);
        result.m_fields.append(part.m_fields);
    }
    result.m_sql = pieces.join(op);
    return result;
}

Predicate Predicate::allOf(std::initializer_list<Predicate> parts)
{
    return join(QList<Predicate>(parts), QStringLiteral(" AND "));
}

Predicate Predicate::anyOf(std::initializer_list<Predicate> parts)
{
    return join(QList<Predicate>(parts), QStringLiteral(" OR "));
}

Predicate Predicate::operator!() const
{
    Predicate p = *this;
    // The opposite of "every record" is none, hence 0. Values and fields carry over unchanged
    // because the marks keep their order. A row where the inner condition is NULL matches neither
    // the condition nor its negation.
    p.m_sql = isEmpty() ? QStringLiteral("0") : QStringLiteral("NOT (") + m_sql + u')';
    return p;
}

Predicate Predicate::operator&&(const Predicate& other) const
{
    return allOf({ *this, other });
}

Predicate Predicate::operator||(const Predicate& other) const
{
    // An empty predicate matches everything, so "everything or X" stays everything.
    if (isEmpty() || other.isEmpty()) {
        return Predicate();
    }
    return anyOf({ *this, other });
}

} // namespace corvane
