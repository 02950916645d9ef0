/*
 * Test doubles that answer accessibility queries from fields a test fills in. Reads handed to
 * `runReads` either run now or, for one chosen read, are parked as a closure beside an unfinished
 * promise. `letHeldReadGo` runs that closure first and finishes the promise afterwards, which lets
 * the awaiting caller go on.
 */
#include "platform/AccessibilityDouble.h"

#include "platform/AccessibilityThread.h"

#include <QCoro/QCoroFuture>

namespace corvane {

std::optional<QString> ScriptedElement::text(AXAttribute attribute) const
{
    if (beforeTextRead) {
        beforeTextRead();
    }
    if (attribute != AXAttribute::Role && attribute != AXAttribute::Title) {
        ++contentReads;
    }
    if (auto it = texts.constFind(attribute); it != texts.constEnd()) {
        return *it;
    }
    return std::nullopt;
}

QList<AccessibleElementPtr> ScriptedElement::children() const
{
    QList<AccessibleElementPtr> out;
    for (const auto& kid : kids) {
        out.append(kid);
    }
    return out;
}

std::optional<QRectF> ScriptedElement::bounds(TextRange range) const
{
    ++contentReads;
    std::optional<QRectF> frame;
    // A length of 0 still looks up one character, so an empty range at 5 gives the frame at 5, and
    // {5, 3} unites 5, 6 and 7. Locations without a frame are skipped; if none has one, the result
    // is empty.
    for (qint64 i = range.location; i < range.location + std::max<qint64>(range.length, 1); ++i) {
        if (auto it = characterFrames.constFind(i); it != characterFrames.constEnd()) {
            frame = frame ? frame->united(*it) : *it;
        }
    }
    return frame;
}

bool ScriptedElement::setValue(const QString& value)
{
    writtenValues.append(value);
    texts.insert(AXAttribute::Value, value);
    return true;
}

std::shared_ptr<ScriptedElement> ScriptedElement::addChild()
{
    auto child = std::make_shared<ScriptedElement>();
    // Weak because the parent already owns the child through `kids`; a shared pointer back would
    // keep both alive forever.
    child->owner = weak_from_this();
    kids.append(child);
    return child;
}

namespace {
QCoro::Task<void> awaitLetGo(QFuture<void> answered)
{
    co_await answered;
}
} // namespace

ScriptedAccessibility::ScriptedAccessibility() = default;

ScriptedAccessibility::~ScriptedAccessibility()
{
    // A read still held answers empty, as a stopped service's reads do: its caller is not left
    // waiting on a double that is gone.
    if (m_held) {
        m_held->answered->finish();
    }
}

QCoro::Task<void> ScriptedAccessibility::runReads(std::function<void()> reads)
{
    // The old count is compared, then lowered: after `holdRead(2)` two reads see 2 and 1 and pass,
    // and the third sees 0 and is held.
    if (m_passBeforeHold && (*m_passBeforeHold)-- == 0) {
        m_passBeforeHold.reset();
        auto answered = std::make_shared<QPromise<void>>();
        answered->start();
        m_held = HeldRead { std::move(reads), answered };
        return awaitLetGo(answered->future());
    }
    return runNow(std::move(reads));
}

QCoro::Task<void> ScriptedAccessibility::runNow(std::function<void()> reads)
{
    return m_thread ? m_thread->run(std::move(reads)) : Accessibility::runReads(std::move(reads));
}

void ScriptedAccessibility::holdRead(int others)
{
    m_passBeforeHold = others;
}

void ScriptedAccessibility::letHeldReadGo()
{
    if (!m_held) {
        return;
    }
    // Emptied before the closure runs, so `holdsRead` is already false while it executes.
    HeldRead held = std::move(*std::exchange(m_held, std::nullopt));
    if (m_thread) {
        m_thread->call(held.reads);
    } else {
        held.reads();
    }
    held.answered->finish();
}

void ScriptedAccessibility::readOnOwnThread()
{
    m_thread = std::make_unique<AccessibilityThread>(QStringLiteral("accessibility"));
}

} // namespace corvane
