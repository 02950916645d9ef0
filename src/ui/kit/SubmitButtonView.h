#pragma once

#include "ui/theme/NamedColors.h"

#include <QPushButton>

namespace corvane::ui {

/// The primary action of a form, sheet or pop-up: a filled, rounded button with an optional
/// symbol and a title. While loading it shows a busy mark instead; a button that is loading or
/// disabled takes no clicks, so an action cannot be sent or saved twice. Ctrl+Return presses it;
/// a window holds that chord once (the first submit button shown in it), since two identical
/// shortcuts in one window would fire neither.
class SubmitButtonView : public QPushButton
{
    Q_OBJECT
public:
    SubmitButtonView(const QString& title, AdaptiveColor foreground = KitColor::primary(),
        AdaptiveColor background = KitColor::privacyButtonColor(), QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    /// The caller's own disabled state; kept apart from loading so that the end of loading does
    /// not wake a button the caller disabled.
    void setActionDisabled(bool disabled);
    bool isActionDisabled() const { return m_disabled; }
    /// A symbol from the icon table shown before the title; empty for none.
    void setSystemIcon(const QString& symbolName);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateEnabled();
    void installWindowShortcut();

    QString m_title;
    QString m_systemIcon;
    AdaptiveColor m_foreground;
    AdaptiveColor m_background;
    bool m_loading = false;
    bool m_disabled = false;
};

/// An outlined secondary action that stretches to the width it is given, with an optional symbol
/// and shortcut hint. Disabled, it dims and takes no clicks.
class SecondaryActionFlush : public QAbstractButton
{
    Q_OBJECT
public:
    SecondaryActionFlush(const QString& title, const QString& systemIcon = {}, const QString& shortCutText = {},
        QWidget* parent = nullptr);

    void setActionDisabled(bool disabled);
    bool isActionDisabled() const { return !isEnabled(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemIcon;
    QString m_shortCutText;
};

} // namespace corvane::ui
