/*
 * Offers adds that the program's end cut short as warning banners, and runs them again on request.
 * The adds are kept in m_interruptedAdds, while m_bannerAdds ties each banner on show to its add.
 * Closing a banner ends the add's record; acting on it starts the add again, and a rejected run
 * puts up a new offer.
 */
#include "brain/BrainViewModel.h"

#include "foundation/DebugLog.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane {

namespace {

/// "a.txt, b.txt and 3 more": the names of the first few of `paths`.
QString namesOf(const QStringList& paths)
{
    // Five paths give "a, b, c and 2 more", three give "a, b and c", one gives its name alone, and
    // an empty list gives an empty string.
    constexpr qsizetype shown = 3;
    QStringList names;
    for (qsizetype i = 0; i < paths.size() && i < shown; ++i) {
        const QString name = QFileInfo(paths[i]).fileName();
        // A path ending in a slash has no file name in QFileInfo, so the whole path is shown.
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

QList<InterruptedAdds::Add> BrainViewModel::interruptedAdds() const
{
    return m_interruptedAdds ? m_interruptedAdds->list() : QList<InterruptedAdds::Add>();
}

void BrainViewModel::tellInterruptedAdds()
{
    if (!m_interruptedAdds) {
        return;
    }
    for (const InterruptedAdds::Add& add : m_interruptedAdds->list()) {
        const std::optional<BrainItemNew> brain = storedBrain(add.brain);
        if (!brain) {
            // The brain went since: there is nothing left to add to.
            if (Result<void> ended = m_interruptedAdds->end(add.id); !ended) {
                print("An interrupted add of a removed brain stays on record: ", ended.error());
            }
            continue;
        }
        showInterruptedAdd(add, brain->name.value_or(add.brainName));
    }
}

void BrainViewModel::showInterruptedAdd(const InterruptedAdds::Add& add, const QString& brainName)
{
    LumenoErrorItem banner;
    // The three texts go into a single arg call, which fills the places in one pass; a brain or
    // file name containing "%2" is left as it is.
    banner.message = QStringLiteral("Adding to %1 was cut short when the program ended: %2 %3 not added.")
                         .arg(brainName, namesOf(add.paths),
                             add.paths.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    banner.type = LumenoErrorType::warning;
    banner.actionTitle = QStringLiteral("Add them");
    m_bannerAdds.insert(banner.id, add.id);
    errorListView.update([&banner](QList<LumenoErrorItem>& list) { list.append(banner); });
}

void BrainViewModel::forgetClosedAdds(const QList<LumenoErrorItem>& banners)
{
    // The iterator moves on only when an entry is kept; otherwise erase returns the next one.
    for (auto it = m_bannerAdds.begin(); it != m_bannerAdds.end();) {
        const QUuid banner = it.key();
        if (std::any_of(banners.cbegin(), banners.cend(), [&banner](const auto& b) { return b.id == banner; })) {
            ++it;
            continue;
        }
        if (Result<void> ended = m_interruptedAdds->end(it.value()); !ended) {
            print("A closed offer of an interrupted add stays on record: ", ended.error());
        }
        it = m_bannerAdds.erase(it);
    }
}

void BrainViewModel::actOnBanner(const QUuid& bannerId)
{
    // The pairing is taken out before the banner leaves the list. Otherwise forgetClosedAdds would
    // see a closed banner and end the add that is about to run.
    const std::optional<QUuid> add
        = m_bannerAdds.contains(bannerId) ? std::optional(m_bannerAdds.take(bannerId)) : std::nullopt;
    if (!add) {
        return;
    }
    errorListView.update(
        [&bannerId](QList<LumenoErrorItem>& list) { list.removeIf([&](const auto& b) { return b.id == bannerId; }); });
    detach(addInterrupted(*add), QStringLiteral("An interrupted add, added again"));
}

QCoro::Task<IndexingStartOutcome> BrainViewModel::addInterrupted(QUuid addId)
{
    std::optional<InterruptedAdds::Add> found;
    for (const InterruptedAdds::Add& add : interruptedAdds()) {
        if (add.id == addId) {
            found = add;
        }
    }
    if (!found) {
        co_return IndexingStartOutcome::rejected(brainNotLoadedMessage);
    }
    auto adding = indexFilesInto(found->brain, found->paths, {}, addId);
    QPointer<BrainViewModel> self(this);
    IndexingStartOutcome outcome = co_await std::move(adding);
    if (self && outcome.kind == IndexingStartOutcome::Kind::Rejected) {
        // Refused (another brain is being indexed): the add stays on offer, as it was.
        if (Result<QUuid> again = m_interruptedAdds->begin(found->brain, found->brainName, found->paths)) {
            InterruptedAdds::Add kept = *found;
            kept.id = *again;
            showInterruptedAdd(kept, found->brainName);
        }
    }
    co_return outcome;
}

} // namespace corvane
