#pragma once

#include "chat/render/ReplyFooterRules.h"
#include "ui/chat/render/RenderCommon.h"

#include <QScrollArea>

#include <functional>

namespace corvane::ui {

/// The retrieved sources of a reply as a strip of cards (at most ten tiles; an overflow tile
/// counts the rest). A tap reports the passage's position in the turn's contexts, on a later turn
/// of the event loop.
class ContextCardsView : public QScrollArea
{
    Q_OBJECT
public:
    ContextCardsView(QList<chat::ContextCardData> cards, int fontSize, std::function<void(int)> onCardTap,
        QWidget* parent = nullptr);

    /// The tiles in order: cards, then the overflow tile when there is one.
    QList<ClickableFrame*> tiles() const;
};

} // namespace corvane::ui
