#include "brain/ConnectedSources.h"

#include "brain/BrainItemHub.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"

namespace corvane {

ConnectedSources::ConnectedSources(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected,
    const Published<bool>& newlyAdded, QObject* parent)
    : ObservableObject(parent)
    , m_store(std::move(store))
    , m_selected(selected)
    , m_newlyAdded(newlyAdded)
{ }

QCoro::Task<void> ConnectedSources::refresh()
{
    const std::optional<BrainItemNew>& brain = m_selected.get();
    if (!brain || !brain->brainId || !m_store) {
        co_return;
    }
    const QUuid brainId = *brain->brainId;
    const quint64 ticket = beginCount(brainId);
    std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
    QPointer<ConnectedSources> self(this);
    auto computing = offload([context, brainId]() -> QList<ConnectedSource> {
        Result<std::optional<BrainItemNew>> record = BrainItemHub::getBrainItem(*context, brainId);
        if (!record || !record->has_value()) {
            return {};
        }
        Result<QList<ConnectedSource>> sources = computeConnectedSourcesForBrain(*context, **record);
        return sources ? *sources : QList<ConnectedSource>();
    });
    QList<ConnectedSource> sources = co_await std::move(computing);
    if (self) {
        publish(brainId, ticket, std::move(sources));
    }
}

quint64 ConnectedSources::beginCount(const QUuid& brainId)
{
    m_counting = brainId;
    return ++m_lastTicket;
}

void ConnectedSources::publish(const QUuid& brainId, quint64 ticket, QList<ConnectedSource> sources)
{
    // An earlier count ending after a later one would show what the store held before, such as the
    // file just removed; the later one's figures stand, and it ends the counting.
    if (ticket != m_lastTicket) {
        return;
    }
    if (m_counting == brainId) {
        m_counting.reset();
    }
    // A count made for a brain that is no longer on screen would show another brain's figures. It
    // is not lost for good: a selection back on the brain counts again.
    if (!m_selected.get() || m_selected.get()->brainId != brainId) {
        return;
    }
    // Nothing counted (the brain unreadable for now) is no count: the next look at the brain asks again.
    m_shownBrain = sources.isEmpty() ? std::nullopt : std::optional(brainId);
    cached.set(std::move(sources));
}

void ConnectedSources::clear()
{
    m_shownBrain.reset();
    cached.set({});
}

void ConnectedSources::followSelection(const std::optional<BrainItemNew>& brain)
{
    const std::optional<QUuid> brainId = brain ? brain->brainId : std::nullopt;
    if (m_shownBrain && m_shownBrain != brainId) {
        clear();
    }
    // The list is reloaded (and the selection written again) after many saves: a brain whose
    // sources show or are being counted is left alone, and a new brain still in hand has none.
    if (brainId && !m_shownBrain && m_counting != brainId && !m_newlyAdded.get()) {
        detach(refresh(), QStringLiteral("Connected sources"));
    }
}

QList<ConnectedSource> ConnectedSources::compute() const
{
    if (!m_selected.get() || !m_store) {
        return {};
    }
    Result<QList<ConnectedSource>> sources = computeConnectedSourcesForBrain(m_store->viewContext(), *m_selected.get());
    return sources ? *sources : QList<ConnectedSource>();
}

int ConnectedSources::documentsCount() const
{
    // Pages have a figure of their own beside this one; counted here too, a brain of ten files
    // and a page would claim eleven documents and one page.
    int total = 0;
    for (const ConnectedSource& source : cached.get()) {
        total += source.brainFileType == indexing::BrainFileType::WebURL ? 0 : source.fileCount;
    }
    return total;
}

int ConnectedSources::pagesCount() const
{
    const ConnectedSource* source = connectedSourceOf(cached.get(), indexing::BrainFileType::WebURL);
    return source ? source->fileCount : 0;
}

int ConnectedSources::sourcesCount() const
{
    const ConnectedSource* source = connectedSourceOf(cached.get(), indexing::BrainFileType::Integrations);
    return source ? int(source->integrationNames.size()) : 0;
}

int ConnectedSources::notesCount() const
{
    const ConnectedSource* source = connectedSourceOf(cached.get(), indexing::BrainFileType::Notes);
    return source ? source->fileCount : 0;
}

} // namespace corvane
