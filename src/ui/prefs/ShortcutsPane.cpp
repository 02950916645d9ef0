#include "ui/prefs/ShortcutsPane.h"

#include "desktop/ShortcutNames.h"
#include "foundation/KeyValueStore.h"
#include "prefs/NewPreferencesVM.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/prefs/PaneParts.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/theme/NamedColors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::ui {

namespace shortcuts_pane_detail {

/// The named shortcuts as the recorder reads and writes them: the user's combination, the
/// default until one is recorded, none once cleared (which keeps the shortcut off).
class NamedShortcutStore final : public ToneShortcuts
{
public:
    NamedShortcutStore(KeyValueStore& settings, bool active)
        : m_settings(&settings)
        , m_active(active)
    { }
    std::optional<QKeyCombination> recorded(const QString& name) const override
    {
        const ShortcutName* shortcut = shortcuts::byName(name);
        return shortcut ? shortcut->current(*m_settings) : std::nullopt;
    }
    void record(const QString& name, std::optional<QKeyCombination> combination) override
    {
        if (const ShortcutName* shortcut = shortcuts::byName(name)) {
            shortcut->record(*m_settings, combination);
        }
    }
    bool active() const override { return m_active; }
    void reset(const QString& name) override { record(name, std::nullopt); }
    void rename(const QString&, const QString&) override { }

private:
    KeyValueStore* m_settings;
    bool m_active;
};

} // namespace shortcuts_pane_detail

using namespace shortcuts_pane_detail;

HotkeyPreferncesCallerView::HotkeyPreferncesCallerView(
    const QString& heading, NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_store(std::make_unique<NamedShortcutStore>(
          preferences.services().defaults, preferences.services().shortcuts.active()))
{
    setObjectName(QStringLiteral("shortcutsPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->addWidget(paneHeading(heading, this));
    column->addSpacing(10);
    column->addWidget(new CorvaneText(QStringLiteral("Custom Shortcuts"), TextStyleType::regularText, 14,
        AssetColor::nonActiveTextLumeno(), 1.0, this));
    if (!m_store->active()) {
        auto* note = new CorvaneText(
            QStringLiteral("System-wide shortcuts are unavailable on this desktop (Wayland lets no application take "
                           "keys from the others). The combinations below are kept for a desktop that allows them."),
            TextStyleType::regularText, 12, KitColor::alertColor(), 1.0, this);
        note->setObjectName(QStringLiteral("shortcutsUnavailable"));
        note->setWordWrap(true);
        column->addWidget(note);
        m_unavailable = note;
    }
    column->addSpacing(8);
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("shortcutTable"));
    table->setAttribute(Qt::WA_StyledBackground);
    followAppearance(table, [table] {
        table->setStyleSheet(QStringLiteral("QWidget#shortcutTable { background: %1; border: 1px solid %2; "
                                            "border-radius: 8px; }")
                                 .arg(AssetColor::LumenoBgColor().current().name(QColor::HexArgb),
                                     AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)));
    });
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 3, 0, 3);
    rows->setSpacing(0);
    const QStringList menuShortcuts { shortcuts::superCmdShortcut.name, shortcuts::zazedEdodShortcut.name };
    QList<ShortcutName> listed;
    for (const ShortcutName& shortcut : shortcuts::all()) {
        if (!shortcut.label.isEmpty()) {
            listed.append(shortcut);
        }
    }
    PreferencesShell* shell = &preferences.services().shell;
    for (qsizetype index = 0; index < listed.size(); ++index) {
        const ShortcutName& shortcut = listed[index];
        auto* row = new QWidget(table);
        row->setObjectName(QStringLiteral("shortcutRow"));
        row->setFixedHeight(32);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(20, 0, 20, 0);
        const QString label = rowLabel(shortcut.label);
        m_labels << label;
        line->addWidget(
            new CorvaneText(label, TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.9, row));
        line->addStretch(1);
        auto* recorder = new ShortcutRecorder(*m_store, shortcut.name, row);
        line->addWidget(recorder);
        m_recorders.append(recorder);
        if (menuShortcuts.contains(shortcut.name)) {
            connect(recorder, &ShortcutRecorder::changed, this, [shell] { shell->rebuildStatusMenu(); });
        }
        rows->addWidget(row);
        if (index + 1 < listed.size()) {
            rows->addWidget(new lineView(table));
        }
    }
    column->addWidget(table);
    column->addStretch(1);
}

manageHotkeysPopUp::manageHotkeysPopUp(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("manageHotkeys"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int index = 0; index < preferences.getAllActiveAppCount(); ++index) {
        const QString app = preferences.getAllActiveAppCount(index);
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("activeAppRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        const QColor stripe = index % 2 == 1 ? withOpacity(AssetColor::selectedBGLumeno().current(), 0.5)
                                             : AssetColor::contentCardLumeno().current();
        row->setStyleSheet(
            QStringLiteral("QWidget#activeAppRow { background: %1; }").arg(stripe.name(QColor::HexArgb)));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 10, 10, 10);
        auto* box = new QCheckBox(app, row);
        box->setCursor(Qt::PointingHandCursor);
        QPointer<NewPreferencesVM> vm(&preferences);
        connect(box, &QCheckBox::clicked, this, [this, vm, app] {
            if (vm) {
                vm->changeShortcutDisabledApps(app);
            }
            refresh();
        });
        line->addWidget(box);
        line->addStretch(1);
        column->addWidget(row);
        m_boxes.append(box);
    }
    column->addStretch(1);
    refresh();
}

void manageHotkeysPopUp::refresh()
{
    const QMap<QString, bool>& off = m_preferences->shortcutDisabledApps.get();
    for (QCheckBox* box : m_boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(!off.value(box->text(), false));
    }
}

HotkeyPreferncesCallerView::~HotkeyPreferncesCallerView()
{
    // The recorders read the store until they go.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QStringList HotkeyPreferncesCallerView::labels() const
{
    return m_labels;
}

QString HotkeyPreferncesCallerView::rowLabel(const QString& name)
{
    return name == u"Floater menu" ? QStringLiteral("Floater menu (Deprecated)") : name;
}

} // namespace corvane::ui

#include "moc_ShortcutsPane.cpp"
