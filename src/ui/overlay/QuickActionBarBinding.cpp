#include "ui/overlay/QuickActionBarBinding.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTimer>

namespace corvane::ui {

QuickActionBarBinding::QuickActionBarBinding(QWidget* host, Search itemsForSearchTerm, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_itemsForSearchTerm(std::move(itemsForSearchTerm))
{
    m_bar.contentSource = this;
}

QuickActionBarBinding::~QuickActionBarBinding()
{
    m_bar.contentSource = nullptr;
}

void QuickActionBarBinding::setVisible(bool visible)
{
    if (visible == m_visible) {
        update();
        return;
    }
    m_visible = visible;
    update();
    Q_EMIT visibleChanged(visible);
}

void QuickActionBarBinding::update()
{
    if (!m_visible && m_bar.isPresenting()) {
        // Closed on the next turn: the caller may be inside the bar's own report.
        QTimer::singleShot(0, &m_bar, [this] {
            if (!m_visible) {
                m_bar.cancel();
            }
        });
        return;
    }
    if (!m_visible || m_bar.isPresenting()) {
        return;
    }
    m_bar.requiredClickCount = requiredClickCount;
    TamselQuickActionBar::Presentation presentation;
    presentation.parentWindow = location == QuickActionBarLocation::window && m_host ? m_host->window() : nullptr;
    presentation.placeholderText = placeholderText;
    presentation.initialSearchText = m_currentSearchText;
    presentation.width = barWidth.value_or(TamselQuickActionBar::DefaultWidth);
    const QScreen* screen = QGuiApplication::primaryScreen();
    presentation.height = screen ? screen->geometry().height() / 4 : TamselQuickActionBar::DefaultHeight;
    presentation.showKeyboardShortcuts = showKeyboardShortcuts;
    presentation.emptyHint = emptyHint;
    QPointer<QuickActionBarBinding> self(this);
    presentation.didClose = [self] {
        if (self) {
            self->setVisible(false);
        }
    };
    m_bar.present(std::move(presentation));
    if (QuickActionBarWindow* window = m_bar.window(); window && itemSelected) {
        connect(window->results(), &QListWidget::currentRowChanged, this, [this, window](int row) {
            const QList<inplace::QuickFilter>& items = window->items();
            if (row >= 0 && row < items.size() && itemSelected) {
                itemSelected(items[row]);
            }
        });
    }
}

void QuickActionBarBinding::itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task)
{
    if (m_itemsForSearchTerm) {
        m_itemsForSearchTerm(std::move(task));
    }
}

void QuickActionBarBinding::activated(const inplace::QuickFilter& item, bool)
{
    m_selectedItem = item;
    m_currentSearchText = m_bar.currentSearchText().value_or(QString());
    Q_EMIT selectedItemChanged();
    setVisible(false);
}

void QuickActionBarBinding::cancelled()
{
    setVisible(false);
}

} // namespace corvane::ui

#include "moc_QuickActionBarBinding.cpp"
