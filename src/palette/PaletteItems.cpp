/*
 * Works on entry ids rather than contents: groups compare and hash by category and ordered ids,
 * and the highlight functions walk the nested groups as one flat sequence. An entry renamed under
 * the same id therefore leaves its group equal. The highlight is passed in and returned as an
 * optional id, with no position kept between calls.
 */
#include "palette/PaletteItems.h"

namespace corvane::palette {

bool SuperCommandAndCategoryModel::operator==(const SuperCommandAndCategoryModel& other) const
{
    if (superCommandCategory != other.superCommandCategory
        || superCommandItem.size() != other.superCommandItem.size()) {
        return false;
    }
    for (qsizetype i = 0; i < superCommandItem.size(); ++i) {
        if (superCommandItem[i].id != other.superCommandItem[i].id) {
            return false;
        }
    }
    return true;
}

// Hashes just what operator== compares, so equal groups hash alike; hashing a field that is not
// compared there would break this.
size_t qHash(const SuperCommandAndCategoryModel& group, size_t seed)
{
    size_t hash = ::qHash(rawValue(group.superCommandCategory), seed);
    hash = ::qHash(group.superCommandItem.size(), hash);
    for (const SuperCommandItem& item : group.superCommandItem) {
        hash = ::qHash(item.id, hash);
    }
    return hash;
}

std::optional<QUuid> nextId(const PaletteGroups& groups, const std::optional<QUuid>& current)
{
    bool passed = false;
    for (const SuperCommandAndCategoryModel& group : groups) {
        for (const SuperCommandItem& item : group.superCommandItem) {
            if (passed) {
                return item.id;
            }
            // Marks that the entry just seen was the current one, so the next entry is returned
            // even across a category boundary or an empty group.
            passed = current && item.id == *current;
        }
    }
    if (!current && !groups.isEmpty() && !groups.first().superCommandItem.isEmpty()) {
        return groups.first().superCommandItem.first().id;
    }
    return current;
}

std::optional<QUuid> previousId(const PaletteGroups& groups, const std::optional<QUuid>& current)
{
    // Needs its own test before the loop, which would return the first entry unchanged instead of
    // clearing the highlight.
    if (!groups.isEmpty() && !groups.first().superCommandItem.isEmpty() && current
        && groups.first().superCommandItem.first().id == *current) {
        return std::nullopt;
    }
    std::optional<QUuid> previous;
    for (const SuperCommandAndCategoryModel& group : groups) {
        for (const SuperCommandItem& item : group.superCommandItem) {
            if (current && item.id == *current) {
                // `previous` is still unset when only empty categories precede the current entry;
                // the highlight then stays.
                return previous ? previous : current;
            }
            previous = item.id;
        }
    }
    return current;
}

std::optional<SuperCommandItem> findItem(const PaletteGroups& groups, const std::optional<QUuid>& id)
{
    if (!id) {
        return std::nullopt;
    }
    for (const SuperCommandAndCategoryModel& group : groups) {
        for (const SuperCommandItem& item : group.superCommandItem) {
            if (item.id == *id) {
                return item;
            }
        }
    }
    return std::nullopt;
}

} // namespace corvane::palette
