#pragma once

#include "ai/engine/WritingPrompts.h"

#include <QList>
#include <QString>

namespace corvane {

/// The built-in writing actions, in menu order; built once, never changed.
const QList<WritingAction>& menus();
/// The first row titled exactly `title`; the "Rewrite" row when none is.
const WritingAction& findAlgo(const QString& title);
/// The rows listed under `title`, in table order; the empty title gives the top-level rows.
QList<WritingAction> findChildrens(const QString& title);

} // namespace corvane
