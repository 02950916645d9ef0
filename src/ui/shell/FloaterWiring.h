#pragma once

#include "inplace/FloaterMenu.h"

namespace corvane {
class OverlayHost;
}

namespace corvane::ui {

/// The floater's lists, read from the program's menus and state each time a menu is built: the
/// rewrite tones, snippets, reply snippets, brains and whether an update is waiting.
class ShellFloaterLists final : public inplace::FloaterMenuSource
{
public:
    explicit ShellFloaterLists(OverlayHost& delegate)
        : m_delegate(delegate)
    { }
    inplace::FloaterMenuLists floaterMenuLists() const override;

private:
    OverlayHost& m_delegate;
};

/// Carries out a command of the floater's action menu on the selection it was shown for (the
/// front application's selection when that was not readable). The update check is the caller's.
/// Returns false for a command it does not handle.
bool runFloaterCommand(
    OverlayHost& delegate, const inplace::FloaterCommand& command, const QString& appId, const QString& selectedText);

} // namespace corvane::ui
