/*
 * Builds the controls that steer the file list: the column header with select-all and sort, the
 * search field and the status tabs. Input travels one way into the shared controller, and
 * refresh() carries the controller's state back into the widgets, so a click handler never alters
 * its own widget. Nothing here subscribes to the controller, so refresh() has to be called after
 * its state changes. The controller is held by a QPointer and checked before each use, because the
 * widgets do not own it. Colours are either read at paint time or, once baked into an icon or
 * style sheet, applied again through followAppearance().
 */
#include "ui/brain/filelist/FileListHeaderRowLumeno.h"
#include "foundation/CountText.h"

#include "brain/filelist/BrainFileListController.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace filelist_header_detail {

// The label is returned without a parent; adding it to a layout that sits on a widget hands over
// ownership.
QLabel* headerTitle(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    setAdaptiveRole(label, QPalette::WindowText, AssetColor::activeTextLumeno(), 0.7);
    return label;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    followAppearance(line, [line] {
        // HexArgb keeps the border colour's alpha, which the default name() format would drop. The
        // style sheet holds the colour as plain text, so it must be written again for another
        // appearance.
        line->setStyleSheet(QStringLiteral("color: %1;").arg(CorvaneTheme::border().current().name(QColor::HexArgb)));
    });
    return line;
}

} // namespace filelist_header_detail

FileListHeaderRowLumeno::FileListHeaderRowLumeno(filelist::BrainFileListController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    using namespace filelist_header_detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(divider());
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("headerStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    followAppearance(strip, [strip] {
        // The id selector limits the half-transparent background to the strip. A bare rule would
        // also apply to the labels and buttons inside and tint them a second time.
        strip->setStyleSheet(QStringLiteral("#headerStrip { background: %1; }")
                                 .arg(withOpacity(AssetColor::LumenoBgColor().current(), 0.5).name(QColor::HexArgb)));
    });
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(20, 6, 20, 6);
    m_selectAll = new QToolButton;
    m_selectAll->setAccessibleName(QStringLiteral("Select all"));
    m_selectAll->setAutoRaise(true);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_selectAll);
    auto* name = headerTitle(QStringLiteral("NAME"));
    // The titled columns are fixed at 400, 100 and 90 pixels and the last cell at 30; the three
    // stretches between them share the remaining width. The 12 pixel margin set below lies inside
    // the 400, leaving 388 for the text.
    name->setFixedWidth(400);
    name->setContentsMargins(12, 0, 0, 0);
    row->addWidget(name);
    row->addStretch();
    auto* status = headerTitle(QStringLiteral("STATUS"));
    status->setFixedWidth(100);
    status->setAlignment(Qt::AlignCenter);
    row->addWidget(status);
    row->addStretch();
    m_sort = new QToolButton;
    m_sort->setAutoRaise(true);
    m_sort->setText(QStringLiteral("INDEXED"));
    m_sort->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A button that shows its text beside the icon puts the icon first; the reversed direction
    // moves the arrow to the right of INDEXED.
    m_sort->setLayoutDirection(Qt::RightToLeft);
    m_sort->setFont(name->font());
    m_sort->setFixedWidth(90);
    m_sort->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_sort);
    row->addStretch();
    // An empty cell that keeps the last 30 pixels free, as a column without a title.
    auto* menuCell = new QWidget;
    menuCell->setFixedWidth(30);
    row->addWidget(menuCell);
    column->addWidget(strip);
    column->addWidget(divider());

    connect(m_selectAll, &QToolButton::clicked, this, [this] {
        if (m_controller) {
            m_controller->pressSelectAll();
        }
    });
    connect(m_sort, &QToolButton::clicked, this, [this] {
        if (m_controller) {
            m_controller->toggleSort();
        }
    });
    // The symbols are drawn in the appearance's colours: drawn again when it changes.
    followAppearance(this, [this] { refresh(); });
}

QString FileListHeaderRowLumeno::selectAllSymbol() const
{
    // A destroyed controller counts as nothing selected. There is no default label, so a compiler
    // can point out a new enumerator that is not handled here.
    switch (m_controller ? m_controller->selectAll() : filelist::SelectAllState::none) {
    case filelist::SelectAllState::all:
        return QStringLiteral("checkmark.square.fill");
    case filelist::SelectAllState::some:
        return QStringLiteral("minus.square.fill");
    case filelist::SelectAllState::none:
        break;
    }
    return QStringLiteral("square");
}

QString FileListHeaderRowLumeno::sortSymbol() const
{
    // The && binds tighter than the ?:, so a missing controller also gives "arrow.down".
    return m_controller && m_controller->sortAscending.get() ? QStringLiteral("arrow.up")
                                                             : QStringLiteral("arrow.down");
}

// Both icons are images with state and colour drawn in, so this is needed after a controller
// change as well as after an appearance change.
void FileListHeaderRowLumeno::refresh()
{
    m_selectAll->setIcon(symbolIcon(selectAllSymbol(), AssetColor::activeIconLumeno().current(), 16));
    m_sort->setIcon(symbolIcon(sortSymbol(), withOpacity(AssetColor::activeTextLumeno().current(), 0.7), 11));
}

EnhancedSearchBar::EnhancedSearchBar(filelist::BrainFileListController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* glass = new QLabel;
    followAppearance(glass, [glass] {
        // Rendering at the label's own pixel ratio keeps the symbol sharp on high-density screens.
        glass->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), AssetColor::nonActiveTextLumeno().current(),
            12, glass->devicePixelRatioF()));
    });
    row->addWidget(glass);
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The field stays transparent so that the rounded background painted by the bar shows through.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    QFont font = m_field->font();
    font.setPixelSize(13);
    m_field->setFont(font);
    row->addWidget(m_field, 1);
    // textEdited fires only for the user's edits, not for setText(), so the write in refresh()
    // cannot loop back into the controller.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_controller) {
            m_controller->searchText.set(text);
        }
    });
    refresh();
}

void EnhancedSearchBar::refresh()
{
    if (!m_controller) {
        return;
    }
    m_field->setPlaceholderText(
        QStringLiteral("Search ") + countText(m_controller->statistics.get().total, QStringLiteral("file")) + u"...");
    // setText() moves the cursor to the end and drops the undo history. Skipping equal text lets
    // the user insert an x into "ab" and keep typing after the x in "axb".
    if (m_field->text() != m_controller->searchText.get()) {
        m_field->setText(m_controller->searchText.get());
    }
}

void EnhancedSearchBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(AssetColor::selectedBGLumeno().current(), 0.7));
    painter.drawRoundedRect(rect(), 6, 6);
}

FilterTabButton::FilterTabButton(filelist::FilterBrainFileStatus status, QWidget* parent)
    : QAbstractButton(parent)
    , m_status(status)
{
    setText(filelist::tabLabel(status));
    setCursor(Qt::PointingHandCursor);
    QFont font = corvaneFont(TextStyleType::regularText, 12);
    setFont(font);
}

// The badge is part of the size hint, so the layout must be told as well; update() alone would
// repaint within the old width.
void FilterTabButton::setState(std::optional<int> count, bool isSelected)
{
    m_count = count;
    m_isSelected = isSelected;
    updateGeometry();
    update();
}

QString FilterTabButton::badgeText() const
{
    // An unset count and a count below 1 both give an empty text. sizeHint() and paintEvent() both
    // rely on this, so room is reserved exactly when a badge is drawn.
    return m_count && *m_count >= 1 ? QString::number(*m_count) : QString();
}

QSize FilterTabButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // 28 is 14 pixels of padding on both sides of the label. A badge adds a gap of 6 and its
    // digits plus 12: a 40 pixel label with 12 pixel digits gives 68 + 6 + 12 + 12 = 98.
    int width = metrics.horizontalAdvance(text()) + 28;
    if (!badgeText().isEmpty()) {
        const QFontMetrics badge(corvaneFont(TextStyleType::semiBold, 10));
        width += 6 + badge.horizontalAdvance(badgeText()) + 12;
    }
    return { width, metrics.height() + 12 };
}

void FilterTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_isSelected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AssetColor::contentCardLumeno().current());
        painter.drawRoundedRect(rect(), 6, 6);
    }
    const QColor textColor = m_isSelected ? AssetColor::activeTextLumeno().current()
                                          : withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.7);
    painter.setPen(textColor);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    QRect textRect(14, 0, textWidth, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    const QString badge = badgeText();
    if (!badge.isEmpty()) {
        const QFont badgeFont = corvaneFont(TextStyleType::semiBold, 10);
        const QFontMetrics badgeMetrics(badgeFont);
        // QRect::right() is the last pixel inside, hence 7 for a gap of 6. With a 40 pixel label
        // it is 53, so the pill starts at 60; with 12 pixel digits it ends at 84, leaving 14 of
        // the 98 in sizeHint(). Change the numbers in both places together.
        const QRect pill(textRect.right() + 7, (height() - badgeMetrics.height() - 4) / 2,
            badgeMetrics.horizontalAdvance(badge) + 12, badgeMetrics.height() + 4);
        const QColor tone = AssetColor::nonActiveTextLumeno().current();
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(tone, m_isSelected ? 0.15 : 0.12));
        painter.drawRoundedRect(pill, 6, 6);
        painter.setPen(withOpacity(tone, 0.7));
        painter.setFont(badgeFont);
        painter.drawText(pill, Qt::AlignCenter, badge);
    }
}

EnhancedFilterTabs::EnhancedFilterTabs(filelist::BrainFileListController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    for (filelist::FilterBrainFileStatus status : filelist::allFilterStatuses()) {
        auto* tab = new FilterTabButton(status);
        // The status is captured by value, since the loop variable is gone by the time of a click.
        connect(tab, &QAbstractButton::clicked, this, [this, status] {
            if (m_controller) {
                m_controller->chooseFilter(status);
            }
        });
        row->addWidget(tab);
        m_tabs.append(tab);
    }
    // The strip takes just the width its tabs ask for and does not stretch with the window.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    refresh();
}

FilterTabButton* EnhancedFilterTabs::tab(filelist::FilterBrainFileStatus status) const
{
    for (FilterTabButton* tab : m_tabs) {
        if (tab->status() == status) {
            return tab;
        }
    }
    // Reached for a status that has no tab, so callers must be ready for null.
    return nullptr;
}

void EnhancedFilterTabs::refresh()
{
    if (!m_controller) {
        return;
    }
    // as_const keeps the loop from detaching the implicitly shared list.
    for (FilterTabButton* tab : std::as_const(m_tabs)) {
        tab->setState(m_controller->badgeCount(tab->status()), m_controller->currentFilter.get() == tab->status());
    }
    // Badges that come or go change the tabs' widths, and with them the fixed width of the strip.
    updateGeometry();
}

void EnhancedFilterTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(AssetColor::selectedBGLumeno().current(), 0.6));
    painter.drawRoundedRect(rect(), 6, 6);
}

} // namespace corvane::ui

#include "moc_FileListHeaderRowLumeno.cpp"
