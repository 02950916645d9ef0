/*
 * Builds the status area's menu, keeps its variable sub-menus current and draws the pulsing icon.
 * `buildStatusMenu` makes the item on first use, lays down the fixed entries and then fills the
 * snippet, preset and rewrite sub-menus, which it finds again by title. Chosen entries leave as
 * `menuAction` signals carrying an action name, so nothing is carried out here. Changes sent
 * through `safeMenuUpdate` wait in `m_pending` while the menu is open and run once it has closed.
 * The icon is redrawn from two stored values, its opacity and the darkness of the status area.
 */
#include "ui/shell/StatusBarController.h"
#include "ui/shell/UpdateMenuEntry.h"

#include "ai/engine/WritingActions.h"
#include "desktop/ShortcutNames.h"
#include "foundation/DebugLog.h"
#include "process/AppState.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QKeySequence>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QVariantAnimation>

namespace corvane::ui {

namespace {
constexpr Qt::KeyboardModifiers controlCommand = Qt::ControlModifier | Qt::MetaModifier;

// The menus' icon names and the symbols drawn for them; names without a bundled symbol draw nothing.
const QHash<QString, QString>& iconSymbols()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("Rewrite"), QStringLiteral("pencil") },
        { QStringLiteral("Continue"), QStringLiteral("ellipsis") },
        { QStringLiteral("Fix"), QStringLiteral("sparkles") },
        { QStringLiteral("Preset"), QStringLiteral("text.book.closed") },
        { QStringLiteral("Smart"), QStringLiteral("sparkles") },
        { QStringLiteral("Content"), QStringLiteral("bubble.left") },
        { QStringLiteral("Translate"), QStringLiteral("globe") },
        { QStringLiteral("Utils"), QStringLiteral("folder") },
        { QStringLiteral("Preference"), QStringLiteral("gearshape") },
        { QStringLiteral("Workflow"), QStringLiteral("arrow.right") },
        { QStringLiteral("superCommand"), QStringLiteral("keyboard") },
        { QStringLiteral("Quit"), QStringLiteral("xmark") },
        { QStringLiteral("KB"), QStringLiteral("book") },
        { QStringLiteral("Snippet"), QStringLiteral("bubble.left") },
        { QStringLiteral("Reply"), QStringLiteral("arrow.left") },
        { QStringLiteral("Brain"), QStringLiteral("brain") },
        { QStringLiteral("Chat"), QStringLiteral("bubble.left") },
        { QStringLiteral("Home"), QStringLiteral("star.fill") },
        { QStringLiteral("Form"), QStringLiteral("square") },
    };
    return table;
}

QKeySequence keys(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeySequence(QKeyCombination(modifiers, key));
}

// The menu shows the user's own combination for a named shortcut, its default when none is
// recorded, and nothing when the user cleared it.
QKeySequence shortcutKeys(const ShortcutName& shortcut, const KeyValueStore& settings)
{
    // The stored modifiers go through `toMenuItemModifiers` before they are shown, while the key
    // itself is taken as recorded. An empty sequence leaves the entry without a shortcut text.
    const std::optional<QKeyCombination> combination = shortcut.current(settings);
    if (!combination) {
        return {};
    }
    return QKeySequence(QKeyCombination(toMenuItemModifiers(*combination), combination->key()));
}

QIcon statusItemImage(bool statusAreaDark)
{
    // A 24-pixel mark drawn from the bundled symbol, in the text colour of the status area's look:
    // the desktop draws that panel, so the app's own light or dark choice does not reach it.
    QPixmap image(24, 24);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(
        0, 0, symbolPixmap(QStringLiteral("sparkles"), corvanePalette(statusAreaDark).color(QPalette::WindowText), 24));
    return QIcon(image);
}
} // namespace

// No menu or tray icon exists after construction. `statusBarMenu()` and `rightClickMenu()`
// dereference pointers that `createStatusItem` fills, so `buildStatusMenu` has to run before
// either is called.
StatusBarController::StatusBarController(std::shared_ptr<UserDefaults> defaults, AppState& state, QObject* parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
    , m_state(state)
{ }

StatusBarController::~StatusBarController() = default;

// The highlight colour is read at the moment of the call, so after a palette change an entry gets
// the new colour when it is next built.
QIcon StatusBarController::getIcon(const QString& name)
{
    const QString symbol = iconSymbols().value(name);
    if (symbol.isEmpty()) {
        return {};
    }
    return symbolIcon(symbol, QApplication::palette().color(QPalette::Highlight), 14);
}

// Runs once, from the first `buildStatusMenu`. The flag is set and the menus are made before the
// status area is looked for, so a desktop without one still gets a menu and `trayUnavailable` is
// sent a single time. It must come before the common section, which places Quit according to
// whether `m_tray` exists.
void StatusBarController::createStatusItem()
{
    m_itemCreated = true;
    m_menu = std::make_unique<QMenu>(QStringLiteral("Status Bar Menu"));
    m_rightClickMenu = std::make_unique<QMenu>(QStringLiteral("Status Bar Right Click Menu"));
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] { m_tracking = true; });
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] {
        m_tracking = false;
        // Queued: the menu is still closing while its hide signal runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The menu may have been opened again before this queued call ran. The updates
                // then stay in the list and the next hide takes care of them.
                if (m_tracking) {
                    return;
                }
                // The list is emptied before anything runs, so an update that queues another one
                // appends to a fresh list and not to the one being walked.
                const QList<std::function<void()>> pending = std::exchange(m_pending, {});
                for (const auto& update : pending) {
                    update();
                }
            },
            Qt::QueuedConnection);
    });
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        print(QStringLiteral("The desktop has no status area; the status item is not shown"));
        Q_EMIT trayUnavailable();
        return;
    }
    m_tray = std::make_unique<QSystemTrayIcon>(statusItemImage(m_statusAreaDark));
    m_tray->setToolTip(QStringLiteral("Corvane"));
    // The tray icon does not take ownership of the menu. `m_tray` is declared after `m_menu`, so
    // it is destroyed first and does not outlive the menu it points to.
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A plain click opens the same menu at the pointer; the context click is already handled
        // by the tray icon through `setContextMenu`.
        if (reason == QSystemTrayIcon::Trigger) {
            m_menu->popup(QCursor::pos());
        }
    });
    m_tray->show();
}

// Appends to whatever the menu holds and clears nothing, so a second direct call would list the
// entries twice; `rebuildStatusBarMenu` is the way to build again. The classic section has to come
// first, because the three sub-menu builders look for the entries it makes. In the modern menu
// they find none and return.
void StatusBarController::buildStatusMenu()
{
    if (!m_itemCreated) {
        createStatusItem();
    }
    if (!m_defaults->boolValue(QStringLiteral("Modern"))) {
        buildClassicSection();
        m_menu->addSeparator();
    }
    buildCommonSection();
    buildCustomPresetsMenu();
    buildCustomSnippetsMenu();
    rebuildRewrite();
    if (m_updateAvailable) {
        appendUpdateEntry();
    }
}

// The flag is set before the entry is added so that later rebuilds put it back. The menu must have
// been built by then, since the entry goes straight into it.
void StatusBarController::addUpdateAvailableEntry()
{
    m_updateAvailable = true;
    safeMenuUpdate([this] { appendUpdateEntry(); });
}

void StatusBarController::appendUpdateEntry()
{
    ui::addUpdateAvailableEntry(*m_menu, [this] { Q_EMIT menuAction(QStringLiteral("update"), updateAvailableTitle); });
    // Without a status area Quit has to stay last, so it is taken out and added again behind the
    // new entry: "Need help?", "Quit" becomes "Need help?", "Update available", "Quit".
    // `removeAction` only detaches the entry and does not delete it, so it can go back in with its
    // connection intact.
    if (!m_tray) {
        for (QAction* quit : m_menu->actions()) {
            if (quit->objectName() == QLatin1String("quit")) {
                m_menu->removeAction(quit);
                m_menu->addAction(quit);
                break;
            }
        }
    }
}

void StatusBarController::rebuildStatusBarMenu()
{
    if (!m_itemCreated) {
        buildStatusMenu();
        return;
    }
    // Sub-menus belong to the menu widget, not to its entries: they go with the entries.
    for (QMenu* sub : m_menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children were collected. A nested sub-menu, such as Custom inside Presets,
        // is deleted with its parent, and a list that held both would lead to a second delete.
        delete sub;
    }
    m_menu->clear();
    buildStatusMenu();
}

// An empty `action` gives an entry that sends nothing, as for one that only opens a sub-menu.
// Otherwise the name serves twice: as the object name, by which Quit is found again, and as the
// signal's first argument. The title is captured here, so the signal carries the one given at
// creation.
QAction* StatusBarController::addAction(QMenu& menu, const QString& title, const QString& action, const QString& icon)
{
    QAction* item = menu.addAction(title);
    if (!icon.isEmpty()) {
        item->setIcon(getIcon(icon));
    }
    if (!action.isEmpty()) {
        item->setObjectName(action);
        connect(item, &QAction::triggered, this, [this, action, title] { Q_EMIT menuAction(action, title); });
    }
    return item;
}

// Searches the top level only and returns the first exact match, or null. The titles therefore act
// as keys: renaming "Content", "Snippets" or "Rewrite" in the writing actions would leave their
// sub-menus unfilled. "Presets" cannot be found this way, as it sits inside Content.
QAction* StatusBarController::findItem(const QString& title) const
{
    for (QAction* item : m_menu->actions()) {
        if (item->text() == title) {
            return item;
        }
    }
    return nullptr;
}

void StatusBarController::buildCommonSection()
{
    QAction* palette = addAction(
        *m_menu, QStringLiteral("Zudav Adiduda"), QStringLiteral("superCommandCall"), QStringLiteral("superCommand"));
    palette->setShortcut(shortcutKeys(shortcuts::superCmdShortcut, *m_defaults));
    // The quick action bar: the user's snippets and saved instructions, run on the selection.
    addAction(*m_menu, QStringLiteral("Quick Actions"), QStringLiteral("quickActions"), QStringLiteral("superCommand"));
    addAction(*m_menu, QStringLiteral("Find a Snippet"), QStringLiteral("findSnippet"), QStringLiteral("Snippet"));
    addAction(*m_menu, QStringLiteral("Home"), QStringLiteral("openHome"), QStringLiteral("Home"));
    QAction* chat
        = addAction(*m_menu, QStringLiteral("Vadid Aduz"), QStringLiteral("zazedEdod"), QStringLiteral("Chat"));
    chat->setShortcut(shortcutKeys(shortcuts::zazedEdodShortcut, *m_defaults));
    // The workflow entry belongs to the classic generation only, by the same setting that decides
    // on the classic section.
    if (!m_defaults->boolValue(QStringLiteral("Modern"))) {
        addAction(*m_menu, QStringLiteral("Workflow"), QStringLiteral("openWorkflow"), QStringLiteral("Workflow"));
    }
    QAction* preferences
        = addAction(*m_menu, QStringLiteral("Preferences"), QStringLiteral("preference"), QStringLiteral("Preference"));
    preferences->setShortcut(keys(Qt::ControlModifier, Qt::Key_Comma));
    // The classic settings (keys, accuracy, hot keys, tones, support, privacy) in one window.
    addAction(
        *m_menu, QStringLiteral("Classic Settings"), QStringLiteral("classicSettings"), QStringLiteral("Preference"));
    // The session's chat under the classic title bar, with its system-message popup.
    addAction(*m_menu, QStringLiteral("Classic Chat"), QStringLiteral("classicChat"), QStringLiteral("Chat"));
    addAction(*m_menu, QStringLiteral("What's New"), QStringLiteral("showWhatsNew"), QStringLiteral("KB"));
    // The classic preferences window: its tab bar over the classic general, hot-key, privacy, about and
    // mobile panes, and the current provider, tone and snippet panes.
    addAction(
        *m_menu, QStringLiteral("Older Preferences"), QStringLiteral("olderPreferences"), QStringLiteral("Preference"));
    // Without a status area the menu is the main window's own, where Quit closes the list as in
    // every other window's menu.
    if (m_tray) {
        addAction(*m_menu, QStringLiteral("Quit"), QStringLiteral("quit"), QStringLiteral("Quit"));
        addAction(*m_menu, QStringLiteral("Need help?"), QStringLiteral("knowledgeBase"), QStringLiteral("KB"));
    } else {
        addAction(*m_menu, QStringLiteral("Need help?"), QStringLiteral("knowledgeBase"), QStringLiteral("KB"));
        addAction(*m_menu, QStringLiteral("Quit"), QStringLiteral("quit"), QStringLiteral("Quit"));
    }
    // The loop covers the whole top level, so the classic entries added earlier get the same
    // context. Entries inside sub-menus are not reached.
    for (QAction* item : m_menu->actions()) {
        // The menu lives in another application's panel: its keys are the global shortcuts'.
        item->setShortcutContext(Qt::WidgetShortcut);
    }
}

// Walks the flat list from `menus()` and turns it into a tree. Top-level entries are added in list
// order, and each one's children are fetched by its title. The tables below add icons, shortcuts
// and action names to titles; an entry missing from them still appears, with the plain "expand"
// action.
void StatusBarController::buildClassicSection()
{
    struct Decoration
    {
        const char* icon;
        QKeySequence keys;
    };
    const QHash<QString, Decoration> topLevel {
        { QStringLiteral("Rewrite"), { "Rewrite", {} } },
        { QStringLiteral("Continue writing"), { "Continue", keys(controlCommand, Qt::Key_C) } },
        { QStringLiteral("Fix grammar"), { "Fix", keys(controlCommand, Qt::Key_G) } },
        { QStringLiteral("Smart write"), { "Smart", keys(controlCommand, Qt::Key_S) } },
        { QStringLiteral("Content"), { "Content", {} } },
        { QStringLiteral("Utils"), { "Utils", {} } },
        { QStringLiteral("Translate"), { "Translate", {} } },
    };
    const QHash<QString, std::pair<QString, QKeySequence>> childDecoration {
        { QStringLiteral("Read a book"), { QStringLiteral("openBookTemplate"), {} } },
        { QStringLiteral("Record Notes"), { QStringLiteral("openTranscribeWindow"), keys(controlCommand, Qt::Key_A) } },
        { QStringLiteral("Write an email"), { QStringLiteral("emailTemplate"), keys(controlCommand, Qt::Key_E) } },
        { QStringLiteral("Write a blog"),
            { QStringLiteral("blogTemplate"), keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B) } },
        { QStringLiteral("Smart reply"), { QStringLiteral("expand"), keys(controlCommand, Qt::Key_R) } },
        { QStringLiteral("Write a headline"), { QStringLiteral("copyTemplate"), {} } },
    };
    const QStringList formWindows { QStringLiteral("Read a book"), QStringLiteral("Write an email"),
        QStringLiteral("Write a blog"), QStringLiteral("Write a headline"), QStringLiteral("Create a presentation") };

    for (const WritingAction& entry : menus()) {
        if (entry.title == QLatin1String("Snippets")) {
            // The sub-menu is an empty placeholder. `buildCustomSnippetsMenu` replaces it with the
            // user's titles later in the same build.
            QAction* item = addAction(*m_menu, entry.title, {}, QStringLiteral("Snippet"));
            auto* sub = new QMenu(entry.title, m_menu.get());
            item->setMenu(sub);
            continue;
        }
        if (entry.title == QLatin1String("Presets")) {
            auto* sub = new QMenu(entry.title, m_menu.get());
            addAction(*sub, QStringLiteral("Add or Manage"), QStringLiteral("managePresets"));
            // Custom must stay the second entry, because `buildCustomPresetsMenu` picks it by
            // position. Its empty sub-menu is replaced there, while the presets from `m_state`
            // below the separator are left alone.
            QAction* custom = addAction(*sub, QStringLiteral("Custom"), QStringLiteral("managePresets"));
            custom->setMenu(new QMenu(QStringLiteral("Custom"), sub));
            sub->addSeparator();
            for (const Preset& preset : m_state.presets) {
                addAction(*sub, preset.title, QStringLiteral("applyPresetItem"));
            }
            // Presets hang under Content and not at the top level. Content is found only if it has
            // been added already, so `menus()` has to list it before Presets.
            QAction* content = findItem(QStringLiteral("Content"));
            if (content && content->menu()) {
                print(QStringLiteral("Adding presets menu"));
                QMenu* contentMenu = content->menu();
                QAction* presets = new QAction(getIcon(QStringLiteral("Preset")), entry.title, contentMenu);
                presets->setMenu(sub);
                const QList<QAction*> items = contentMenu->actions();
                safeMenuUpdate([contentMenu, presets, items] {
                    // The entry goes in front of the last one Content had when the list was taken,
                    // which keeps a closing "Learn more" at the end. With an empty list the null
                    // position makes `insertAction` append.
                    contentMenu->insertAction(items.isEmpty() ? nullptr : items.back(), presets);
                });
            }
            learnMore(*sub, QStringLiteral("learnMorePresets"));
            continue;
        }
        // An entry with a parent is skipped here because it is added below, when its parent's turn
        // comes.
        if (!entry.parent.isEmpty()) {
            continue;
        }
        const Decoration decoration = topLevel.value(entry.title, { "", {} });
        QAction* item = addAction(*m_menu, entry.title, QStringLiteral("expand"), QString::fromLatin1(decoration.icon));
        item->setToolTip(entry.tip);
        item->setShortcut(decoration.keys);
        const QList<WritingAction> children = findChildrens(entry.title);
        // An entry without children stays a direct command and sends "expand". Rewrite also stops
        // here although it has children, since `rebuildRewrite` makes its sub-menu together with
        // the user's tones.
        if (children.isEmpty() || entry.title == QLatin1String("Rewrite")) {
            continue;
        }
        // The entry was wired as a command when it was added. Now that it opens a sub-menu, its
        // connection to this object and its action name are removed, so it no longer sends
        // "expand".
        item->disconnect(this);
        item->setObjectName(QString());
        auto* sub = new QMenu(entry.title, m_menu.get());
        for (const WritingAction& child : children) {
            // For example, "Write an email" gets "emailTemplate" with Ctrl+Meta+E, while a child
            // missing from the table gets "expand" and no shortcut.
            const auto [action, childKeys]
                = childDecoration.value(child.title, std::pair<QString, QKeySequence>(QStringLiteral("expand"), {}));
            QAction* childItem = addAction(*sub, child.title, action,
                child.title == QLatin1String("Record Notes") ? QStringLiteral("Mic")
                    : formWindows.contains(child.title)      ? QStringLiteral("Form")
                                                             : QString());
            childItem->setShortcut(childKeys);
            // Separators and help links are tied to the titles they follow, so moving one of these
            // actions in the list moves its separator too.
            if (child.title == QLatin1String("Unix command") || child.title == QLatin1String("Write code")) {
                sub->addSeparator();
            } else if (child.title == QLatin1String("Create a presentation")) {
                sub->addSeparator();
                learnMore(*sub, QStringLiteral("learnMoreUtils"));
            } else if (child.title == QLatin1String("Write a headline")) {
                sub->addSeparator();
                learnMore(*sub, QStringLiteral("learnMoreContent"));
            }
        }
        item->setMenu(sub);
    }
}

// The three setters work alike: the titles are stored first and the sub-menu is rebuilt after.
// Before the menu exists the rebuild returns at once, and the stored titles are used when the menu
// is first built.
void StatusBarController::setSnippetTitles(QStringList titles)
{
    m_snippets = std::move(titles);
    buildCustomSnippetsMenu();
}

void StatusBarController::setPresetTitles(QStringList titles)
{
    m_presets = std::move(titles);
    buildCustomPresetsMenu();
}

void StatusBarController::setRewriteTones(QStringList titles)
{
    m_rewriteTones = std::move(titles);
    rebuildRewrite();
}

void StatusBarController::buildCustomSnippetsMenu()
{
    if (!m_menu) {
        return;
    }
    QAction* item = findItem(QStringLiteral("Snippets"));
    if (!item) {
        return;
    }
    // The titles are copied for this update. If two calls arrive while the menu is open, both run
    // in order after it closes, and the later titles remain.
    const QStringList titles = m_snippets;
    // A rebuild may delete the entry while this update waits. The `QPointer` then turns null and
    // the update does nothing.
    safeMenuUpdate([this, item = QPointer<QAction>(item), titles] {
        if (!item) {
            return;
        }
        // The menu widget is the parent, which is how `rebuildStatusBarMenu` finds this sub-menu
        // and deletes it.
        auto* sub = new QMenu(QStringLiteral("Snippets"), m_menu.get());
        addAction(*sub, QStringLiteral("Add or Manage"), QStringLiteral("manageSnippets"));
        if (!titles.isEmpty()) {
            sub->addSeparator();
            for (const QString& title : titles) {
                addAction(*sub, title, QStringLiteral("snippetProcessLocal"));
            }
        }
        // The replaced sub-menu belongs to the menu widget and not to the entry, so without this
        // delete each change of titles would leave one behind until the next rebuild.
        delete item->menu();
        item->setMenu(sub);
    });
}

void StatusBarController::buildCustomPresetsMenu()
{
    if (!m_menu) {
        return;
    }
    print(QStringLiteral("Rebuilding menu"));
    QAction* content = findItem(QStringLiteral("Content"));
    QMenu* presets = nullptr;
    if (content && content->menu()) {
        for (QAction* item : content->menu()->actions()) {
            if (item->text() == QLatin1String("Presets")) {
                presets = item->menu();
            }
        }
    }
    // Reaching Custom takes the path Content, Presets, second entry. A modern menu has no Content,
    // so the method ends here; the size check protects the fixed index below.
    if (!presets || presets->actions().size() < 2) {
        return;
    }
    QAction* custom = presets->actions().at(1);
    auto* sub = new QMenu(QStringLiteral("Custom"), presets);
    for (const QString& title : m_presets) {
        addAction(*sub, title, QStringLiteral("applyPresetItem"));
    }
    delete custom->menu();
    custom->setMenu(sub);
}

void StatusBarController::learnMore(QMenu& menu, const QString& action)
{
    QAction* item = addAction(menu, QStringLiteral("Learn more"), action);
    item->setObjectName(action);
    QFont font = item->font();
    font.setUnderline(true);
    item->setFont(font);
}

void StatusBarController::rebuildRewrite()
{
    if (!m_menu) {
        return;
    }
    QAction* rewrite = findItem(QStringLiteral("Rewrite"));
    if (!rewrite) {
        print(QStringLiteral("Rewrite menu not found"));
        return;
    }
    const QStringList tones = m_rewriteTones;
    // The new sub-menu holds the built-in rewrite actions first, then the user's tones, then the
    // help link. The built-in ones send "expand" and the tones "toneRewriteClicked", so the
    // receiver can tell them apart even when their titles match.
    safeMenuUpdate([this, rewrite = QPointer<QAction>(rewrite), tones] {
        if (!rewrite) {
            return;
        }
        auto* sub = new QMenu(QStringLiteral("Rewrite"), m_menu.get());
        for (const WritingAction& child : findChildrens(QStringLiteral("Rewrite"))) {
            addAction(*sub, child.title, QStringLiteral("expand"));
        }
        sub->addSeparator();
        for (const QString& tone : tones) {
            if (!tone.isEmpty()) {
                addAction(*sub, tone, QStringLiteral("toneRewriteClicked"));
            }
        }
        learnMore(*sub, QStringLiteral("learnMoreRewrite"));
        // On the first run this ends the direct "expand" that the classic section gave the entry;
        // on later runs there is nothing left to disconnect.
        rewrite->disconnect(this);
        delete rewrite->menu();
        rewrite->setMenu(sub);
    });
}

void StatusBarController::setIconOpacity(qreal opacity)
{
    m_iconOpacity = opacity;
    // Sent before the tray check, so listeners can follow the pulse even where no status item is
    // shown.
    Q_EMIT iconOpacityChanged(opacity);
    if (!m_tray) {
        return;
    }
    m_tray->setIcon(QIcon(statusItemPicture()));
}

QPixmap StatusBarController::statusItemPicture() const
{
    // The status area shows a picture, not a layer: the faded icon is drawn anew.
    const QIcon full = statusItemImage(m_statusAreaDark);
    QPixmap faded(24, 24);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(m_iconOpacity);
    painter.drawPixmap(0, 0, full.pixmap(24, 24));
    // The painter has to let go of the pixmap before it is handed back.
    painter.end();
    return faded;
}

void StatusBarController::setStatusAreaDark(bool dark)
{
    // The value is kept even without a status item; `createStatusItem` uses it when it draws the
    // first icon.
    m_statusAreaDark = dark;
    if (m_tray) {
        m_tray->setIcon(QIcon(statusItemPicture()));
    }
}

// Starts from the opacity the icon has now and calls `then` once the end value is reached. The
// duration is read here, so a new pulse phase applies from the next fade on. The animation deletes
// itself when it stops, and being a child of this object it does not outlive it.
void StatusBarController::fade(qreal to, std::function<void()> then)
{
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(m_pulsePhase);
    animation->setStartValue(m_iconOpacity);
    animation->setEndValue(to);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setIconOpacity(value.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, std::move(then));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// One round is a fade out and a fade in, 1500 milliseconds at the default phase of 750. Loading
// counts as completed by default, so `setLoadingCompleted(false)` has to come first; otherwise the
// icon fades out once and returns.
void StatusBarController::animateMenubarIcon()
{
    fade(0.0, [this] {
        // The flag is looked at only between fades. If loading completes 200 milliseconds into a
        // 750-millisecond fade out, the icon still fades to nothing and then jumps to full opacity
        // without fading in.
        if (m_loadingCompleted) {
            setIconOpacity(1.0);
            return;
        }
        fade(1.0, [this] {
            if (m_loadingCompleted) {
                setIconOpacity(1.0);
                return;
            }
            animateMenubarIcon();
        });
    });
}

// Waiting updates run in the order they were handed in. Since one may run well after this call
// returns, it has to carry its own data, as the snippet and rewrite updates do with their copied
// titles.
void StatusBarController::safeMenuUpdate(std::function<void()> update)
{
    if (m_tracking) {
        m_pending.append(std::move(update));
        return;
    }
    update();
}

} // namespace corvane::ui

#include "moc_StatusBarController.cpp"
