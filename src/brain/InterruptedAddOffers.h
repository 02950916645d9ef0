#pragma once

#include "brain/InterruptedAdds.h"
#include "brain/LumenoErrorItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// The banners that offer again the adds the program's last end cut short, each tied to its add on
/// record until the user takes it up or closes it. Without a record (no brains directory) nothing
/// is on offer. GUI thread.
class InterruptedAddOffers
{
public:
    InterruptedAddOffers() = default;
    explicit InterruptedAddOffers(std::shared_ptr<InterruptedAdds> record);

    /// Where the adds under way are put on record; null without a brains directory.
    const std::shared_ptr<InterruptedAdds>& record() const { return m_record; }
    /// The adds on record as cut short.
    QList<InterruptedAdds::Add> adds() const;

    /// What the brain lists of an add's files: all of them, and those indexed.
    struct Kept
    {
        int files = 0;
        int indexed = 0;
    };
    using KeptOf = std::function<std::optional<Kept>(const InterruptedAdds::Add& add)>;

    /// One banner for each add on record whose brain is still stored (`brainName` gives the name
    /// to show, nothing for a brain gone); the adds of brains gone leave the record. `kept` tells
    /// what each add had saved before it was cut short; none: nothing is known of it.
    QList<LumenoErrorItem> offerAll(
        const std::function<std::optional<QString>(const InterruptedAdds::Add& add)>& brainName,
        const KeptOf& kept = {});
    /// The banner offering `add` again, remembered as its offer: what the add kept when some of its
    /// files were saved, else the names of what it was given.
    LumenoErrorItem offer(
        const InterruptedAdds::Add& add, const QString& brainName, std::optional<Kept> kept = std::nullopt);
    /// Ends the record of each add whose banner is no longer among `banners`.
    void forgetClosed(const QList<LumenoErrorItem>& banners);
    /// The add the banner offered, no longer tied to it; nothing for a banner that offers none.
    std::optional<QUuid> take(const QUuid& bannerId);

private:
    std::shared_ptr<InterruptedAdds> m_record;
    /// The add each banner offers, by banner id.
    QHash<QUuid, QUuid> m_bannerAdds;
};

} // namespace corvane
