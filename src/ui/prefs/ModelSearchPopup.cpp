/*
 * Shows a fixed-size popup with a search field over a flat list of models, sectioned by provider.
 * The constructor fills the list once, and every change of the text runs rebuild(), which filters
 * the stored models and makes all rows anew. A click goes through choose(), which reports the pair
 * and closes the popup. sectionTitles() and rowLabels() read the row layout, telling headers from
 * models by widget type.
 */
#include "ui/prefs/ModelSearchPopup.h"

#include "prefs/ModelFilter.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

ModelSearchPopup::ModelSearchPopup(ModelsByProvider models, QWidget* anchor)
    : AnchoredPopup(anchor)
    , m_models(std::move(models))
{
    setObjectName(QStringLiteral("modelSearchPopup"));
    // The field takes 30 of the 320 in height and the list gets the other 290, scrolling when its
    // rows need more.
    setFixedSize(412, 320);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("modelSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search models"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedHeight(30);
    m_search->addAction(
        symbolIcon(QStringLiteral("magnifyingglass"), KitColor::gray().current(), 11), QLineEdit::LeadingPosition);
    column->addWidget(m_search);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 5, 0, 5);
    m_rows->setSpacing(0);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    // The field's built-in clear button changes the text too, so it needs no handler of its own.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    // textChanged does not fire for the initial empty text, so the first fill is done by hand.
    rebuild();
    // The field takes the focus once the panel is up, so the user can type at once.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::PopupFocusReason); });
}

void ModelSearchPopup::rebuild()
{
    // The items taken out include spacers, which have no widget. Deleting an item leaves its
    // widget alive, so the widget is deleted separately.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    for (const auto& [provider, ids] : filterModels(m_models, m_search->text())) {
        auto* header = new CorvaneText(provider, TextStyleType::regularText, 12, KitColor::gray(), 1.0, m_list);
        header->setObjectName(QStringLiteral("modelSection"));
        header->setContentsMargins(12, 5, 12, 5);
        m_rows->addWidget(header);
        for (const QString& id : ids) {
            auto* row = new QPushButton(id + QStringLiteral(" (") + provider + u')', m_list);
            row->setObjectName(QStringLiteral("modelRow"));
            row->setFlat(true);
            row->setFixedHeight(25);
            row->setCursor(Qt::PointingHandCursor);
            row->setFont(corvaneFont(TextStyleType::lightText, 11));
            row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 43px; border: none; }"));
            // Provider and id are captured by value, as the filtered result lasts only for this
            // loop.
            connect(row, &QPushButton::clicked, this, [this, provider, id] { choose(provider, id); });
            m_rows->addWidget(row);
        }
        m_rows->addSpacing(10);
    }
    // Keeps a short list at the top; when the filter returns nothing, this stretch is all the
    // layout holds.
    m_rows->addStretch(1);
}

QStringList ModelSearchPopup::sectionTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_rows->count(); ++i) {
        // Headers are labels and rows are buttons, so the cast alone picks out the sections and
        // skips the spacing between them.
        if (auto* label = qobject_cast<QLabel*>(m_rows->itemAt(i)->widget())) {
            titles << label->text();
        }
    }
    return titles;
}

QStringList ModelSearchPopup::rowLabels() const
{
    QStringList rows;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<QPushButton*>(m_rows->itemAt(i)->widget())) {
            rows << row->text();
        }
    }
    return rows;
}

// Reports before closing, so directly connected handlers run before close() is called. The pair is
// passed on as given, without checking that it is listed.
void ModelSearchPopup::choose(const QString& provider, const QString& model)
{
    Q_EMIT chosen(provider, model);
    close();
}

} // namespace corvane::ui

#include "moc_ModelSearchPopup.cpp"
