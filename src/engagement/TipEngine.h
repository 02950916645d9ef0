#pragma once

#include "engagement/TipCatalogue.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

namespace corvane {
class KeyValueStore;
}

namespace corvane::engagement {

/// Writes one of a tip's parameters straight into the settings the engine keeps them in, for a
/// part of the program that has no engine at hand (a parameter outside every tip's rule).
void storeTipFlag(KeyValueStore& store, chat::InAppTip tip, const QString& name, bool value);

/// The program's in-app tips: a persistent Boolean per tip and name ("canShow", and
/// "hasSmartTips" of `SmartTipsTip`), a persistent invalidation per tip, and the hand-on of a
/// tip's button to its successors. A tip is eligible while tips are available, its "canShow" is
/// true and it was never invalidated; invalidation is final. Every eligible tip may show at once
/// (no display frequency). Values live in the settings under "tips.<name>.<parameter>", so the
/// walk resumes where it stopped after a relaunch. GUI thread only.
///
/// While it lives it is the store behind the chat screen's tip parameters, so a screen that
/// writes one there (a delayed enabler) reaches it too.
class TipEngine : public QObject
{
    Q_OBJECT
public:
    static inline const QString canShow = QStringLiteral("canShow");
    static inline const QString hasSmartTips = QStringLiteral("hasSmartTips");

    /// `available` false: the engine answers "not eligible" for every tip and writes nothing.
    TipEngine(std::shared_ptr<KeyValueStore> store, bool available = true, QObject* parent = nullptr);
    ~TipEngine() override;

    bool available() const { return m_available; }
    bool flag(chat::InAppTip tip, const QString& name = canShow) const;
    /// Stores the value; announces a change of eligibility. Nothing happens while unavailable.
    void setFlag(chat::InAppTip tip, const QString& name, bool value);
    void invalidate(chat::InAppTip tip);
    bool isInvalidated(chat::InAppTip tip) const;
    bool eligible(chat::InAppTip tip) const;

    /// What the tip's button makes eligible now: its table successors, except that `NewChatTip`
    /// leads to `SmartTipsTip` only while `hasSmartTips` holds, else to `OpenKnowledgeBaseViewTip`.
    QList<chat::InAppTip> successorsOf(chat::InAppTip tip) const;
    /// The button: invalidates the tip, then sets each successor's "canShow".
    void performAction(chat::InAppTip tip);
    /// Sets the tip's "canShow" after `delay`, whatever became of the screen that asked.
    void enableAfter(chat::InAppTip tip, std::chrono::milliseconds delay);

    /// The one host that shows a tip at a time: the first to claim it keeps it while it lives.
    bool claim(chat::InAppTip tip, QObject* host);
    void release(chat::InAppTip tip, QObject* host);

Q_SIGNALS:
    void eligibilityChanged(chat::InAppTip tip);

private:
    std::shared_ptr<KeyValueStore> m_store;
    bool m_available;
    bool m_mirroring = false;
    QHash<int, QPointer<QObject>> m_claims;
};

} // namespace corvane::engagement
