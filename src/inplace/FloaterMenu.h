#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::inplace {

/// What an entry of the floater's menus does, for the shell to carry out.
struct FloaterCommand
{
    enum class Kind
    {
        /// A built-in writing action; `value` is the engine's title ("Continue writing" for "Continue").
        WritingAction,
        /// A rewrite in the style of the user's tone titled `value`.
        ToneRewrite,
        /// The user's snippet titled `value`.
        Snippet,
        /// The selection added to the brain named `value`.
        AddToBrain,
        /// The check for a newer version.
        Update,
        /// The floater switched off for the application `value` for `seconds`.
        SwitchOff,
        /// The preferences opened on the pane named `value`.
        Settings,
    };
    Kind kind = Kind::WritingAction;
    QString value;
    double seconds = 0;
    bool operator==(const FloaterCommand&) const = default;
};

/// One entry of a floater menu: a command, a submenu, or a separator. Widget-free, so the menus
/// are built and checked without a screen; the views turn them into menus.
struct FloaterMenuEntry
{
    QString title;
    /// The symbol of the icon table ("" for none).
    QString symbol;
    std::optional<FloaterCommand> command;
    QList<FloaterMenuEntry> children;
    bool separator = false;
    bool enabled = true;
    /// Why a disabled entry cannot run, shown as its tip.
    QString note;
    /// Drawn in the accent colour ("Update available").
    bool accent = false;

    static FloaterMenuEntry makeSeparator();
    bool isSubmenu() const { return !command && !separator; }
    bool operator==(const FloaterMenuEntry&) const = default;
};

/// The user's lists the action menu offers, read when the menu is built.
struct FloaterMenuLists
{
    /// Titles of the tones marked for rewriting.
    QStringList rewriteTones;
    QStringList snippets;
    QStringList replySnippets;
    /// Every brain name, automatic ones ("xauto…") included: the menu leaves those out.
    QStringList brains;
    bool updateAvailable = false;
};

/// Where the selection is.
struct FloaterContext
{
    /// The focused element accepts text.
    bool editable = false;
    /// The front application's identifier and, for a browser, its address (often unknown).
    QString appId;
    QString url;
};

/// Gives the lists when a menu is built; the program's menus implement it. GUI thread.
class FloaterMenuSource
{
public:
    virtual ~FloaterMenuSource();
    virtual FloaterMenuLists floaterMenuLists() const = 0;
};

/// The action menu: "Inline Reply" (editable field of a mail client; shown unavailable, since no
/// mail thread can be read here), "Rewrite" (five built-ins, then the user's tones after a
/// separator), "Continue", "Fix grammar", "Smart write", "Snippets", "Add to Brain" (without the
/// automatic brains), "Content" (four), and "Update available" when there is one.
QList<FloaterMenuEntry> floaterActionMenu(const FloaterContext& context, const FloaterMenuLists& lists);

/// The three switch-offs titled `titlePrefix` + " for 30 mins", " for 24 hours" and "" (30 days),
/// each storing its flag under `key`, then a separator.
QList<FloaterMenuEntry> switchOffEntries(const QString& titlePrefix, const QString& key);

/// The icon's right-click menu: the three switch-offs for `appName` (30 minutes, 24 hours, 30
/// days) and a separator when there is a name, then "Settings " (the Snippets pane).
QList<FloaterMenuEntry> floaterSwitchOffMenu(const QString& appName);

/// The diff badge's right-click menu: "Settings " alone (the iOS pane).
QList<FloaterMenuEntry> diffBadgeMenu();

/// A mail client, or a browser on one of the two web-mail hosts.
bool inSupportedApps(const QString& appId, const QString& url);

/// The inline reply's prompt: the hint (the selection) when there is one, then the conversation.
QString inlineReplyPrompt(const QString& selection, const QString& conversation);

/// The settings key of the help bubble shown once beside the first icon.
inline const QString helpShownKey = QStringLiteral("floaterHelpTooltipShown");
inline const QString helpText = QStringLiteral("Customized this by right-clicking on it");

} // namespace corvane::inplace
