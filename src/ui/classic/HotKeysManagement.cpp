/*
 * Shows the hot key settings and writes each change to the KeyValueStore as it happens. A recorder
 * widget handles one shortcut: typing and clearing end in the same record() step, which stores the
 * combination, updates the field and signals. The tab combines three recorders with two switches
 * and a list of applications, which is rebuilt from the store and AppState at each show and
 * written once more on hide. In both classes m_syncing marks changes made by the code itself,
 * which must not be stored as user input.
 */
#include "ui/classic/HotKeysManagement.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "process/AppState.h"
#include "ui/kit/CorvaneText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
// The explanations name the shortcut's own default, as this desktop writes it.
QString defaultText(const ShortcutName& shortcut)
{
    return QStringLiteral("The default is ")
        + QKeySequence(shortcut.defaultCombination).toString(QKeySequence::NativeText) + QStringLiteral(".");
}
} // namespace

NamedShortcutRecorder::NamedShortcutRecorder(const ShortcutName& shortcut, KeyValueStore& settings, QWidget* parent)
    : QWidget(parent)
    , m_shortcut(shortcut)
    , m_settings(settings)
{
    setObjectName(shortcut.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QKeySequenceEdit(this);
    m_edit->setMaximumWidth(200);
    // The stored combination goes in before the signal is connected, so opening the tab records
    // nothing. With no combination the field stays empty.
    if (const std::optional<QKeyCombination> current = m_shortcut.current(m_settings)) {
        m_edit->setKeySequence(QKeySequence(*current));
    }
    row->addWidget(m_edit);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setFlat(true);
    clear->setCursor(Qt::PointingHandCursor);
    m_clear = clear;
    row->addWidget(clear);
    row->addStretch(1);
    // One combination per shortcut: the first one typed is kept and recording ends.
    connect(m_edit, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& sequence) {
        // record() sets the field itself, and without m_syncing that change would come back here
        // and be recorded a second time. The empty test also makes sure that sequence[0] exists.
        if (m_syncing || sequence.isEmpty()) {
            return;
        }
        record(sequence[0]);
    });
    connect(clear, &QPushButton::clicked, this, [this] { record(std::nullopt); });
}

void NamedShortcutRecorder::record(std::optional<QKeyCombination> combination)
{
    // Stores first, so that a handler of recorded() finds the new combination already written.
    // std::nullopt takes the same path and leaves the field empty. Clearing the focus stops the
    // field from taking further keys.
    m_shortcut.record(m_settings, combination);
    m_syncing = true;
    m_edit->setKeySequence(combination ? QKeySequence(*combination) : QKeySequence());
    m_syncing = false;
    m_edit->clearFocus();
    Q_EMIT recorded();
}

HotKeysManagement::HotKeysManagement(KeyValueStore& defaults, AppState& state, bool hotKeysAvailable,
    std::function<void()> rebuildStatusMenu, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_state(state)
{
    auto* column = new QVBoxLayout(this);
    m_note = makeKitText(KitTextStyle::alert,
        hotKeysAvailable ? QString() : QStringLiteral("Hot keys are not available on this desktop."), this);
    m_note->setObjectName(QStringLiteral("hotKeysUnavailable"));
    m_note->setVisible(!hotKeysAvailable);
    column->addWidget(m_note);
    column->addWidget(makeKitText(KitTextStyle::header, QStringLiteral("Manage Floater"), this));
    column->addSpacing(7);
    m_floaterIcon = new QCheckBox(QStringLiteral("Enable floater icon"), this);
    m_floaterIcon->setObjectName(QStringLiteral("enableFloaterIcon"));
    // An unset value means off for the icon and on for the hot key below. The handlers are
    // connected further down, so setting these boxes here writes nothing to the store.
    m_floaterIcon->setChecked(m_defaults.read<bool>(floaterStatusKey).valueOr(false));
    column->addWidget(m_floaterIcon);
    CorvaneText* iconHelp
        = makeKitText(KitTextStyle::light, QStringLiteral("A floating icon that appears on text selection."), this);
    iconHelp->setContentsMargins(10, 0, 0, 0);
    column->addWidget(iconHelp);
    m_floaterHotkey = new QCheckBox(QStringLiteral("Enable floater hotkey"), this);
    m_floaterHotkey->setObjectName(QStringLiteral("enableFloaterHotkey"));
    m_floaterHotkey->setChecked(m_defaults.read<bool>(floaterOnlyOnCmdKey).valueOr(true));
    column->addWidget(m_floaterHotkey);
    CorvaneText* hotkeyHelp = makeKitText(KitTextStyle::light,
        QStringLiteral("The hotkey opens the floating menu. ") + defaultText(shortcuts::floaterCmdShortcut), this);
    hotkeyHelp->setContentsMargins(17, 0, 0, 0);
    column->addWidget(hotkeyHelp);

    // One row of the form. An empty heading means that the row gets no heading, help text or gap
    // of its own, so the floater's recorder follows directly on the check boxes above.
    struct Field
    {
        const ShortcutName* shortcut;
        QString label;
        QString heading;
        QString help;
        bool rebuildsMenu;
    };
    const QList<Field> fields {
        { &shortcuts::floaterCmdShortcut, QStringLiteral("Floater hotkey"), QString(), QString(), false },
        { &shortcuts::superCmdShortcut, QStringLiteral("Zudav Adiduda Hotkey"), QStringLiteral("Manage Zudav Adiduda"),
            defaultText(shortcuts::superCmdShortcut), true },
        { &shortcuts::zazedEdodShortcut, QStringLiteral("Zazed Edod Hotkey"), QStringLiteral("Manage Zazed Edod"),
            defaultText(shortcuts::zazedEdodShortcut), true },
    };
    for (const Field& field : fields) {
        if (!field.heading.isEmpty()) {
            column->addSpacing(20);
            column->addWidget(makeKitText(KitTextStyle::header, field.heading, this));
            column->addWidget(makeKitText(KitTextStyle::light, field.help, this));
            column->addSpacing(5);
        }
        auto* recorder = new NamedShortcutRecorder(*field.shortcut, m_defaults, this);
        m_recorders.insert(field.shortcut->name, recorder);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(17, 0, 0, 0);
        row->addWidget(makeKitText(KitTextStyle::regular, field.label, this));
        row->addWidget(recorder, 1);
        column->addLayout(row);
        if (field.rebuildsMenu) {
            // Captured by value, as the constructor's parameter is gone when the signal comes; the
            // function may be empty. recorded() follows the write, so the menu is rebuilt after
            // the new shortcut is stored.
            connect(recorder, &NamedShortcutRecorder::recorded, this, [rebuildStatusMenu] {
                if (rebuildStatusMenu) {
                    rebuildStatusMenu();
                }
            });
        }
    }
    // The lookup succeeds because the first entry of fields created this recorder in the loop;
    // without that entry the pointer would be null on the next line.
    NamedShortcutRecorder* floater = m_recorders.value(shortcuts::floaterCmdShortcut.name);
    floater->setEnabled(m_floaterHotkey->isChecked());

    column->addSpacing(20);
    column->addWidget(makeKitText(KitTextStyle::header, QStringLiteral("Manage Hotkeys"), this));
    column->addSpacing(5);
    column->addWidget(
        makeKitText(KitTextStyle::light, QStringLiteral("Disable the hotkeys for certain applications."), this));
    column->addSpacing(7);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(17, 0, 10, 0);
    header->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Application name"), this));
    header->addStretch(1);
    header->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Active?"), this));
    column->addLayout(header);
    m_apps = new QListWidget(this);
    m_apps->setObjectName(QStringLiteral("activeApps"));
    m_apps->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_apps, 1);

    connect(m_floaterIcon, &QCheckBox::toggled, this, [this](bool on) {
        print("value: ", on);
        print("floaterStatus");
        // The program starts or stops following selections as this setting changes.
        m_defaults.setValue(floaterStatusKey, on);
        if (!on) {
            print("User has disabled");
        }
    });
    connect(m_floaterHotkey, &QCheckBox::toggled, this, [this, floater](bool on) {
        print("Floater CMD", on);
        // The program switches the floater's shortcut on or off as this setting changes.
        m_defaults.setValue(floaterOnlyOnCmdKey, on);
        floater->setEnabled(on);
    });
    connect(m_apps, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Filling the list in showEvent() also emits itemChanged, hence this test. A click changes
        // one entry of m_checked, but the whole map is written, including entries of applications
        // that are not in the list now.
        if (m_syncing) {
            return;
        }
        const bool on = item->checkState() == Qt::Checked;
        print("value: ", on);
        m_checked.insert(item->text(), on);
        print("Saving state of active apps");
        m_defaults.setValue(disabledAppsKey, m_checked);
    });
}

QString HotKeysManagement::availabilityNote() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

// Takes the stored map whole or not at all: {A: true, B: 1} is refused because 1 is not a bool,
// and m_checked keeps what it had. An empty map passes, as no entry fails the test.
void HotKeysManagement::loadCheckedState()
{
    // Only a dictionary of truth values is taken; anything else is replaced by the next write.
    const ReadResult<QVariantMap> stored = m_defaults.read<QVariantMap>(disabledAppsKey);
    if (stored) {
        const QVariantMap& map = stored.value;
        bool allBool = true;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            allBool = allBool && it.value().typeId() == QMetaType::Bool;
        }
        if (allBool) {
            m_checked = map;
        }
    }
}

void HotKeysManagement::saveCheckedState()
{
    print("Saving state of active apps");
    m_defaults.setValue(disabledAppsKey, m_checked);
}

// Rebuilds the list at each show, since the active applications may have changed. The stored state
// must be loaded first, because the check marks come from it.
void HotKeysManagement::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadCheckedState();
    m_syncing = true;
    m_apps->clear();
    for (const QString& name : m_state.allActiveApps()) {
        auto* item = new QListWidgetItem(name, m_apps);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An application without an entry counts as active: with {A: false} and the applications A
        // and B, A is unticked and B ticked. Despite the name of the key, a stored true stands for
        // a ticked "Active?" box.
        item->setCheckState(m_checked.value(name, true).toBool() ? Qt::Checked : Qt::Unchecked);
    }
    m_syncing = false;
}

// Writes the map even if nothing was clicked, so a stored value that loadCheckedState() refused is
// replaced here at the latest.
void HotKeysManagement::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    saveCheckedState();
}

} // namespace corvane::ui

#include "moc_HotKeysManagement.cpp"
