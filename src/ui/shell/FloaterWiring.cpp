/*
 * Connects the floater to the program: one part fills the menu's lists, the other carries out the
 * command picked from it. Both work through the OverlayHost they are handed and keep nothing of
 * their own. The dynamic menus are optional to both: without them the tone and snippet lists keep
 * their defaults, and a tone or snippet command does nothing.
 */
#include "ui/shell/FloaterWiring.h"

#include "desktop/FrontApplicationTracker.h"
#include "foundation/DebugLog.h"
#include "host/OverlayHost.h"
#include "process/AppState.h"
#include "process/DynamicMenus.h"

namespace corvane::ui {

inplace::FloaterMenuLists ShellFloaterLists::floaterMenuLists() const
{
    inplace::FloaterMenuLists lists;
    if (DynamicMenus* menus = m_delegate.dynamicMenus()) {
        lists.rewriteTones = menus->rewriteToneTitles();
        lists.snippets = menus->getSnipps();
        lists.replySnippets = menus->getReplySnipps();
    }
    lists.brains = m_delegate.state().brainsState();
    lists.updateAvailable = m_delegate.state().updateAvailableFlag;
    return lists;
}

bool runFloaterCommand(
    OverlayHost& delegate, const inplace::FloaterCommand& command, const QString& appId, const QString& selectedText)
{
    using Kind = inplace::FloaterCommand::Kind;
    DynamicMenus* menus = delegate.dynamicMenus();
    switch (command.kind) {
    case Kind::WritingAction:
        // A document editor shows no selection: the action then takes it from the desktop.
        delegate.runWritingAction(
            command.value, selectedText.isEmpty() ? std::nullopt : std::optional<QString>(selectedText));
        return true;
    case Kind::ToneRewrite:
        // Missing menus still count as handled: true means the command belongs here, not that it
        // had an effect.
        if (menus) {
            menus->toneRewriteClicked(command.value);
        }
        return true;
    case Kind::Snippet:
        if (menus) {
            menus->snippetProcessLocal(command.value);
        }
        return true;
    case Kind::AddToBrain: {
        if (selectedText.isEmpty()) {
            print(QStringLiteral("Add to brain: no readable selection"));
            return true;
        }
        // The title is looked up when the command runs; it stays empty when there is no tracker or
        // no current application.
        FrontApplicationTracker* front = delegate.frontApplications();
        const QString title = front && front->current() ? front->current()->windowTitle : QString();
        delegate.addTextToBrain(command.value, selectedText, appId, QString(), title);
        return true;
    }
    // These go back to the caller, which has to act on the false.
    case Kind::Update:
    case Kind::SwitchOff:
    case Kind::Settings:
        return false;
    }
    return false;
}

} // namespace corvane::ui
