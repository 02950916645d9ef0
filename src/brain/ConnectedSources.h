#pragma once

#include "brain/ConnectedSource.h"
#include "foundation/Observable.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QUuid>

#include <optional>

namespace corvane {

class ObjectStore;

/// What the selected brain holds per kind of source, counted off the GUI thread. A count made for
/// a brain no longer selected never shows, and the figures of one brain never stand under another.
/// GUI thread.
class ConnectedSources : public ObservableObject
{
    Q_OBJECT
public:
    /// `selected` and `newlyAdded`: the brain controller's selection, which outlives this; a brain
    /// not saved yet has no sources.
    ConnectedSources(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected,
        const Published<bool>& newlyAdded, QObject* parent = nullptr);

    /// The selected brain's sources as last counted.
    Published<QList<ConnectedSource>> cached { this };

    /// Recounts the selected brain's sources off the GUI thread. A result that arrives after
    /// another brain was selected is dropped.
    QCoro::Task<void> refresh();
    /// The selected brain's sources counted now, on this thread; the cache is left alone.
    QList<ConnectedSource> compute() const;
    /// The files of every source but the web pages, which `pagesCount` counts.
    int documentsCount() const;
    int pagesCount() const;
    int sourcesCount() const;
    int notesCount() const;

    /// Empties the figures, so none of them shows under the brain selected next.
    void clear();
    /// Keeps the sources to the selected brain however the selection was written: another brain's
    /// go at once, and a brain whose sources are not shown is counted.
    void followSelection(const std::optional<BrainItemNew>& brain);
    /// A count of the brain's sources begins (elsewhere, with its other figures, or in `refresh`),
    /// so a selection written again meanwhile does not start a second one; `publish` ends it. The
    /// ticket names the count to `publish`.
    quint64 beginCount(const QUuid& brainId);
    /// Shows `sources` when the brain of `brainId` is still selected and no count began after this
    /// one: counts read the store at different moments and may end in any order, and the one that
    /// began last read it last.
    void publish(const QUuid& brainId, quint64 ticket, QList<ConnectedSource> sources);

private:
    QPointer<ObjectStore> m_store;
    const Published<std::optional<BrainItemNew>>& m_selected;
    const Published<bool>& m_newlyAdded;
    /// The brain id whose sources `cached` holds; none while it holds nothing counted.
    std::optional<QUuid> m_shownBrain;
    /// The brain id whose sources are being counted, so a selection written again asks once.
    std::optional<QUuid> m_counting;
    /// The ticket of the count begun last.
    quint64 m_lastTicket = 0;
};

} // namespace corvane
