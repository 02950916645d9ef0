#pragma once

#include "chat/screen/ChatScreenTips.h"
// The controls that carry a tour anchor often carry a tip too.
#include "ui/engagement/TipAttachment.h"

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

} // namespace corvane::ui
