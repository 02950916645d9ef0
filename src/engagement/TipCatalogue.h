#pragma once

#include "chat/screen/ChatScreenTips.h"

#include <QList>
#include <QString>

namespace corvane::engagement {

/// One in-app tip: its text keys, its button and the tips its button makes eligible.
struct TipSpec
{
    chat::InAppTip id;
    QString titleKey;
    QString messageKey;
    /// "Next", or "Done" at the end of the guided sequence.
    QString actionTitle;
    /// Made eligible, in order, when the button is pressed. `NewChatTip` lists both of its
    /// possible successors; the engine picks one (see `TipEngine::successorsOf`).
    QList<chat::InAppTip> successors;
};

/// The 45 tips, in the order of `InAppTip`.
const QList<TipSpec>& tipCatalogue();
const TipSpec& tipSpec(chat::InAppTip tip);

/// The program's text for a tip's title or message key; the key itself when it has none.
QString tipText(const QString& key);

} // namespace corvane::engagement
