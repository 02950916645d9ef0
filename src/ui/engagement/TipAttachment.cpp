#include "ui/engagement/TipAttachment.h"

#include <QVariant>
#include <QWidget>

namespace corvane::ui {

namespace tip_attachment_detail {
const char* const tipProperty = "inAppTip";
const char* const tipArrowProperty = "inAppTipArrowEdge";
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

} // namespace corvane::ui
