#pragma once

#include "brain/LumenoErrorItem.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::mainwindow {

/// A banner stack over its owner's list: it reads the banners from the list and writes every
/// removal back to it, so the list and the screen agree. Timed banners leave by themselves, one
/// timer per banner id. Main thread.
class BannerStackModel : public QObject
{
    Q_OBJECT
public:
    using Read = std::function<QList<LumenoErrorItem>()>;
    using Write = std::function<void(QList<LumenoErrorItem>)>;
    using Scheduler = std::function<void(int milliseconds, QObject* context, std::function<void()> work)>;

    BannerStackModel(
        Read read, Write write, bool showContactSupport = true, Scheduler schedule = {}, QObject* parent = nullptr);

    QList<LumenoErrorItem> items() const { return m_read(); }
    bool showContactSupport() const { return m_showContactSupport; }
    /// The card's widest extent: wider when it may carry the support button.
    int maxCardWidth() const { return m_showContactSupport ? 300 : 200; }

    /// Removes every banner with this id from the owner's list.
    void removeError(const QUuid& id);
    /// What a card's button runs (the owner closes the banner); none: the button does nothing.
    void setAction(std::function<void(const QUuid& id)> act) { m_act = std::move(act); }
    /// The card's button was clicked.
    void act(const QUuid& id);
    /// A card appeared: its timed removal is scheduled once per id.
    void scheduleAutoDismiss(const LumenoErrorItem& item);
    bool isScheduled(const QUuid& id) const { return m_scheduled.contains(id); }
    /// Whether the card offers "Contact support".
    bool offersContactSupport(const LumenoErrorItem& item) const;

private:
    Read m_read;
    Write m_write;
    bool m_showContactSupport;
    Scheduler m_schedule;
    QSet<QUuid> m_scheduled;
    std::function<void(const QUuid& id)> m_act;
};

/// What the support e-mail says about the installation.
struct SupportMailContext
{
    QString supportAddress;
    QString appVersion;
    QString aiEngine;
    QString supportId;
    QString osVersion;
    QString hardware;
    /// The lines only the error window's mail carries: the provider line of the Tovalo edition,
    /// the last failed action (a line, empty or not, when present) and the model line (when not
    /// empty).
    bool tovaloProvider = false;
    std::optional<QString> lastFailedActionAndModel;
    QString model;
};

/// The "mailto:" address of the support e-mail about an error; the subject and body are encoded
/// so that any text of the message arrives whole. Invalid when no address is set.
QUrl supportMailUrl(const QString& errorMessage, const SupportMailContext& context);

} // namespace corvane::mainwindow
