/*
 * Keeps a table of chunk rows in little memory and finds them by id or by source. Ids in the usual
 * form are packed into 16 bytes, while other ids, positions beyond 32 bits and high source numbers
 * go to side tables that flags in the row point to. Appending packs the row, adds it to its
 * source's runs and enters it in an open-addressed table of row numbers. That table refers to rows
 * by number, so dropping rows renumbers the survivors and builds everything again.
 */
#include "index/document/ChunkRows.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace corvane {

namespace chunk_rows_detail {

using Key = std::array<quint8, 16>;

// Digits of the other case give -1, so mixed-case text is never packed and its spelling is not
// lost.
int hexValue(char16_t c, bool upper)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    const char16_t a = upper ? u'A' : u'a';
    if (c >= a && c <= a + 5) {
        return c - a + 10;
    }
    return -1;
}

/// The 16 bytes of 32 hexadecimal digits of one case, with dashes after the digits `dashes` says
/// (the id's groups) or none; nothing for any other text, which could not be written back the same.
std::optional<Key> packHex(const QString& text, bool upper, bool dashes)
{
    // Character positions in the text, not digit counts: the groups of 8, 4, 4, 4 and 12 digits
    // put dashes at 8, 13, 18 and 23.
    static constexpr std::array<qsizetype, 4> dashAt { 8, 13, 18, 23 };
    if (text.size() != (dashes ? 36 : 32)) {
        return std::nullopt;
    }
    Key key {};
    int digit = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (dashes && std::find(dashAt.begin(), dashAt.end(), i) != dashAt.end()) {
            if (c != u'-') {
                return std::nullopt;
            }
            continue;
        }
        const int value = hexValue(c, upper);
        if (value < 0) {
            return std::nullopt;
        }
        // The first digit of a pair fills the high half of the byte: "3F" gives 0x30, then 0x3F.
        // The length check leaves exactly 32 digits, so the index stays within the 16 bytes.
        key[size_t(digit / 2)] = quint8(key[size_t(digit / 2)] | (digit % 2 == 0 ? value << 4 : value));
        ++digit;
    }
    return key;
}

QString unpackHex(const Key& key, bool upper, bool dashes)
{
    static constexpr char lowerDigits[] = "0123456789abcdef";
    static constexpr char upperDigits[] = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lowerDigits;
    QString text;
    text.reserve(dashes ? 36 : 32);
    for (size_t i = 0; i < key.size(); ++i) {
        // Byte indexes here match the character positions used in packing: 4 bytes are 8 digits,
        // so the first dash lands at character 8.
        if (dashes && (i == 4 || i == 6 || i == 8 || i == 10)) {
            text.append(u'-');
        }
        text.append(QLatin1Char(digits[key[i] >> 4]));
        text.append(QLatin1Char(digits[key[i] & 0xf]));
    }
    return text;
}

// Only upper-case ids with dashes are packed; a lower-case id is kept as text, since `id` writes
// packed ones back in upper case.
std::optional<Key> packId(const QString& id)
{
    return packHex(id, true, true);
}

// Puts the index in the first four bytes, lowest first: 300 becomes 0x2C, 0x01 and zeros. The same
// bytes could also be a packed id, so a key means nothing without the row's odd-id flag.
Key indexKey(quint32 index)
{
    Key key {};
    for (size_t i = 0; i < 4; ++i) {
        key[i] = quint8(index >> (8 * i));
    }
    return key;
}

size_t hashOf(const Key& key)
{
    return qHashBits(key.data(), key.size());
}

size_t hashOf(const QString& odd)
{
    // Apart from the packed ids' hashes only by chance; equality decides.
    return qHash(odd, 0x9e3779b9U);
}

} // namespace chunk_rows_detail

using namespace chunk_rows_detail;

ChunkRows::ChunkRows(quint32 sourcesInRow)
    : m_sourcesInRow(std::min(sourcesInRow, maxSourcesInRow))
{ }

void ChunkRows::append(const QString& id, const QString& source, qint64 position)
{
    // The row goes in before the id table is touched, because both indexing and rehashing read it
    // from `m_rows`.
    place(packed(id, position), sourceIndex(source));
    const qint64 row = qint64(m_rows.size()) - 1;
    // Keeps at least two slots per row, so a probe always meets an empty slot and ends. The first
    // row makes 64 slots; the 33rd needs 66 and doubles them to 128. Rehashing enters the new row
    // along with the others.
    if (m_idSlots.size() < m_rows.size() * 2) {
        rehash(std::max<size_t>(64, m_idSlots.size() * 2));
    } else {
        indexId(row);
    }
}

ChunkRows::Row ChunkRows::packed(const QString& id, qint64 position)
{
    Row row;
    if (const std::optional<Key> key = packId(id)) {
        row.id = *key;
    } else {
        row.sourceAndFlags |= oddIdFlag;
        row.id = indexKey(oddIndex(id));
    }
    row.position = positionField(position, row.sourceAndFlags);
    return row;
}

// A position outside 32 bits leaves its index in `m_widePositions` instead: 5000000000 as the
// first such position is stored as 0 with the flag set. The field cannot be read without that
// flag.
qint32 ChunkRows::positionField(qint64 position, quint32& flags)
{
    if (position >= std::numeric_limits<qint32>::min() && position <= std::numeric_limits<qint32>::max()) {
        flags &= ~widePositionFlag;
        return qint32(position);
    }
    flags |= widePositionFlag;
    m_widePositions.push_back(position);
    return qint32(quint32(m_widePositions.size() - 1));
}

void ChunkRows::place(Row row, quint32 source)
{
    const auto number = qint32(m_rows.size());
    // A row copied by `keepRows` still carries its old source number, which would mix with the new
    // one if these bits were not cleared.
    row.sourceAndFlags &= ~sourceMask;
    if (source < m_sourcesInRow) {
        row.sourceAndFlags |= source;
    } else {
        row.sourceAndFlags |= sourceAside;
        m_sourcesAside.insert(number, source);
    }
    m_rows.push_back(row);
    SourceRows& rows = m_rowsOfSource[source];
    // Consecutive rows of a source share one run. If rows 0 to 2 and row 4 belong to it, it holds
    // the run from 0 with count 3, then one from 4 with count 1. Rows are placed in rising order,
    // so only the last run can grow.
    Run& last = rows.more.empty() ? rows.run : rows.more.back();
    if (last.count == 0) {
        last = Run { number, 1 };
    } else if (last.first + last.count == number) {
        ++last.count;
    } else {
        rows.more.push_back(Run { number, 1 });
    }
}

quint32 ChunkRows::sourceIndex(const QString& source)
{
    const auto found = m_sourceIndexes.constFind(source);
    if (found != m_sourceIndexes.cend()) {
        return *found;
    }
    // Every source comes with a row, and row numbers fit 31 bits, so the index does too.
    const auto index = quint32(m_sources.size());
    // `m_sources` and `m_rowsOfSource` grow together, as one index serves both.
    m_sources.push_back(source);
    m_rowsOfSource.emplace_back();
    m_sourceIndexes.insert(source, index);
    return index;
}

// Equal texts are not looked for, so a repeated odd id takes an entry for each row; lookups
// compare the text, not the index.
quint32 ChunkRows::oddIndex(const QString& text)
{
    m_odd.push_back(text);
    return quint32(m_odd.size() - 1);
}

const QString& ChunkRows::odd(const Key& key) const
{
    quint32 index = 0;
    for (size_t i = 0; i < 4; ++i) {
        index |= quint32(key[i]) << (8 * i);
    }
    return m_odd[index];
}

QString ChunkRows::id(qint64 row) const
{
    const Row& held = m_rows[size_t(row)];
    return held.has(oddIdFlag) ? odd(held.id) : unpackHex(held.id, true, true);
}

// Rows come in ascending order, and an unknown source gives an empty list.
QList<qint64> ChunkRows::rowsOf(const QString& source) const
{
    const auto found = m_sourceIndexes.constFind(source);
    if (found == m_sourceIndexes.cend()) {
        return {};
    }
    const SourceRows& runs = m_rowsOfSource[*found];
    qsizetype count = runs.run.count;
    for (const Run& run : runs.more) {
        count += run.count;
    }
    QList<qint64> rows;
    rows.reserve(count);
    const auto add = [&rows](const Run& run) {
        for (qint32 row = run.first; row < run.first + run.count; ++row) {
            rows.append(row);
        }
    };
    add(runs.run);
    std::for_each(runs.more.begin(), runs.more.end(), add);
    return rows;
}

// With a repeated id this gives the lowest row that holds it, as later ones are not entered in the
// table.
std::optional<qint64> ChunkRows::rowOf(const QString& id) const
{
    if (m_idSlots.empty()) {
        return std::nullopt;
    }
    const std::optional<Key> key = packId(id);
    // Works as a remainder only while the slot count is a power of two, which `append` and
    // `keepRows` both see to. With 64 slots, a probe leaving slot 63 goes on at slot 0.
    const size_t mask = m_idSlots.size() - 1;
    for (size_t slot = (key ? hashOf(*key) : hashOf(id)) & mask;; slot = (slot + 1) & mask) {
        const qint32 row = m_idSlots[slot];
        if (row < 0) {
            return std::nullopt;
        }
        const Row& held = m_rows[size_t(row)];
        const bool oddId = held.has(oddIdFlag);
        // The flags must agree before the keys are compared, since an odd row's key is an index
        // and could match a packed id by its bytes.
        if (key ? !oddId && held.id == *key : oddId && odd(held.id) == id) {
            return row;
        }
    }
}

// Gives the slot of an equal id if there is one, else the first empty slot; the caller tells them
// apart by the slot's content.
size_t ChunkRows::slotOf(const Row& row, size_t hash) const
{
    const size_t mask = m_idSlots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const qint32 taken = m_idSlots[slot];
        if (taken < 0) {
            return slot;
        }
        const Row& other = m_rows[size_t(taken)];
        const bool oddId = row.has(oddIdFlag);
        if (other.has(oddIdFlag) == oddId && (oddId ? odd(other.id) == odd(row.id) : other.id == row.id)) {
            return slot;
        }
    }
}

void ChunkRows::indexId(qint64 row)
{
    const Row& held = m_rows[size_t(row)];
    const size_t slot = slotOf(held, held.has(oddIdFlag) ? hashOf(odd(held.id)) : hashOf(held.id));
    if (m_idSlots[slot] >= 0) {
        m_idsRepeat = true;
        return;
    }
    m_idSlots[slot] = qint32(row);
}

void ChunkRows::rehash(size_t slots)
{
    // Row numbers are held in 32 bits: a store's file is read up to 4 GiB, under a billion rows.
    Q_ASSERT(m_rows.size() < size_t(std::numeric_limits<qint32>::max()));
    // The old slots depend on the old mask, so all rows are entered again. Going in row order
    // keeps the lowest row for a repeated id, and the repeat flag is worked out afresh.
    m_idSlots.assign(slots, -1);
    m_idsRepeat = false;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        indexId(qint64(row));
    }
}

// `gone` needs an entry for each row. Survivors keep their order but are renumbered: dropping row
// 1 of three turns row 2 into row 1, so row numbers held from before no longer apply.
void ChunkRows::keepRows(const std::vector<bool>& gone)
{
    // The tables are built again from the survivors, so that sources, odd strings and wide
    // positions no row names any more are let go of; the rows' packed bytes are copied as they are.
    ChunkRows kept(m_sourcesInRow);
    kept.m_rows.reserve(m_rows.size());
    // Maps old source numbers to new ones, with the largest value meaning not met yet. Each source
    // is thus looked up by name once, and sources are numbered by their first surviving row.
    std::vector<quint32> sourceTo(m_sources.size(), std::numeric_limits<quint32>::max());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (gone[row]) {
            continue;
        }
        Row copy = m_rows[row];
        const quint32 was = sourceOf(qint64(row));
        quint32& source = sourceTo[was];
        if (source == std::numeric_limits<quint32>::max()) {
            source = kept.sourceIndex(m_sources[was]);
        }
        if (copy.has(oddIdFlag)) {
            // Side-table indexes are valid only within their own table, so the text is moved over
            // and the key rewritten; a plain copy would point at another entry or past the end.
            copy.id = indexKey(kept.oddIndex(odd(copy.id)));
        }
        if (copy.has(widePositionFlag)) {
            copy.position = kept.positionField(position(qint64(row)), copy.sourceAndFlags);
        }
        kept.place(copy, source);
    }
    // Rounds up to a power of two: 100 survivors need 200 slots and get 256, and none at all still
    // get 64.
    kept.rehash(std::max<size_t>(64, std::bit_ceil(kept.m_rows.size() * 2)));
    *this = std::move(kept);
}

} // namespace corvane
