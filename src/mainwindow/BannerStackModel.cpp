/*
 * Serves a banner stack whose list lives elsewhere: reads go through one callback, and a removal
 * takes the list, drops the id and writes the rest back. A card that appears hands its item to
 * scheduleAutoDismiss, whose timer later ends in removeError, the same path a direct removal
 * takes. The ids in m_scheduled keep one card from starting several timers. The free function at
 * the end builds the support mail's address from plain values and touches no model state.
 */
#include "mainwindow/BannerStackModel.h"

#include <QTimer>

namespace corvane::mainwindow {

BannerStackModel::BannerStackModel(Read read, Write write, bool showContactSupport, Scheduler schedule, QObject* parent)
    : QObject(parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_showContactSupport(showContactSupport)
    , m_schedule(std::move(schedule))
{ }

void BannerStackModel::removeError(const QUuid& id)
{
    QList<LumenoErrorItem> list = m_read();
    list.removeIf([&id](const LumenoErrorItem& item) { return item.id == id; });
    m_write(std::move(list));
    // Forgetting the id lets a later banner with the same id be timed again.
    m_scheduled.remove(id);
}

void BannerStackModel::act(const QUuid& id)
{
    if (m_act) {
        m_act(id);
    }
    m_scheduled.remove(id);
}

void BannerStackModel::scheduleAutoDismiss(const LumenoErrorItem& item)
{
    // A banner without a time stays until it is removed; a card drawn again while its timer runs
    // starts no second one.
    if (!item.autoDismissAfter || m_scheduled.contains(item.id)) {
        return;
    }
    m_scheduled.insert(item.id);
    // The time is in seconds: 2.5 becomes 2500 ms, and a negative one becomes 0.
    const int milliseconds = int(std::max(0.0, *item.autoDismissAfter) * 1000.0);
    // The work runs after this call, when the item reference may be gone, so it captures a copy of
    // the id.
    const QUuid id = item.id;
    auto work = [this, id] {
        removeError(id);
    };
    if (m_schedule) {
        m_schedule(milliseconds, this, std::move(work));
    } else {
        QTimer::singleShot(milliseconds, this, std::move(work));
    }
}

bool BannerStackModel::offersContactSupport(const LumenoErrorItem& item) const
{
    return m_showContactSupport && item.type == LumenoErrorType::error;
}

QUrl supportMailUrl(const QString& errorMessage, const SupportMailContext& context)
{
    if (context.supportAddress.trimmed().isEmpty()) {
        return QUrl();
    }
    const QString body = QStringLiteral("Hi Corvane Support,\n\nError message:") + errorMessage
        + QStringLiteral("\n\n App version: ") + context.appVersion + QStringLiteral("\n AI engine - ")
        + context.aiEngine + QStringLiteral("\n Anonymous Support ID - ") + context.supportId
        + QStringLiteral("\n OS Version - ") + context.osVersion + QStringLiteral("\n Hardware - ") + context.hardware
        + (context.tovaloProvider ? QStringLiteral("\n Provider - Tovalo") : QString())
        + (context.lastFailedActionAndModel
                ? QStringLiteral("\n lastFailedActionAndModel - ") + *context.lastFailedActionAndModel
                : QString())
        + (context.model.isEmpty() ? QString() : QStringLiteral("\n Model - ") + context.model);
    // Only unreserved characters stay as they are, so "&", "=", "#" and line breaks stay in the body.
    const QByteArray subject = QUrl::toPercentEncoding(QStringLiteral("Corvane Help"));
    const QByteArray encodedBody = QUrl::toPercentEncoding(body);
    // The "@" stays readable, while a "+" in the address becomes "%2B".
    const QByteArray address = QUrl::toPercentEncoding(context.supportAddress.trimmed(), "@");
    const QUrl url = QUrl::fromEncoded(
        QByteArray("mailto:") + address + QByteArray("?subject=") + subject + QByteArray("&body=") + encodedBody,
        QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

} // namespace corvane::mainwindow

#include "moc_BannerStackModel.cpp"
