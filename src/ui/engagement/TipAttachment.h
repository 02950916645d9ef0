#pragma once

#include "chat/screen/ChatScreenTips.h"

#include <QList>

#include <optional>

class QWidget;

namespace corvane::ui {

/// Attaches an in-app tip to the control, with the edge its arrow points from. The tip's own text
/// and when it shows belong to the tips service that presents it.
void attachTip(QWidget* control, chat::InAppTip tip);
/// The tip attached to the control, if any.
std::optional<chat::InAppTip> attachedTip(const QWidget* control);
/// Keeps the card of the control's tip away while `held`: for a control that stays on screen while
/// the page its tip speaks of is gone. The tip keeps its place in its chain and its card comes back
/// once the hold is let go. Held on a window, it keeps away the cards of every control in it (a
/// guide of its own shows there).
void holdTip(QWidget* control, bool held);
bool isTipHeld(const QWidget* control);
/// Lets the tip's card have the top of `page` (a widget with a layout): while the card shows in
/// the page's window, the page's content starts below the card instead of under it. For a card
/// whose control stands beside the page's first lines, where every side of the control is taken.
void makeRoomForTip(QWidget* page, chat::InAppTip tip);
/// The pages that make room for the tip's card in `window`.
QList<QWidget*> pagesMakingRoomFor(chat::InAppTip tip, const QWidget* window);

} // namespace corvane::ui
