/*
 * Shows a list of file names under a header that folds it away, with a field to filter it. A click
 * on the header, typing in the field and setFiles() each change one input and end in refresh(),
 * which rebuilds the rows from m_files, the filter text and m_collapsed.
 */
#include "ui/classic/BrainFilesView.h"

#include "foundation/DebugLog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

BrainFilesView::BrainFilesView(QWidget* parent)
    : QWidget(parent)
    , m_toggle(new QPushButton(this))
    , m_filter(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    m_toggle->setObjectName(QStringLiteral("loadedDataToggle"));
    m_toggle->setFlat(true);
    m_toggle->setMinimumHeight(30);
    m_toggle->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"));
    header->addWidget(m_toggle, 1);
    m_filter->setObjectName(QStringLiteral("loadedDataFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Search..."));
    m_filter->setMaximumWidth(200);
    m_filter->setTextMargins(8, 8, 8, 8);
    header->addWidget(m_filter);
    column->addLayout(header);
    m_list->setObjectName(QStringLiteral("loadedDataList"));
    m_list->setFixedHeight(150);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSpacing(2);
    column->addWidget(m_list);

    connect(m_toggle, &QPushButton::clicked, this, [this] {
        print("Toggling");
        setCollapsed(!m_collapsed);
    });
    connect(m_filter, &QLineEdit::textChanged, this, &BrainFilesView::refresh);
    // Sets the header text and visibility for the starting state, before any files are given.
    refresh();
}

// The match is on any part of the string, whatever the case: "REP" finds "docs/report.pdf". An
// empty filter lets each file through.
bool BrainFilesView::passes(const QString& file, const QString& filter)
{
    return filter.isEmpty() || file.contains(filter, Qt::CaseInsensitive);
}

void BrainFilesView::setFiles(QStringList files)
{
    m_files = std::move(files);
    refresh();
}

// Reads the rows from the widget after filtering. refresh() fills the list even while it is
// collapsed, so the rows are returned then too.
QStringList BrainFilesView::shownRows() const
{
    QStringList rows;
    for (int row = 0; row < m_list->count(); ++row) {
        rows.append(m_list->item(row)->text());
    }
    return rows;
}

void BrainFilesView::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    refresh();
}

void BrainFilesView::refresh()
{
    m_toggle->setText((m_collapsed ? QStringLiteral("\u203A  ") : QStringLiteral("\u2304  ")) + u"Loaded Data");
    m_filter->setVisible(!m_collapsed);
    m_list->setVisible(!m_collapsed);
    // The list owns its items, so clear() also deletes them; no pointer to an item may be kept
    // across a refresh.
    m_list->clear();
    for (const QString& file : std::as_const(m_files)) {
        if (passes(file, m_filter->text())) {
            // A path or an address, shown whole as plain text.
            auto* item = new QListWidgetItem(file, m_list);
            item->setToolTip(file);
        }
    }
}

} // namespace corvane::ui

#include "moc_BrainFilesView.cpp"
