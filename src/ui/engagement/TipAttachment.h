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
/// Which end of a page gives a tip's card its room.
enum class TipRoom
{
    /// The page's content starts below the card: for a control beside the page's first lines.
    top,
    /// The page's content ends above the card standing over its control: for a control just under
    /// the page, whose own side is taken. The page gives no room while the card stands clear on
    /// its own side.
    foot,
};
/// Lets the tip's card have the top (or the foot) of `page` (a widget with a layout): while the
/// card shows in the page's window, the page's content starts below the card (or ends above it)
/// instead of lying under it. For a card whose control has every side taken.
void makeRoomForTip(QWidget* page, chat::InAppTip tip, TipRoom room = TipRoom::top);
/// The end of `page` that makes room, as `makeRoomForTip` was told.
TipRoom tipRoomOf(const QWidget* page);
/// The pages that make room for the tip's card in `window`.
QList<QWidget*> pagesMakingRoomFor(chat::InAppTip tip, const QWidget* window);

} // namespace corvane::ui
