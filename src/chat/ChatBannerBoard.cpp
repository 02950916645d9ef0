/*
 * Keeps the banners over a chat in one list, with two lookups that remember which banner belongs
 * to a model's preparation and which to a run's wait. A change is announced through the owner
 * before the list is touched, so observers hear of it while the old state still stands. The
 * lookups hold ids only, and dismissing a banner leaves its id there, so a found id does not prove
 * that the banner still shows.
 */
#include "chat/ChatBannerBoard.h"

#include "foundation/Observable.h"

#include <algorithm>

namespace corvane::chat {

void ChatBannerBoard::post(ChatBanner banner)
{
    m_owner.sendWillChange();
    m_banners.append(std::move(banner));
}

void ChatBannerBoard::dismiss(const QUuid& id)
{
    m_owner.sendWillChange();
    m_banners.removeIf([&](const ChatBanner& banner) { return banner.id == id; });
}

void ChatBannerBoard::showPreparation(const ModelPreparation& preparation)
{
    QString text;
    switch (preparation.step) {
    case ModelPreparation::Step::downloading:
        text = QStringLiteral("Downloading ") + preparation.modelName + QStringLiteral("... ")
            + QString::number(preparation.percent) + u'%';
        break;
    case ModelPreparation::Step::starting:
        text = QStringLiteral("Starting ") + preparation.modelName + QStringLiteral("...");
        break;
    case ModelPreparation::Step::ready:
    case ModelPreparation::Step::failed:
        break;
    }
    m_owner.sendWillChange();
    const std::optional<QUuid> shown = m_preparations.contains(preparation.modelName)
        ? std::optional(m_preparations.value(preparation.modelName))
        : std::nullopt;
    // An empty text stands for the two closing steps, ready and failed: both take the progress
    // banner down, and only ready posts a short notice, even when no progress was shown before.
    if (text.isEmpty()) {
        if (shown) {
            m_banners.removeIf([&shown](const ChatBanner& banner) { return banner.id == *shown; });
            m_preparations.remove(preparation.modelName);
        }
        if (preparation.step == ModelPreparation::Step::ready) {
            m_banners.append(ChatBanner { QUuid::createUuid(), preparation.modelName + QStringLiteral(" is ready."),
                false, std::chrono::seconds(5) });
        }
        return;
    }
    // Progress rewrites the banner in place, so it keeps its id and position. If that banner was
    // dismissed meanwhile, the loop finds nothing and a new one is posted and remembered below.
    for (ChatBanner& banner : m_banners) {
        if (shown && banner.id == *shown) {
            banner.message = text;
            return;
        }
    }
    ChatBanner banner { QUuid::createUuid(), text, false, std::chrono::milliseconds(0) };
    m_preparations.insert(preparation.modelName, banner.id);
    m_banners.append(banner);
}

bool ChatBannerBoard::isWaitShown(const QUuid& run) const
{
    const auto shown = m_waits.constFind(run);
    return shown != m_waits.cend()
        && std::any_of(m_banners.cbegin(), m_banners.cend(), [&shown](const ChatBanner& b) { return b.id == *shown; });
}

void ChatBannerBoard::showWaiting(const QUuid& run, const QString& text)
{
    m_owner.sendWillChange();
    ChatBanner banner { QUuid::createUuid(), text, false, std::chrono::milliseconds(0) };
    m_waits.insert(run, banner.id);
    m_banners.append(banner);
}

void ChatBannerBoard::showServiceWait(const QUuid& run, const RateLimitWait& wait)
{
    m_owner.sendWillChange();
    const QString text = QStringLiteral("The AI service asked to wait. ") + wait.describe() + u'…';
    clearWait(run);
    // A delay of zero would mean a banner that stays, and clearWaiting would take it for an
    // unexplained wait. The floor of 1 ms keeps the two kinds apart.
    ChatBanner banner { QUuid::createUuid(), text, false, std::max(wait.delay, std::chrono::milliseconds(1)) };
    m_waits.insert(run, banner.id);
    m_banners.append(banner);
}

void ChatBannerBoard::clearWait(const QUuid& run)
{
    const auto shown = m_waits.constFind(run);
    if (shown == m_waits.cend()) {
        return;
    }
    m_owner.sendWillChange();
    const QUuid id = *shown;
    m_banners.removeIf([&id](const ChatBanner& banner) { return banner.id == id; });
    m_waits.remove(run);
}

void ChatBannerBoard::clearWaiting(const QUuid& run)
{
    const auto shown = m_waits.constFind(run);
    if (shown == m_waits.cend()) {
        return;
    }
    const QUuid id = *shown;
    for (const ChatBanner& banner : std::as_const(m_banners)) {
        if (banner.id == id && banner.autoDismissAfter <= std::chrono::milliseconds(0)) {
            // clearWait changes the list this loop walks, so the loop must end right after the
            // call.
            clearWait(run);
            return;
        }
    }
}

} // namespace corvane::chat
