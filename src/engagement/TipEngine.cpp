/*
 * Keeps each tip's flags in the key-value store and derives from them whether a tip may show.
 * Changes from the engine and from the chat screen's tip parameters both pass through `setFlag`,
 * which stores the value, copies "canShow" back to the chat screen and signals only when
 * eligibility really flipped. Pressing a tip's button retires it and enables its successors
 * through that same path. Claims on hosts live in memory only and do not affect eligibility.
 */
#include "engagement/TipEngine.h"

#include "foundation/KeyValueStore.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvane::engagement {

using chat::InAppTip;

TipEngine::TipEngine(std::shared_ptr<KeyValueStore> store, bool available, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_available(available)
{
    if (!m_available) {
        return;
    }
    // The chat screen reads the tips' parameters from its own store: it starts from what was
    // kept, and what it is told from now on is kept.
    m_mirroring = true;
    for (int i = 0; i < chat::inAppTip::count; ++i) {
        chat::tipParameters::setCanShow(InAppTip(i), flag(InAppTip(i)));
    }
    // The observer is installed after the loop, and `m_mirroring` tells the engine's own writes
    // from the screen's: without it, `setFlag` writing "canShow" to the chat screen would call
    // back into `setFlag`.
    m_mirroring = false;
    chat::tipParameters::setObserver([this](InAppTip tip, bool value) {
        if (!m_mirroring) {
            setFlag(tip, canShow, value);
        }
    });
}

TipEngine::~TipEngine()
{
    // An unavailable engine installed no observer, so it must not clear one that belongs to
    // another. The observer captures `this` and may not outlive the engine.
    if (m_available) {
        chat::tipParameters::setObserver({});
    }
}

namespace {
QString tipKey(InAppTip tip, const QString& name)
{
    return u"tips."_s + chat::inAppTip::name(tip) + u'.' + name;
}
} // namespace

void storeTipFlag(KeyValueStore& store, InAppTip tip, const QString& name, bool value)
{
    // The second test makes an explicit false get written when the key is still absent, so
    // afterwards `contains` tells a flag that was set from one that never was.
    if (store.boolValue(tipKey(tip, name)) != value || !store.contains(tipKey(tip, name))) {
        store.setValue(tipKey(tip, name), value);
    }
}

bool TipEngine::flag(InAppTip tip, const QString& name) const
{
    return m_store->boolValue(tipKey(tip, name));
}

void TipEngine::setFlag(InAppTip tip, const QString& name, bool value)
{
    if (!m_available) {
        return;
    }
    // Taken before the write, as eligibility is computed from the store. Setting "canShow" on an
    // invalidated tip is stored but signals nothing: it was and stays ineligible.
    const bool before = eligible(tip);
    storeTipFlag(*m_store, tip, name, value);
    if (name == canShow) {
        m_mirroring = true;
        chat::tipParameters::setCanShow(tip, value);
        m_mirroring = false;
    }
    if (eligible(tip) != before) {
        Q_EMIT eligibilityChanged(tip);
    }
}

void TipEngine::invalidate(InAppTip tip)
{
    if (!m_available || isInvalidated(tip)) {
        return;
    }
    const bool before = eligible(tip);
    m_store->setValue(tipKey(tip, u"invalidated"_s), true);
    if (before) {
        Q_EMIT eligibilityChanged(tip);
    }
}

bool TipEngine::isInvalidated(InAppTip tip) const
{
    return m_store->boolValue(tipKey(tip, u"invalidated"_s));
}

bool TipEngine::eligible(InAppTip tip) const
{
    return m_available && flag(tip) && !isInvalidated(tip);
}

QList<InAppTip> TipEngine::successorsOf(InAppTip tip) const
{
    if (tip == InAppTip::NewChatTip) {
        return { flag(InAppTip::SmartTipsTip, hasSmartTips) ? InAppTip::SmartTipsTip
                                                            : InAppTip::OpenKnowledgeBaseViewTip };
    }
    return tipSpec(tip).successors;
}

void TipEngine::performAction(InAppTip tip)
{
    if (!m_available) {
        return;
    }
    // Picked before `invalidate`, whose signal can run slots that change the flags the choice
    // depends on.
    const QList<InAppTip> next = successorsOf(tip);
    invalidate(tip);
    for (InAppTip successor : next) {
        setFlag(successor, canShow, true);
    }
}

void TipEngine::enableAfter(InAppTip tip, std::chrono::milliseconds delay)
{
    // With `this` as context the timer is dropped if the engine is destroyed first.
    QTimer::singleShot(delay, this, [this, tip] { setFlag(tip, canShow, true); });
}

bool TipEngine::claim(InAppTip tip, QObject* host)
{
    // A destroyed host turns its QPointer null, so the next claim succeeds without a `release`;
    // repeated claims by the same host succeed too.
    QPointer<QObject>& holder = m_claims[int(tip)];
    if (holder && holder != host) {
        return false;
    }
    holder = host;
    return true;
}

void TipEngine::release(InAppTip tip, QObject* host)
{
    const auto found = m_claims.find(int(tip));
    if (found != m_claims.end() && found.value() == host) {
        m_claims.erase(found);
        // Another host of the same tip may show it now.
        Q_EMIT eligibilityChanged(tip);
    }
}

} // namespace corvane::engagement

#include "moc_TipEngine.cpp"
