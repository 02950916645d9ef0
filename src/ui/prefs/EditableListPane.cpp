/*
 * Builds the heading, add button and introduction once in the constructor, then swaps everything
 * beneath them as a single container widget at each showRows call. That container is the state the
 * methods share: showRows replaces it and rowTitles reads the titles back out of it. Both add
 * buttons run the one stored action.
 */
#include "ui/prefs/EditableListPane.h"

#include "ui/kit/CorvaneText.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

EditableListPane::EditableListPane(Texts texts, std::function<void()> add, QWidget* parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_addAction(std::move(add))
{
    // The parameter has been moved from by now, so the body reads only the member.
    setObjectName(m_texts.paneName);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 2, 20, 0);
    auto* header = new QHBoxLayout();
    auto* heading
        = new CorvaneText(m_texts.heading, TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, this);
    heading->setObjectName(QStringLiteral("paneHeading"));
    header->addWidget(heading);
    header->addStretch(1);
    QPushButton* button = outlinedPaneButton(m_texts.addTitle, this);
    button->setObjectName(m_texts.addName);
    m_add = button;
    connect(button, &QPushButton::clicked, this, [this] { m_addAction(); });
    header->addWidget(button);
    m_column->addLayout(header);
    auto* intro = new CorvaneText(
        m_texts.introduction, TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5, this);
    intro->setWordWrap(true);
    m_column->addWidget(intro);
}

void EditableListPane::showRows(const QList<Row>& rows)
{
    if (m_list) {
        // Hidden at once: the deletion waits for the event loop, and the old rows must not show
        // under the new ones till then.
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new QWidget(this);
    m_list->setObjectName(m_texts.rowsName);
    m_list->setMinimumHeight(400);
    auto* column = new QVBoxLayout(m_list);
    if (m_texts.rowMargins) {
        column->setContentsMargins(*m_texts.rowMargins);
    }
    for (const Row& row : rows) {
        column->addWidget(
            editableListRow(row.title, m_texts.rowTitleName, row.mark, row.edit, row.remove, m_list, row.extra));
    }
    if (rows.isEmpty()) {
        addEmptyState(
            column, m_texts.emptyHint, m_texts.emptyName, m_texts.addTitle, [this] { m_addAction(); }, m_list);
    }
    // The container is at least 400 pixels high; the stretch takes the spare height, so a few rows
    // stay together at the top.
    column->addStretch(1);
    m_column->addWidget(m_list);
}

// Empty before the first showRows call. The search starts at the current container, not at the
// pane, so a replaced container still waiting for its deletion adds no titles.
QStringList EditableListPane::rowTitles() const
{
    QStringList titles;
    if (!m_list) {
        return titles;
    }
    for (QPushButton* title : m_list->findChildren<QPushButton*>(m_texts.rowTitleName)) {
        titles << title->text();
    }
    return titles;
}

} // namespace corvane::ui

#include "moc_EditableListPane.cpp"
