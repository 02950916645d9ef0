#include "platform/AccessibilityDouble.h"

#include "platform/AccessibilityThread.h"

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
    child->owner = weak_from_this();
    kids.append(child);
    return child;
}

ScriptedAccessibility::ScriptedAccessibility() = default;
ScriptedAccessibility::~ScriptedAccessibility() = default;

QCoro::Task<void> ScriptedAccessibility::runReads(std::function<void()> reads)
{
    return m_thread ? m_thread->run(std::move(reads)) : Accessibility::runReads(std::move(reads));
}

void ScriptedAccessibility::readOnOwnThread()
{
    m_thread = std::make_unique<AccessibilityThread>(QStringLiteral("accessibility"));
}

} // namespace corvane
