#include "ui/overlay/AutocompleteTextField.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvane::ui {

AutocompleteTextField::AutocompleteTextField(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    m_field->setPlaceholderText(QStringLiteral("Ask me"));
    m_field->setMinimumHeight(100);
    layout->addWidget(m_field);
    m_list->setMaximumHeight(150);
    layout->addWidget(m_list);
    m_list->hide();
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &AutocompleteTextField::filter);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_field->setText(item->text());
        m_list->hide();
    });
    filter();
}

QStringList AutocompleteTextField::shownSuggestions() const
{
    QStringList shown;
    for (int row = 0; row < m_list->count(); ++row) {
        shown.append(m_list->item(row)->text());
    }
    return shown;
}

void AutocompleteTextField::filter()
{
    m_list->clear();
    for (const QString& suggestion : m_all) {
        if (suggestion.contains(m_field->text(), Qt::CaseInsensitive)) {
            m_list->addItem(suggestion);
        }
    }
}

bool AutocompleteTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn) {
        m_list->show();
    } else if (watched == m_field && event->type() == QEvent::FocusOut && !m_list->underMouse()) {
        m_list->hide();
    }
    return QWidget::eventFilter(watched, event);
}

SuperCommandView::SuperCommandView(QWidget* parent)
    : QWidget(parent)
    , m_field(new AutocompleteTextField(this))
{
    // The style's own margins: the field gets the default padding and no more.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
}

CommandPanel::CommandPanel(QWidget* parent)
    : NonActivatingPanel(parent)
{
    setWindowTitle(QString());
}

} // namespace corvane::ui

#include "moc_AutocompleteTextField.cpp"
