#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QPushButton>

namespace corvane::ui {

/// The primary action button: a filled, rounded button with a title; while loading it shows a
/// busy title and takes no clicks.
class SubmitButtonView : public QPushButton
{
    Q_OBJECT
public:
    SubmitButtonView(
        const QString& title, AdaptiveColor foreground, AdaptiveColor background, QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QString m_title;
    AdaptiveColor m_foreground;
    AdaptiveColor m_background;
    bool m_loading = false;
};

} // namespace corvane::ui
