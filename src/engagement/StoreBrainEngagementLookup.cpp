/*
 * Answers whether a brain exists, what it is called and when it was last chatted with, by one
 * query on the main store and then one on the chat store. A failure of either is returned as an
 * error, distinct from "no such brain".
 */
#include "engagement/StoreBrainEngagementLookup.h"

#include "store/Entities.h"
#include "store/ObjectStore.h"

using namespace Qt::StringLiterals;

namespace corvane {

StoreBrainEngagementLookup::StoreBrainEngagementLookup(
    std::function<ObjectStore*()> main, std::function<ObjectStore*()> chat)
    : m_main(std::move(main))
    , m_chat(std::move(chat))
{ }

QCoro::Task<Result<std::optional<engagement::BrainEngagement>>> StoreBrainEngagementLookup::find(QUuid brainId)
{
    // Both pointers are asked for anew in each call, and nothing below suspends, so neither is
    // held across a co_await.
    ObjectStore* main = m_main ? m_main() : nullptr;
    ObjectStore* chat = m_chat ? m_chat() : nullptr;
    if (!main || !chat) {
        co_return AppError(u"Engagement"_s, 1, u"The stores are closed."_s);
    }
    FetchRequest byId;
    byId.predicate = Predicate::equals(u"brainId"_s, brainId);
    byId.limit = 1;
    Result<QList<BrainItemNew>> brains = main->viewContext().fetch<BrainItemNew>(byId);
    if (!brains) {
        co_return brains.error();
    }
    if (brains->isEmpty()) {
        co_return std::optional<engagement::BrainEngagement>();
    }
    engagement::BrainEngagement found;
    found.name = brains->first().name.value_or(QString());
    FetchRequest threads;
    // The name counts only for a thread whose id is null: one that carries another brain's id is
    // left out even when the names match.
    threads.predicate = Predicate::equals(u"brainId"_s, brainId)
        || (Predicate::isNull(u"brainId"_s) && Predicate::equals(u"selectedBrain"_s, found.name));
    threads.sort = { { u"dateUpdated"_s, false } };
    threads.limit = 1;
    Result<QList<BrainMessages>> newest = chat->viewContext().fetch<BrainMessages>(threads);
    if (!newest) {
        co_return newest.error();
    }
    if (!newest->isEmpty()) {
        found.lastChat = newest->first().dateUpdated;
    }
    co_return std::optional<engagement::BrainEngagement>(found);
}

} // namespace corvane
