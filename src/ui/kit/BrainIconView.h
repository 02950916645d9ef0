#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QWidget>

#include <optional>

namespace corvane::ui {

class CorvaneText;

/// True when a brain's icon string names a symbol rather than being a glyph to draw as text: not
/// empty, every character (grapheme cluster; CR LF counts as one) ASCII, and either holding a "."
/// or more than one character long.
bool isSFSymbol(const QString& iconString);

/// A name cut to its first 30 characters (grapheme clusters) followed by "...", when longer.
QString truncatedBrainName(const QString& name);

/// A brain's icon: the symbol it names, the glyph it holds (an emoji, a letter), or a folder when it
/// has none. A symbol name the icon table does not know draws nothing.
class BrainIconView : public QWidget
{
    Q_OBJECT
public:
    explicit BrainIconView(const QString& iconString = {}, int size = 18,
        std::optional<AdaptiveColor> color = std::nullopt, QWidget* parent = nullptr);

    void setIconString(const QString& iconString);
    /// The symbol drawn, or empty when a glyph is drawn as text.
    QString symbolName() const;
    /// The glyph drawn as text, or empty when a symbol is drawn.
    QString glyph() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconString;
    int m_size;
    std::optional<AdaptiveColor> m_color;
};

/// The selected brain as the header shows it.
struct SelectedBrainInfo
{
    std::optional<QString> name;
    QString iconString;
};

/// The icon and name of the selected brain; the branded icon and "Zazed Edod" for the general
/// chat (no brain; a brain named "default" is a brain), "Corvane" for a brain without a name.
class BrainIconNameView : public QWidget
{
    Q_OBJECT
public:
    explicit BrainIconNameView(QWidget* parent = nullptr);

    void setSelectedBrain(std::optional<SelectedBrainInfo> brain);
    bool isDefaultChat() const;
    /// The name as shown (already shortened).
    QString shownName() const;
    BrainIconView* iconView() const { return m_icon; }

private:
    std::optional<SelectedBrainInfo> m_brain;
    BrainIconView* m_icon = nullptr;
    CorvaneText* m_name = nullptr;
};

} // namespace corvane::ui
