#pragma once

#include "chat/screen/ChatScreenTips.h"

#include <QHash>
#include <QRect>

#include <optional>

class QWidget;

namespace corvane::ui {

/// Marks the control as the tour's anchor `anchor`; its look and layout stay as they are.
void spotlightAnchor(QWidget* control, chat::BrainSpotlightAnchorID anchor);

/// The anchors shown under `root`, each with its control's bounds in `root`'s coordinates. Hidden
/// controls publish nothing; where two shown controls carry one anchor, the later in the widget
/// tree wins.
QHash<chat::BrainSpotlightAnchorID, QRect> collectSpotlightAnchors(const QWidget* root);

/// Attaches an in-app tip to the control, with the edge its arrow points from. The tip's own text
/// and when it shows belong to the tips service that presents it.
void attachTip(QWidget* control, chat::InAppTip tip);
/// The tip attached to the control, if any.
std::optional<chat::InAppTip> attachedTip(const QWidget* control);

} // namespace corvane::ui
