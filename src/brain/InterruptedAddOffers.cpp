/*
 * Builds warning banners for adds that were cut short and remembers which add each banner stands
 * for. offerAll reads the adds on record and calls offer for those whose brain still has a name,
 * which ties banner id to add id in m_bannerAdds. From there a tie ends in one of two ways: take
 * removes it and leaves the record alone, while forgetClosed removes it and ends the add on
 * record.
 */
#include "brain/InterruptedAddOffers.h"

#include "brain/indexing/IndexingRun.h"
#include "foundation/DebugLog.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane {

namespace {

/// "a.txt, b.txt and 3 more": the names of the first few of `paths`.
QString namesOf(const QStringList& paths)
{
    // Up to three names are written out. Two paths give "a and b", three give "a, b and c", five
    // give "a, b, c and 2 more", and an empty list gives an empty string.
    constexpr qsizetype shown = 3;
    QStringList names;
    for (qsizetype i = 0; i < paths.size() && i < shown; ++i) {
        const QString name = QFileInfo(paths[i]).fileName();
        // A path ending in a slash has no file name part, so the whole path is shown instead of a
        // blank.
        names.append(name.isEmpty() ? paths[i] : name);
    }
    if (paths.size() > shown) {
        return names.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(paths.size() - shown);
    }
    if (names.size() > 1) {
        const QString last = names.takeLast();
        return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    }
    return names.value(0);
}

} // namespace

InterruptedAddOffers::InterruptedAddOffers(std::shared_ptr<InterruptedAdds> record)
    : m_record(std::move(record))
{ }

QList<InterruptedAdds::Add> InterruptedAddOffers::adds() const
{
    return m_record ? m_record->list() : QList<InterruptedAdds::Add>();
}

QList<LumenoErrorItem> InterruptedAddOffers::offerAll(
    const std::function<std::optional<QString>(const InterruptedAdds::Add& add)>& brainName, const KeptOf& kept)
{
    QList<LumenoErrorItem> banners;
    // adds() returns a list of its own, so ending an add inside the loop does not disturb the
    // iteration. Without a record the list is empty, which is why the body can use m_record
    // directly.
    for (const InterruptedAdds::Add& add : adds()) {
        const std::optional<QString> name = brainName(add);
        if (!name) {
            // The brain went since: there is nothing left to add to.
            if (Result<void> ended = m_record->end(add.id); !ended) {
                print("An interrupted add of a removed brain stays on record: ", ended.error());
            }
            continue;
        }
        banners.append(offer(add, *name, kept ? kept(add) : std::nullopt));
    }
    return banners;
}

LumenoErrorItem InterruptedAddOffers::offer(
    const InterruptedAdds::Add& add, const QString& brainName, std::optional<Kept> kept)
{
    LumenoErrorItem banner;
    // Needs at least one indexed file: with 5 files listed and 0 indexed, the banner names the
    // chosen paths just as if nothing were known.
    if (kept && kept->indexed > 0) {
        // Part of it was saved as it went: naming what was chosen would say none of it was added.
        banner.message = QStringLiteral("Adding to %1 was cut short when the program ended. %2")
                             .arg(brainName, keptFilesWords(kept->indexed, kept->files));
    } else {
        banner.message = QStringLiteral("Adding to %1 was cut short when the program ended: %2 %3 not added.")
                             .arg(brainName, namesOf(add.paths),
                                 add.paths.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    }
    banner.type = LumenoErrorType::warning;
    banner.actionTitle = QStringLiteral("Add them");
    m_bannerAdds.insert(banner.id, add.id);
    return banner;
}

// Expects the full list of banners still on show, because an offer missing from it counts as
// closed and its add is ended.
void InterruptedAddOffers::forgetClosed(const QList<LumenoErrorItem>& banners)
{
    for (auto it = m_bannerAdds.begin(); it != m_bannerAdds.end();) {
        const QUuid banner = it.key();
        if (std::any_of(banners.cbegin(), banners.cend(), [&banner](const auto& b) { return b.id == banner; })) {
            ++it;
            continue;
        }
        if (Result<void> ended = m_record->end(it.value()); !ended) {
            print("A closed offer of an interrupted add stays on record: ", ended.error());
        }
        // The tie goes even when the record could not be ended; erase returns the next entry, so
        // the loop must not advance again.
        it = m_bannerAdds.erase(it);
    }
}

std::optional<QUuid> InterruptedAddOffers::take(const QUuid& bannerId)
{
    if (!m_bannerAdds.contains(bannerId)) {
        return std::nullopt;
    }
    // Once untied, the add is out of forgetClosed's reach, so closing the banner afterwards does
    // not end it on record.
    return m_bannerAdds.take(bannerId);
}

} // namespace corvane
