#pragma once

#include "ui/kit/WebPageSheet.h"
#include "ui/theme/NamedColors.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <optional>

namespace corvane::ui {

/// A frameless button that knows whether the pointer is over it; the shared base of the painted
/// buttons. The pointing hand shows over it (set on the widget, so it can never stick).
class HoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HoverButton(QWidget* parent = nullptr);
    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void hoverChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovered(bool hovered);
    bool m_hovered = false;
};

/// The filled purple action: symbol, title and an optional capsule badge, at least 42 high; the
/// fill fades to the hover colour in 0.2 s.
class PrimaryPurpleButton : public HoverButton
{
    Q_OBJECT
public:
    PrimaryPurpleButton(const QString& title, const QString& icon = {}, std::optional<QString> badgeText = std::nullopt,
        QWidget* parent = nullptr);

    /// How long the hover fade takes (200 ms unless changed; 0 switches at once).
    void setHoverDuration(int milliseconds) { m_fade.setDuration(milliseconds); }
    QColor currentFill() const;
    const std::optional<QString>& badgeText() const { return m_badge; }
    /// Replaces the badge (none removes it).
    void setBadgeText(std::optional<QString> badgeText);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    std::optional<QString> m_badge;
    QVariantAnimation m_fade;
};

/// The full-width soft action: p500 on p500 at 0.08 (0.12 hovered), "plus" unless told otherwise.
class PrimaryGradientActionButtonLumeno : public HoverButton
{
    Q_OBJECT
public:
    explicit PrimaryGradientActionButtonLumeno(
        const QString& title, std::optional<QString> systemIcon = QStringLiteral("plus"), QWidget* parent = nullptr);
    const std::optional<QString>& systemIcon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_icon;
};

/// A pill with a left-to-right gradient of the active text colour and a thin outline.
class GradientButtonLumenoView : public HoverButton
{
    Q_OBJECT
public:
    explicit GradientButtonLumenoView(
        const QString& title = {}, const QString& systemIcon = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
};

/// The icon buttons of the main window: a symbol with an optional caption; optionally a rounded
/// background while hovered; optionally an active colour for a while after each press (each
/// press schedules its own reset, bound to the button).
class IconButtonLumenoView : public HoverButton
{
    Q_OBJECT
public:
    struct Options
    {
        AdaptiveColor color = { withOpacity(AssetColor::iconColorLumeno().light, 0.7),
            withOpacity(AssetColor::iconColorLumeno().dark, 0.7) };
        QString title;
        int iconSize = 16;
        /// Zero for no hover background; else the padding around the symbol.
        int hoverPadding = 0;
        std::optional<AdaptiveColor> pressedColor;
        int pressedMilliseconds = 5000;
        /// The symbol takes the surrounding text colour (the palette's window text), not `color`.
        bool inheritsColor = false;
    };

    IconButtonLumenoView(const QString& iconName, Options options, QWidget* parent = nullptr);
    /// `iconButtonLumenoView`: symbol 16, the non-active text colour for 5 s after a press.
    static IconButtonLumenoView* pressFeedback(
        const QString& iconName, const QString& title = {}, QWidget* parent = nullptr);
    /// `closeButtonLumenoView`: "xmark" in a padded hover background.
    static IconButtonLumenoView* closeButton(int size = 15, QWidget* parent = nullptr);
    /// `midIconLumenoView`: symbol 16 and the optional title, both in the surrounding text colour;
    /// no press feedback of its own.
    static IconButtonLumenoView* midIcon(const QString& iconName, const QString& title = {}, QWidget* parent = nullptr);

    const QString& iconName() const { return m_iconName; }
    void setIconName(const QString& iconName);
    /// The colour the symbol is drawn in now.
    QColor symbolColor() const;

    bool isPressedLook() const { return m_pressed; }
    bool drawsHoverBackground() const { return m_options.hoverPadding > 0 && isHovered(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    Options m_options;
    bool m_pressed = false;
};

/// The chat's file-filter buttons: the symbol (18) in a fixed 30 × 35 cell with a rounded hover
/// background; a press shrinks the whole button to 95 % for 0.1 s, easing down and back.
class IconBorderButtonLumenoView : public IconButtonLumenoView
{
    Q_OBJECT
public:
    explicit IconBorderButtonLumenoView(
        const QString& iconName, std::optional<AdaptiveColor> color = std::nullopt, QWidget* parent = nullptr);
    bool isPressedNow() const { return m_pressed; }
    /// The scale the button is drawn at now (1 at rest, 0.95 pressed, between while it eases).
    qreal currentScale() const { return m_scale; }
    QSize sizeHint() const override { return { 30, 35 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setPressedLook(bool pressed);

    QVariantAnimation m_scaleAnimation;
    qreal m_scale = 1.0;
    bool m_pressed = false;
};

/// The "New Chat" bar: "plus" and the title on a full-width p500 bar (p600 hovered). Its action runs
/// on the next turn of the event loop, after the click is handled, and never once it is gone.
class NewChatButtonLumenoView : public HoverButton
{
    Q_OBJECT
public:
    explicit NewChatButtonLumenoView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

Q_SIGNALS:
    void triggered();

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// "< Back" in a soft rounded box.
class BackButtonLumenoView : public HoverButton
{
    Q_OBJECT
public:
    explicit BackButtonLumenoView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// "Learn more" with an info symbol; a click opens its address in the browser, http and https
/// only.
class LearnMoreButtonView : public HoverButton
{
    Q_OBJECT
public:
    LearnMoreButtonView(const QString& urlString, UrlOpener opener, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane::ui
