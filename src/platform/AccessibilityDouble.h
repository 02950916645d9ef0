#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QPromise>

#include <atomic>
#include <memory>
#include <optional>

namespace corvane {

class AccessibilityThread;

/// Test double: an element whose answers the test sets.
class ScriptedElement final : public AccessibleElement, public std::enable_shared_from_this<ScriptedElement>
{
public:
    std::optional<QString> text(AXAttribute attribute) const override;
    std::optional<TextRange> selectedRange() const override
    {
        if (beforeTextRead) {
            beforeTextRead();
        }
        ++contentReads;
        return range;
    }
    std::optional<QString> markerSelectedText() const override
    {
        ++contentReads;
        return markerText;
    }
    QList<AccessibleElementPtr> children() const override;
    std::optional<QRectF> bounds(TextRange range) const override;
    bool setValue(const QString& value) override;
    std::optional<qint64> processId() const override { return pid; }

    std::optional<QRectF> frame() const override { return ownFrame; }
    AccessibleElementPtr parent() const override { return owner.lock(); }

    /// A new child, whose parent is this element when a shared pointer owns it.
    std::shared_ptr<ScriptedElement> addChild();

    QHash<AXAttribute, QString> texts;
    std::optional<TextRange> range;
    std::optional<QString> markerText;
    QList<std::shared_ptr<ScriptedElement>> kids;
    /// Frame of the character at each location; a range's frame joins them.
    QHash<qint64, QRectF> characterFrames;
    std::optional<qint64> pid;
    QStringList writtenValues;
    std::optional<QRectF> ownFrame;
    std::weak_ptr<ScriptedElement> owner;
    /// Reads of anything but the role and the title: what a password field must never see.
    mutable int contentReads = 0;
    /// Runs on the reading thread before each read of a text or of the selected range: where a
    /// test holds a read, or sees which thread made it.
    std::function<void()> beforeTextRead;
};

/// Test double: a desktop whose focused element the test sets.
class ScriptedAccessibility final : public Accessibility
{
public:
    ScriptedAccessibility();
    ~ScriptedAccessibility() override;
    bool isTrusted(bool) override { return trusted; }
    AccessibleElementPtr focusedElement() override
    {
        ++focusedAsked;
        return trusted ? focused : nullptr;
    }
    /// At once, unless `readOnOwnThread` gave the double a thread of its own as the desktop's
    /// service has.
    QCoro::Task<void> runReads(std::function<void()> reads) override;
    void readOnOwnThread();
    /// Holds the read handed over after `others` more, which run as usual, until `letHeldReadGo`:
    /// where a test has a read of the desktop answer after later ones. Not a blocked thread, so
    /// the reads handed over after the held one answer at once.
    void holdRead(int others = 0);
    /// Whether the read `holdRead` named has been handed over and is held.
    bool holdsRead() const { return bool(m_held); }
    /// Runs the held read (on the double's own thread when it has one) and lets its caller go on.
    void letHeldReadGo();

    bool trusted = true;
    std::shared_ptr<ScriptedElement> focused;
    /// How often the focused element was asked for, from any thread.
    std::atomic<int> focusedAsked { 0 };

private:
    struct HeldRead
    {
        std::function<void()> reads;
        std::shared_ptr<QPromise<void>> answered;
    };
    QCoro::Task<void> runNow(std::function<void()> reads);

    std::unique_ptr<AccessibilityThread> m_thread;
    /// How many reads pass before the one to hold.
    std::optional<int> m_passBeforeHold;
    std::optional<HeldRead> m_held;
};

} // namespace corvane
