#include "ui/shell/WindowExtensions.h"

#include "foundation/DebugLog.h"
#include "ui/theme/IconTable.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace corvane::ui {

namespace window_extensions_detail {

const char* const backgroundProperty = "corvaneBackgroundColor";

void setButtonShown(QPushButton* button, bool shown)
{
    button->setEnabled(shown);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())) {
        effect->setOpacity(shown ? 1.0 : 0.0);
    }
}

// Re-centres the child whenever the view it is centred on changes size or place.
class CentringFollower : public QObject
{
public:
    CentringFollower(QWidget* child, QWidget* other, QSize size)
        : QObject(child)
        , m_child(child)
        , m_other(other)
        , m_size(size)
    {
        other->installEventFilter(this);
        apply();
    }

    void apply()
    {
        if (!m_other || !m_child->parentWidget()) {
            return;
        }
        QPoint centre = m_other->rect().center();
        if (m_other != m_child->parentWidget()) {
            centre = m_child->parentWidget()->mapFromGlobal(m_other->mapToGlobal(centre));
        }
        QRect frame(QPoint(), m_size);
        frame.moveCenter(centre);
        m_child->setGeometry(frame);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_other && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_child;
    QPointer<QWidget> m_other;
    QSize m_size;
};

} // namespace window_extensions_detail

TrackingHelper::TrackingHelper(QWidget* titleBar)
    : QWidget(titleBar)
{
    setObjectName(QStringLiteral("trackingHelper"));
    // Clicks go to the title's own controls; the hover is read from the title bar itself, which
    // keeps the pointer while it is over any of its children.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    titleBar->setAttribute(Qt::WA_Hover);
    titleBar->installEventFilter(this);
    updateTrackingAreas();
    lower();
}

void TrackingHelper::updateTrackingAreas()
{
    if (QWidget* titleBar = parentWidget()) {
        setGeometry(titleBar->rect());
    }
}

void TrackingHelper::mouseEntered()
{
    if (onMouseEntered) {
        onMouseEntered();
    }
}

void TrackingHelper::mouseExited()
{
    if (onMouseExited) {
        onMouseExited();
    }
}

void TrackingHelper::action()
{
    if (onButtonAction) {
        onButtonAction();
    }
}

bool TrackingHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Enter:
            mouseEntered();
            break;
        case QEvent::Leave:
            mouseExited();
            break;
        case QEvent::Resize:
            updateTrackingAreas();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace windowExtensions {

QWidget* getTextFieldChild(QWidget* view)
{
    if (!view) {
        return nullptr;
    }
    for (QObject* child : view->children()) {
        if (auto* label = qobject_cast<QLabel*>(child)) {
            return label;
        }
    }
    return nullptr;
}

QPushButton* addTitleActionButton(QWidget* titleBar, std::function<void()> action)
{
    if (!titleBar) {
        print(QStringLiteral("You can only add a title action to an app that has a title bar"));
        return nullptr;
    }
    QWidget* titleField = getTextFieldChild(titleBar);
    if (!titleField) {
        print(QStringLiteral("You can only add a title action to an app that has a title field"));
        return nullptr;
    }
    auto* tracking = new TrackingHelper(titleBar);
    auto* button = new QPushButton(titleBar);
    button->setObjectName(QStringLiteral("actionButton"));
    button->setIcon(symbolIcon(QStringLiteral("chevron.down"), titleBar->palette().color(QPalette::WindowText), 12));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    window_extensions_detail::setButtonShown(button, false);
    QObject::connect(button, &QPushButton::clicked, tracking, &TrackingHelper::action);
    tracking->onButtonAction = std::move(action);
    tracking->onMouseEntered = [button] {
        window_extensions_detail::setButtonShown(button, true);
    };
    tracking->onMouseExited = [button] {
        window_extensions_detail::setButtonShown(button, false);
    };
    // Right after the title, one spacing away, 1 from the top and 3 from the bottom.
    if (auto* row = qobject_cast<QBoxLayout*>(titleBar->layout())) {
        const int at = row->indexOf(titleField);
        row->insertWidget(at < 0 ? row->count() : at + 1, button);
    } else {
        const int spacing = titleBar->style()->layoutSpacing(
            QSizePolicy::Label, QSizePolicy::PushButton, Qt::Horizontal, nullptr, titleBar);
        button->setGeometry(titleField->geometry().right() + 1 + qMax(spacing, 0), 1,
            qMax(button->sizeHint().width(), 16), qMax(titleBar->height() - 4, 1));
    }
    button->show();
    return button;
}

void setupAutoLayoutConstraining(QWidget* child, QWidget* other)
{
    if (!child || !other) {
        return;
    }
    // The size is taken now, as the constants of a layout rule would be; only the centre follows.
    const QSize size(other->width() - 30, other->height());
    new window_extensions_detail::CentringFollower(child, other, size);
}

QPushButton* makeButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(QRect());
    button->setFlat(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

std::optional<QColor> backgroundColor(const QWidget* view)
{
    const QVariant stored = view ? view->property(window_extensions_detail::backgroundProperty) : QVariant();
    if (!stored.isValid()) {
        return std::nullopt;
    }
    return stored.value<QColor>();
}

void setBackgroundColor(QWidget* view, const std::optional<QColor>& color)
{
    if (!view) {
        return;
    }
    if (!color) {
        view->setProperty(window_extensions_detail::backgroundProperty, QVariant());
        view->setAutoFillBackground(false);
        view->setPalette(QPalette());
        return;
    }
    view->setProperty(window_extensions_detail::backgroundProperty, *color);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, *color);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

} // namespace windowExtensions

} // namespace corvane::ui

#include "moc_WindowExtensions.cpp"
