#include "ui/engagement/TipAttachment.h"

#include <QVariant>
#include <QWidget>

namespace corvane::ui {

namespace tip_attachment_detail {
const char* const tipProperty = "inAppTip";
const char* const tipArrowProperty = "inAppTipArrowEdge";
const char* const tipHeldProperty = "inAppTipHeld";
} // namespace tip_attachment_detail

void attachTip(QWidget* control, chat::InAppTip tip)
{
    control->setProperty(tip_attachment_detail::tipProperty, chat::inAppTip::name(tip));
    control->setProperty(tip_attachment_detail::tipArrowProperty, int(chat::inAppTip::arrowEdge(tip)));
}

std::optional<chat::InAppTip> attachedTip(const QWidget* control)
{
    return chat::inAppTip::fromName(control->property(tip_attachment_detail::tipProperty).toString());
}

void holdTip(QWidget* control, bool held)
{
    // Only a change is written: the control's anchor looks again at every write.
    if (isTipHeld(control) != held) {
        control->setProperty(tip_attachment_detail::tipHeldProperty, held);
    }
}

bool isTipHeld(const QWidget* control)
{
    return control->property(tip_attachment_detail::tipHeldProperty).toBool();
}

} // namespace corvane::ui
