#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvane {
class OverlayHost;
class ProgramSmartReplyServices;
} // namespace corvane

namespace corvane::ui {

/// The smart reply window's content in the running program: a `SmartReplyWindow` over its own
/// `SmartReplyViewModel` for `message`, with the user's tones and brains, the settings, the
/// clipboard, and the window in front when it opened as the one the reply is pasted back into.
/// The content closes its own window (close button, a reply on its way back); a word for the user
/// once the window is gone comes as a notification. None when the program has no settings or
/// clipboard.
///
/// Inside the palette, `close` closes the palette instead and `thread` is the mail thread the
/// palette read (empty where none can be read).
QWidget* makeSmartReplyContent(OverlayHost& delegate, ProgramSmartReplyServices& services, const QString& kind,
    const QString& message, const QString& thread = QString(), std::function<void()> close = {});

} // namespace corvane::ui
