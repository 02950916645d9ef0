/*
 * Lets a tour find the controls it points at: spotlightAnchor() stores the anchor's raw value as a
 * dynamic property of the control, and collectSpotlightAnchors() walks the widget tree to read it
 * back, so no list of controls has to be kept.
 */
#include "ui/chat/screen/SpotlightAnchor.h"

#include <QWidget>

namespace corvane::ui {

namespace spotlight_detail {
const char* const anchorProperty = "spotlightAnchor";

void collectFrom(const QWidget* root, const QWidget* widget, QHash<chat::BrainSpotlightAnchorID, QRect>& anchors)
{
    for (const QObject* child : widget->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        // isHidden() is true only for a control hidden itself, so anchors are found even before
        // the window is shown. Skipping the control also skips everything below it.
        if (!control || control->isHidden()) {
            continue;
        }
        const QVariant raw = control->property(anchorProperty);
        if (raw.isValid()) {
            if (const std::optional<chat::BrainSpotlightAnchorID> anchor
                = chat::spotlightAnchor::fromRaw(raw.toString())) {
                anchors.insert(*anchor, QRect(control->mapTo(root, QPoint(0, 0)), control->size()));
            }
        }
        collectFrom(root, control, anchors);
    }
}
} // namespace spotlight_detail

void spotlightAnchor(QWidget* control, chat::BrainSpotlightAnchorID anchor)
{
    control->setProperty(spotlight_detail::anchorProperty, chat::spotlightAnchor::rawValue(anchor));
}

QHash<chat::BrainSpotlightAnchorID, QRect> collectSpotlightAnchors(const QWidget* root)
{
    QHash<chat::BrainSpotlightAnchorID, QRect> anchors;
    if (root) {
        spotlight_detail::collectFrom(root, root, anchors);
    }
    return anchors;
}

} // namespace corvane::ui
