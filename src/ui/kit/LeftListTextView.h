#pragma once

#include "ui/kit/ActionButtons.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QToolButton;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

/// A row of the simple named lists (brains, tones, snippets): the title selects the item; the
/// selected row, when its list lets it, offers a trash button that asks `alertText` ("Yes"/"No")
/// before the item is removed. The row holds no state of its own beyond the open question; its
/// list says what is selected and what may go.
class LeftListTextView : public HoverButton
{
    Q_OBJECT
public:
    struct Content
    {
        QString title;
        bool isSelected = false;
        /// The question asked, verbatim, before removing.
        QString alertText;
        bool showRemove = true;
    };

    LeftListTextView(AlertService& alerts, Content content, std::function<void()> action,
        std::function<void()> removeAction, QWidget* parent = nullptr);

    void setContent(Content content);
    const Content& content() const { return m_content; }
    QToolButton* removeButton() const { return m_remove; }
    QLabel* titleLabel() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> confirmRemoval();
    void applyContent();

    AlertService& m_alerts;
    Content m_content;
    std::function<void()> m_removeAction;
    QLabel* m_title = nullptr;
    QToolButton* m_remove = nullptr;
    bool m_asking = false;
};

} // namespace corvane::ui
