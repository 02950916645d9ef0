#pragma once

#include "ui/kit/ActionButtons.h"

#include <QKeySequence>

#include <optional>

namespace corvane::ui {

/// A shortcut as the global shortcut recorder holds it: the key, its modifiers and its display
/// text (modifier glyphs "⌃⌥⇧⌘" followed by the key's text).
struct RecordedShortcut
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString displayText;
};

/// The modifier symbol names of the command palette's shortcut, in the fixed order control,
/// option, shift, command (Meta, Alt, Shift, Ctrl here, by the program's chord table); ["control"]
/// when none is recorded.
QStringList shortcutModifierIcons(const std::optional<RecordedShortcut>& shortcut);

/// The display text of that shortcut's key: "Space" when none is recorded, a glyph for the named
/// keys (↩ ⌫ ⎋ ⇥ arrows, Home, End, Page Up/Down), else the display text without modifier glyphs,
/// upper-cased, or "?" when nothing is left.
QString shortcutKeyText(const std::optional<RecordedShortcut>& shortcut);

/// A glass-like button: modifier symbols and a key before its title, a faint diagonal purple
/// gradient, a thin purple outline and a soft shadow. Without icons and text it shows the title
/// alone.
class ShortcutGlassButtonLumeno : public HoverButton
{
    Q_OBJECT
public:
    ShortcutGlassButtonLumeno(const QString& title,
        std::optional<QStringList> shortcutIcons = QStringList { QStringLiteral("command"), QStringLiteral("shift") },
        std::optional<QString> shortcutText = QStringLiteral("K"), QWidget* parent = nullptr);

    bool showsShortcut() const { return m_icons.has_value() || m_text.has_value(); }
    /// The modifier symbols and the key text drawn before the title.
    QStringList shortcutIcons() const { return m_icons.value_or(QStringList()); }
    QString shortcutText() const { return m_text.value_or(QString()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shortcutWidth() const;

    std::optional<QStringList> m_icons;
    std::optional<QString> m_text;
};

} // namespace corvane::ui
