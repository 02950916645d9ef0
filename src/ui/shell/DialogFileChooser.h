#pragma once

#include "platform/FileChooser.h"

namespace corvane::ui {

/// The desktop's own file dialog (the portal's where the desktop provides one), shown window-modal
/// over the active window without blocking the event loop.
class DialogFileChooser : public FileChooser
{
    Q_OBJECT
public:
    using FileChooser::FileChooser;

    QCoro::Task<QStringList> choose(FileChoiceRequest request) override;
};

} // namespace corvane::ui
