#pragma once

#include "brain/filelist/BrainFileListController.h"

class QMenu;
class QWidget;

namespace corvane::ui {

/// The menu of a file row or tile: the list's items in their order, disabled ones greyed; it
/// deletes itself once closed.
QMenu* buildFileMenu(const QList<filelist::FileMenuItem>& items, QWidget* parent);

} // namespace corvane::ui
