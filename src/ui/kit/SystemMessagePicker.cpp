/*
 * Lets the user pick one text from a searchable list and hands it to the host through a signal.
 * The dialog keeps the full list and gives the view a filtered copy on each change of the search
 * text. The view holds the state that counts, an index moved by the keys and a selected text, and
 * the row delegate reads that text back to decide which rows to highlight. Qt's own item selection
 * is switched off, so changes go through setSelectedString(), which repaints and signals. Key
 * presses work from the dialog as well as from the list, so the search field can keep the focus.
 */
#include "ui/kit/SystemMessagePicker.h"

#include "foundation/DebugLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane::ui {

namespace system_message_picker_detail {

// One row: the text, plain, at most three lines, a bar and a tint when its text is the selected one.
class RowDelegate : public QStyledItemDelegate
{
public:
    // The cast is needed because a QObject parent cannot be const; the list becomes the owner,
    // while the delegate itself only reads from it.
    explicit RowDelegate(const PopUpScreenListView* list)
        : QStyledItemDelegate(const_cast<PopUpScreenListView*>(list))
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The same height for each row, which setUniformItemSizes() in the list relies on.
        return { option.rect.width(), 50 };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        // Compares texts because the view's selection mode is NoSelection, so option.state cannot
        // tell which row is chosen.
        const bool selected = text == m_list->selectedString();
        painter->save();
        if (selected) {
            painter->fillRect(option.rect, withOpacity(AssetColor::selectedBGLumeno().current(), 0.4));
            painter->fillRect(
                QRect(option.rect.topLeft(), QSize(5, option.rect.height())), AssetColor::selectedBGLumeno().current());
        }
        const QFont font = corvaneFont(TextStyleType::regularText, 12);
        painter->setFont(font);
        painter->setPen(KitColor::primary4().current());
        const QRect area = option.rect.adjusted(selected ? 9 : 13, 2, -8, -2);
        const QFontMetrics metrics(font);
        // At most three lines; the third ends in an ellipsis when the text goes on.
        QStringList lines;
        QString rest = text;
        // A newline would break the line inside drawText() and upset the line count, so it becomes
        // a space.
        rest.replace(u'\n', u' ');
        for (int line = 0; line < 3 && !rest.isEmpty(); ++line) {
            int fit = rest.size();
            // Starts with all that is left and steps back one space at a time until it fits; a
            // word too long for the line is cut character by character. If "alpha beta gamma" is
            // too wide, fit drops from 16 to 10, giving "alpha beta" and leaving "gamma".
            while (fit > 0 && metrics.horizontalAdvance(rest.left(fit)) > area.width()) {
                const int space = rest.lastIndexOf(u' ', fit - 1);
                fit = space > 0 ? space : fit - 1;
            }
            // In an area narrower than one character fit reaches 0; taking at least one character
            // keeps the text moving forward.
            fit = std::max(fit, 1);
            if (line == 2 && fit < rest.size()) {
                // Gets the whole remainder rather than the fitted part, since elidedText() adds
                // the ellipsis only to text that is too wide.
                lines.append(metrics.elidedText(rest, Qt::ElideRight, area.width()));
                break;
            }
            lines.append(rest.left(fit));
            rest = rest.mid(fit).trimmed();
        }
        const int height = metrics.height() + 4;
        // Centres the block in the row. With a line height of 19, two lines in an area of 46 start
        // (46 - 38) / 2 = 4 below its top; a block taller than the area starts at the top.
        int y = area.top() + std::max(0, (area.height() - height * int(lines.size())) / 2);
        for (const QString& line : lines) {
            painter->drawText(QRect(area.left(), y, area.width(), height), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += height;
        }
        painter->restore();
    }

private:
    const PopUpScreenListView* m_list;
};

} // namespace system_message_picker_detail

PopUpScreenListView::PopUpScreenListView(QWidget* parent)
    : QListView(parent)
    , m_model(new QStringListModel(this))
{
    setObjectName(QStringLiteral("popUpScreenList"));
    setModel(m_model);
    setItemDelegate(new system_message_picker_detail::RowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Rows and m_list share their numbering, because blank rows are hidden rather than
        // removed. The next arrow key therefore goes on from the clicked row.
        m_index = index.row();
        setSelectedString(m_list.value(index.row()));
    });
}

bool PopUpScreenListView::isBlank(const QString& entry)
{
    // Scanning back from the end is enough, since the first character that is not a space or tab
    // settles it. A newline counts as content: " \t" is blank, "\n" is not.
    qsizetype end = entry.size();
    while (end > 0
        && (entry[end - 1] == u' ' || entry[end - 1] == u'\t' || entry[end - 1].category() == QChar::Separator_Space)) {
        --end;
    }
    return end == 0;
}

void PopUpScreenListView::setList(const QStringList& list)
{
    m_list = list;
    // Resetting the model makes the view forget its hidden rows, so the blank ones must be hidden
    // after this call, each time.
    m_model->setStringList(list);
    for (int row = 0; row < list.size(); ++row) {
        setRowHidden(row, isBlank(list[row]));
    }
    viewport()->update();
}

void PopUpScreenListView::selectCurrentEntry()
{
    // Does nothing for an empty list or for an index that a filter has left past the end.
    if (m_index >= 0 && m_index < m_list.size()) {
        setSelectedString(m_list[m_index]);
    }
}

void PopUpScreenListView::moveDown()
{
    if (m_list.isEmpty()) {
        return;
    }
    // With three entries the index goes 0, 1, 2, 0. An index left at 7 by a longer list also goes
    // to 0.
    m_index = m_index >= m_list.size() - 1 ? 0 : m_index + 1;
    afterMove();
}

void PopUpScreenListView::moveUp()
{
    if (m_list.isEmpty()) {
        return;
    }
    // An index a filter left beyond the shortened list goes to its last row.
    m_index = m_index > m_list.size() - 1 ? int(m_list.size()) - 1 : std::max(0, m_index - 1);
    afterMove();
}

void PopUpScreenListView::afterMove()
{
    // Needs m_index to be inside m_list; both callers make sure of it by returning early on an
    // empty list.
    const QString& entry = m_list[m_index];
    // The index stays on the blank entry while the earlier selection stands, so the next key press
    // moves on past it.
    if (isBlank(entry)) {
        return;
    }
    setSelectedString(entry);
    scrollTo(m_model->index(m_index), QAbstractItemView::PositionAtCenter);
}

void PopUpScreenListView::setSelectedString(const QString& text)
{
    m_selected = text;
    viewport()->update();
    // Sent even when the text is the same as before, for example when Up is pressed on the first
    // entry.
    Q_EMIT selectedStringChanged(text);
}

void PopUpScreenListView::keyPressEvent(QKeyEvent* event)
{
    // Some platforms, macOS among them, mark the arrow keys as keypad keys, so that modifier is
    // let through.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Down) {
            moveDown();
            return;
        }
        if (event->key() == Qt::Key_Up) {
            moveUp();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

SystemMessagePickerView::SystemMessagePickerView(QStringList systemMessageList, QWidget* parent)
    : QDialog(parent)
    , m_all(std::move(systemMessageList))
{
    setObjectName(QStringLiteral("systemMessagePicker"));
    setWindowModality(Qt::WindowModal);
    setMaximumWidth(1018);
    setMinimumHeight(450);
    setMaximumHeight(570);
    resize(760, 480);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_search = new PopUpScreenView(this);
    top->addWidget(m_search, 1);
    auto* close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    close->setObjectName(QStringLiteral("pickerClose"));
    m_close = close;
    top->addWidget(close);
    column->addLayout(top);
    m_listView = new PopUpScreenListView(this);
    m_listView->setList(m_all);
    column->addWidget(m_listView, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // The chord is Ctrl+Return here (Command+Return in the design).
    auto* use = new QPushButton(QStringLiteral("Use (Ctrl + \u21B5)"), this);
    use->setObjectName(QStringLiteral("pickerUse"));
    // Push buttons in a QDialog are auto-default, which would let a bare Return press this one.
    use->setAutoDefault(false);
    use->setCursor(Qt::PointingHandCursor);
    use->setFixedHeight(30);
    use->setFont(corvaneFont(TextStyleType::regularText, 12));
    use->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 8px; "
                                      "padding: 0 20px; }")
                           .arg(cssColor(AssetColor::contentCardLumeno().current()),
                               cssColor(AssetColor::activeTextLumeno().current())));
    m_use = use;
    bottom->addWidget(use);
    column->addLayout(bottom);
    connect(m_search, &QLineEdit::textChanged, this,
        [this](const QString& search) { m_listView->setList(filtered(m_all, search)); });
    connect(use, &QPushButton::clicked, this, &SystemMessagePickerView::use);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
}

QStringList SystemMessagePickerView::filtered(const QStringList& list, const QString& search)
{
    // The search text is not trimmed: a single space keeps only the entries that contain a space.
    if (search.isEmpty()) {
        return list;
    }
    QStringList kept;
    for (const QString& entry : list) {
        if (entry.contains(search, Qt::CaseInsensitive)) {
            kept.append(entry);
        }
    }
    return kept;
}

void SystemMessagePickerView::use()
{
    // Takes a copy, so a slot that changes the selection during the signal cannot change what is
    // handed over. The text may belong to a row the current search hides.
    const QString chosen = m_listView->selectedString();
    if (chosen.isEmpty()) {
        reject();
        return;
    }
    print("SystemMessage picked");
    // Sent before accept(), so the host has the message by the time the dialog reports that it is
    // finished.
    Q_EMIT used(chosen);
    accept();
}

void SystemMessagePickerView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first entry is selected as the list appears, once per opening.
    if (!m_appeared) {
        // Stays set for the life of the dialog object, so showing it again keeps the selection the
        // user had made.
        m_appeared = true;
        m_listView->selectCurrentEntry();
    }
}

void SystemMessagePickerView::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries the keypad modifier; with that removed, Ctrl with either Enter
    // key counts as the chord.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
        use();
        return;
    }
    // A single-line edit leaves Up and Down unhandled, so they arrive here from the search field
    // and move the list while the user types.
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Down) {
        m_listView->moveDown();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Up) {
        m_listView->moveUp();
        return;
    }
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A bare Return must not close the sheet as a default button would.
        return;
    }
    // The rest keeps its usual meaning, including Escape, which rejects the dialog.
    QDialog::keyPressEvent(event);
}

} // namespace corvane::ui

#include "moc_SystemMessagePicker.cpp"
