/*
 * Shows a brain's files as a list or a grid, with search, filters, statistics and a footer around
 * them, and a dimming overlay while files are being removed. The controller holds the state:
 * clicks go to it, and its observed values come back as a request to rebuild. Requests are
 * gathered into one pass of the event loop, which refreshes the surroundings and then replaces the
 * row widgets. Rows exist only for the pages loaded so far; scrolling near the end, or a list too
 * short for its viewport, asks the controller for the next page.
 */
#include "ui/brain/filelist/BrainListViewLumeno.h"

#include "ui/brain/filelist/FileMenu.h"

#include "platform/AlertService.h"

#include "brain/BrainViewModel.h"
#include "ui/brain/filelist/BrainGridView.h"
#include "ui/brain/filelist/BrainListFileView.h"
#include "ui/brain/filelist/FileListHeaderRowLumeno.h"
#include "ui/brain/filelist/StatisticsRow.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace filelist_view_detail {

// The object name is how `applyColors` finds the dividers again when the appearance changes. It
// compares style sheets as text, so the format here and there must stay the same.
QFrame* horizontalDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("fileListDivider"));
    line->setStyleSheet(QStringLiteral("color: %1;").arg(CorvaneTheme::border().current().name(QColor::HexArgb)));
    return line;
}

/// How near the end of the list the scroll position must come for the next page to be built.
constexpr int pagingMargin = 120;

} // namespace filelist_view_detail

// `index` is a position in the controller's full file array and must be in range. It is kept for
// later clicks and menus, so a row is valid only for the array it was built from; a change of the
// array leads to new rows.
BrainFileRowWidget::BrainFileRowWidget(filelist::BrainFileListController* controller, int index, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_index(index)
{
    const BrainFiles row = controller->brainFilesArray.get().at(index);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(20, 0, 20, 0);
    line->setSpacing(0);
    m_check = new QToolButton;
    m_check->setAccessibleName(QStringLiteral("Select"));
    m_check->setAutoRaise(true);
    m_check->setCursor(Qt::PointingHandCursor);
    // The tick is read once. A changed selection rebuilds the rows, so nothing here updates the
    // box in place. An entry without an id is never ticked.
    const bool ticked = row.id && controller->selectedFileIDs.get().contains(*row.id);
    m_checkSymbol = ticked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    followAppearance(m_check, [this] {
        m_check->setIcon(symbolIcon(m_checkSymbol, withOpacity(AssetColor::activeIconLumeno().current(), 0.6), 16));
    });
    connect(m_check, &QToolButton::clicked, this, [this] {
        if (m_controller) {
            m_controller->toggleSelection(m_index);
        }
    });
    line->addWidget(m_check);
    const BrainFileHub::FileCounts counts = controller->getFileCounts(row);
    m_content = new BrainListFileView(row, counts.indexed, counts.nonIndexed, controller->isIndexing());
    line->addWidget(m_content, 1);
    m_menu = new QToolButton;
    m_menu->setAccessibleName(QStringLiteral("More"));
    m_menu->setAutoRaise(true);
    m_menu->setFixedWidth(30);
    m_menu->setCursor(Qt::PointingHandCursor);
    followAppearance(m_menu, [menu = m_menu] {
        menu->setIcon(symbolIcon(
            QStringLiteral("ellipsis.vertical"), withOpacity(AssetColor::iconColorLumeno().current(), 0.6), 16));
    });
    connect(m_menu, &QToolButton::clicked, this, [this] {
        if (m_controller) {
            // Built anew at each click, so the entries match the file's state at that moment; it
            // opens at the button's lower left corner.
            QMenu* menu = buildFileMenu(m_controller->contextMenuItems(m_index), this);
            menu->popup(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
        }
    });
    line->addWidget(m_menu);
    column->addLayout(line);
    m_progress = new QProgressBar;
    // Thousandths give the thin bar finer steps than percent would: a progress of 0.437 becomes
    // 437.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    // A slim line under the row's own columns, in the accent colour, with no frame of its own.
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                             "QProgressBar::chunk { background: palette(highlight); }"));
    m_progress->hide();
    auto* progressLine = new QHBoxLayout;
    progressLine->setContentsMargins(20, 0, 20, 0);
    progressLine->addWidget(m_progress);
    column->addLayout(progressLine);
    column->addWidget(filelist_view_detail::horizontalDivider());
    setCursor(Qt::PointingHandCursor);
    // A row being updated (a file, or a folder with files under way) shows how far it has come.
    const bool updating = row.isFile ? row.isLoaded == indexing::rawValue(indexing::FileLoadedType::UpdatedIndex)
                                     : counts.nonIndexed > 0;
    // The preview model is looked up by the id in upper case without braces, so the spelling
    // matters. With no id or no model the bar stays hidden.
    if (updating && row.id) {
        if (filelist::BrainFilesPreviewViewModel* preview
            = controller->getFilePreviewModel(row.id->toString(QUuid::WithoutBraces).toUpper())) {
            // Inside this block `show` is this lambda and not the widget's own method. Reaching
            // 1.0 hides the bar.
            const auto show = [this](double progress) {
                m_progress->setValue(int(progress * 1000));
                m_progress->setVisible(progress < 1.0);
            };
            // The value so far is applied by hand, then the subscription brings the later ones.
            show(preview->progressReal.get());
            preview->progressReal.subscribe(this, show);
        }
    }
}

void BrainFileRowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_controller) {
        // A click can end in this row being destroyed. The guard notices that, and the method
        // returns before the base class would touch a dead object.
        const QPointer<BrainFileRowWidget> self(this);
        m_controller->click(m_index);
        if (!self) {
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// Qt delivers the first release before the double click, so `click` has already run for this row
// when this arrives. The deferred call captures the controller and the index by value and nothing
// of the row.
void BrainFileRowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_controller) {
        // Opening a folder rebuilds the list, this row included: nothing of it is touched after.
        QTimer::singleShot(0, m_controller, [controller = m_controller, index = m_index] {
            if (controller) {
                controller->doubleClick(index);
            }
        });
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void BrainFileRowWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_controller) {
        buildFileMenu(m_controller->contextMenuItems(m_index), this)->popup(event->globalPos());
    }
}

// Explicitly hidden at the end, since a child widget would otherwise appear together with its
// parent.
FileDeletionOverlay::FileDeletionOverlay(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("deletionBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#deletionBox { background: rgba(0,0,0,153); border-radius: 12px; }"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto* spinner = new QProgressBar;
    // An empty range makes the bar a busy indicator, with no value to set.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    m_progress = new CorvaneText(QString(), TextStyleType::mediumText, 13, AdaptiveColor::fixed(Qt::white));
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    column->addWidget(new CorvaneText(QStringLiteral("Please wait..."), TextStyleType::regularText, 12,
                          AdaptiveColor::fixed(Qt::white), 0.7),
        0, Qt::AlignCenter);
    outer->addWidget(box);
    hide();
}

// With a total of 0 the count is hidden and emptied, which leaves the busy bar and the waiting
// text.
void FileDeletionOverlay::setProgress(const QString& fileName, int current, int total)
{
    m_progress->setVisible(total >= 1);
    m_progress->setText(total >= 1 ? filelist::removingText(fileName, current, total) : QString());
}

// Asks for visibility relative to the overlay, so the text can be read even while the overlay or
// its window is not on screen.
QString FileDeletionOverlay::progressText() const
{
    return m_progress->isVisibleTo(this) ? m_progress->text() : QString();
}

void FileDeletionOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An alpha of 77 out of 255 dims the view by about 30 percent; the box on top, at 153, by 60.
    painter.fillRect(rect(), QColor(0, 0, 0, 77));
}

// Takes ownership of the controller; the callbacks below hold it as a plain pointer, which is
// valid as long as this view lives. The order matters near the end: following the deletion state
// needs the scroll area, the footer and the overlay, and the first rebuild needs every part it
// refreshes.
BrainListViewLumeno::BrainListViewLumeno(
    std::unique_ptr<filelist::BrainFileListController> controller, AlertService* alerts, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_alerts(alerts)
{
    filelist::BrainFileListController* c = m_controller.get();
    m_top = new QVBoxLayout(this);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(20);

    auto* topBar = new QHBoxLayout;
    topBar->setContentsMargins(20, 12, 20, 0);
    topBar->setSpacing(16);
    m_search = new EnhancedSearchBar(c);
    m_search->setFixedWidth(320);
    topBar->addWidget(m_search, 0, Qt::AlignLeft);
    topBar->addStretch();
    m_tabs = new EnhancedFilterTabs(c);
    topBar->addWidget(m_tabs);
    m_layoutToggle = new QToolButton;
    m_layoutToggle->setObjectName(QStringLiteral("layoutToggle"));
    m_layoutToggle->setAccessibleName(QStringLiteral("Switch between list and grid"));
    m_layoutToggle->setAutoRaise(true);
    m_layoutToggle->setCursor(Qt::PointingHandCursor);
    m_layoutToggle->setIconSize(QSize(16, 16));
    connect(m_layoutToggle, &QToolButton::clicked, this, [this] { setShowsGrid(!m_showsGrid); });
    topBar->addWidget(m_layoutToggle);
    m_top->addLayout(topBar);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listBody = new QWidget;
    m_listLayout = new QVBoxLayout(m_listBody);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_header = new FileListHeaderRowLumeno(c);
    m_listLayout->addWidget(m_header);
    // The stretch must stay the last item: it pushes the rows to the top, and `rebuildRows`
    // inserts just before it.
    m_listLayout->addStretch();
    m_scroll->setWidget(m_listBody);
    m_top->addWidget(m_scroll, 1);

    auto* footerColumn = new QVBoxLayout;
    footerColumn->setSpacing(0);
    footerColumn->addWidget(filelist_view_detail::horizontalDivider());
    m_footerBar = new QWidget;
    m_footerBar->setObjectName(QStringLiteral("footerBar"));
    m_footerBar->setAttribute(Qt::WA_StyledBackground);
    applyColors();
    auto* footerRow = new QHBoxLayout(m_footerBar);
    footerRow->setContentsMargins(20, 12, 20, 12);
    m_footer = new FileCountFooter;
    footerRow->addWidget(m_footer);
    footerRow->addStretch();
    // Without a connected source there is no disconnect button, so later uses check the pointer.
    if (c->connectedSource()) {
        m_disconnect = new DisconnectSourceButton(c->connectedSource()->brainFileType, alerts);
        m_disconnect->onDisconnect = [c] {
            c->disconnectSource();
        };
        m_disconnect->onDisconnectSelected = [c](QSet<QUuid> ids) {
            c->disconnectSelectedFiles(ids);
        };
        footerRow->addWidget(m_disconnect);
    }
    footerColumn->addWidget(m_footerBar);
    m_top->addLayout(footerColumn);

    m_overlay = new FileDeletionOverlay(this);

    // The value itself is ignored: whatever changed, the rebuild reads the controller afresh.
    const auto changed = [this](const auto&) {
        scheduleRebuild();
    };
    c->brainFilesArray.subscribe(this, changed);
    c->displayedItemCount.subscribe(this, changed);
    c->searchText.subscribe(this, changed);
    c->selectedFileIDs.subscribe(this, changed);
    c->currentFilter.subscribe(this, changed);
    c->statistics.subscribe(this, changed);
    c->previousBrainNameList.subscribe(this, changed);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScroll(); });
    if (BrainViewModel* brains = c->brains()) {
        const auto progress = [this](const auto&) {
            followDeletion();
        };
        brains->removals().isDeletingFiles.subscribe(this, progress);
        brains->removals().deletionProgressCurrent.subscribe(this, progress);
        brains->removals().deletionProgressTotal.subscribe(this, progress);
        brains->removals().deletionProgressFileName.subscribe(this, progress);
    }
    followDeletion();
    setShowsGrid(false);
    // Run directly so that the view has its content at once. It also clears the pending flag,
    // which turns a rebuild queued earlier into a no-op.
    rebuildNow();
}

// The grid reads the controller, which goes before the children do.
BrainListViewLumeno::~BrainListViewLumeno()
{
    // Null if the grid was never opened, in which case this does nothing.
    delete m_grid;
}

// The grid is made when first asked for and then kept, with only its visibility switched. Its slot
// is looked up from the scroll area, because the statistics row inserted at the top shifts the
// indexes.
void BrainListViewLumeno::setShowsGrid(bool grid)
{
    m_showsGrid = grid;
    if (grid && !m_grid) {
        m_grid = new BrainGridView(*m_controller, this);
        m_grid->setObjectName(QStringLiteral("fileGrid"));
        m_top->insertWidget(m_top->indexOf(m_scroll) + 1, m_grid, 1);
    }
    m_scroll->setVisible(!grid);
    if (m_grid) {
        m_grid->setVisible(grid);
    }
    showLayoutToggleSymbol();
    m_layoutToggle->setToolTip(grid ? QStringLiteral("Show as List") : QStringLiteral("Show as Grid"));
}

// Several changes in one pass of the event loop cost one rebuild. The delay also lets a row finish
// handling the click that caused the change before the rows are replaced. The flag is tested again
// in the timer because a direct `rebuildNow` may have done the work meanwhile.
void BrainListViewLumeno::scheduleRebuild()
{
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending) {
            rebuildNow();
        }
    });
}

void BrainListViewLumeno::rebuildNow()
{
    m_rebuildPending = false;
    rebuildChrome();
    rebuildRows();
}

// The statistics row is replaced by a new one, while search, tabs and header are refreshed in
// place, so the field being typed into stays the same widget.
void BrainListViewLumeno::rebuildChrome()
{
    filelist::BrainFileListController* c = m_controller.get();
    if (m_statistics) {
        m_top->removeWidget(m_statistics);
        m_statistics->deleteLater();
    }
    m_statistics = new StatisticsRow(c->statistics.get(), c->autoSyncEnabled(), c->lastSynced());
    m_top->insertWidget(0, m_statistics);
    m_search->refresh();
    m_tabs->refresh();
    m_header->refresh();
    // The files of the rows this list shows (its source's, matching the search), not every file of
    // the brain, and not its rows: a folder is the files it holds.
    const filelist::BrainFileListController::FileTally files = c->visibleFileTally();
    m_footer->setCounts(files.shown, files.total);
    if (m_disconnect) {
        m_disconnect->setVisible(c->showsDisconnectButton());
        m_disconnect->setSelectedFileIDs(c->selectedFileIDs.get());
    }
}

void BrainListViewLumeno::rebuildRows()
{
    filelist::BrainFileListController* c = m_controller.get();
    // Taking rows out shrinks the range for a moment; that is no scroll of the user's.
    const QSignalBlocker quiet(m_scroll->verticalScrollBar());
    // Old rows are hidden at once so they are not drawn beside the new ones, but deleted later,
    // since one of them may still be handling an event.
    for (BrainFileRowWidget* row : std::as_const(m_rows)) {
        m_listLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Only the rows of the pages built so far exist; hidden rows take no widget.
    for (int index : c->visibleIndexes()) {
        auto* row = new BrainFileRowWidget(c, index, m_listBody);
        // Goes in before the closing stretch. With header and stretch the count is 2, so the first
        // row lands at 1 and the next at 2. Layout place and file index differ: visible indexes 0,
        // 3 and 4 fill places 1, 2 and 3.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rows.append(row);
    }
    if (m_listBody->isVisible()) {
        // Left to the queue, the rows showed and were laid out in the body's old height before the
        // scroll area heard the body grew: one frame showed them squeezed, their pictures cut at
        // the foot. They show now and the scroll area sizes the body for them before any paint.
        for (BrainFileRowWidget* row : std::as_const(m_rows)) {
            row->show();
        }
        // Sent, not posted, so the scroll area handles it before the next line; a sent event stays
        // owned by the caller and can live on the stack.
        QEvent settle(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &settle);
    }
    QTimer::singleShot(0, this, [this] { fillViewport(); });
}

// Covers the list that has no scroll bar to move. With a viewport of 600, a list of 300 asks for
// another page and one of 1200 does not; equal heights still ask. If the new page leads to a
// rebuild, that queues this check again, so pages are added until the view is filled. A hidden
// view loads nothing.
void BrainListViewLumeno::fillViewport()
{
    // Measured from the rows themselves: the scroll range may still be the old one here.
    if (m_listLayout->sizeHint().height() <= m_scroll->viewport()->height() && isVisible()) {
        m_controller->loadNextPage();
    }
}

void BrainListViewLumeno::followScroll()
{
    // Paging follows the scroll position: near the end (or when everything built fits the view,
    // which happens when hidden rows thin out a page) the next page is built.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // A range of zero is the layout settling, not a scroll: `fillViewport` answers that case.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - filelist_view_detail::pagingMargin && isVisible()) {
        m_controller->loadNextPage();
    }
}

// Safe to call at any time after construction: without a brain model nothing counts as being
// deleted, so the overlay is hidden and the list enabled.
void BrainListViewLumeno::followDeletion()
{
    BrainViewModel* brains = m_controller->brains();
    const bool deleting = brains && brains->removals().isDeletingFiles.get();
    if (brains) {
        m_overlay->setProgress(brains->removals().deletionProgressFileName.get(),
            brains->removals().deletionProgressCurrent.get(), brains->removals().deletionProgressTotal.get());
    }
    // The list and the footer take no input while files are being removed.
    m_scroll->setEnabled(!deleting);
    m_footerBar->setEnabled(!deleting);
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(deleting);
    if (deleting) {
        // Widgets made after the overlay, such as the grid or a new statistics row, are stacked
        // above it until it is raised.
        m_overlay->raise();
    }
}

// The symbol stands for the layout a click leads to, not the one on show. The colour is baked into
// the icon, so it has to be drawn again when the appearance changes.
void BrainListViewLumeno::showLayoutToggleSymbol()
{
    if (m_layoutToggle) {
        m_layoutToggle->setIcon(
            symbolIcon(m_showsGrid ? QStringLiteral("line.3.horizontal") : QStringLiteral("square.grid.2x2"),
                AssetColor::nonActiveTextLumeno().current(), 16));
    }
}

void BrainListViewLumeno::applyColors()
{
    showLayoutToggleSymbol();
    // The colour is written with its alpha, which the default colour name would drop, making the
    // half-transparent footer opaque.
    const QString footer = QStringLiteral("#footerBar { background: %1; }")
                               .arg(withOpacity(AssetColor::LumenoBgColor().current(), 0.5).name(QColor::HexArgb));
    if (m_footerBar && m_footerBar->styleSheet() != footer) {
        m_footerBar->setStyleSheet(footer);
    }
    const QString line = QStringLiteral("color: %1;").arg(CorvaneTheme::border().current().name(QColor::HexArgb));
    // The search goes through all descendants, so it reaches the dividers inside the rows as well
    // as the one above the footer.
    for (QFrame* divider : findChildren<QFrame*>(QStringLiteral("fileListDivider"))) {
        if (divider->styleSheet() != line) {
            divider->setStyleSheet(line);
        }
    }
}

void BrainListViewLumeno::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A style sheet is only set again when its colour changed, so this never calls for itself.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyColors();
    }
}

void BrainListViewLumeno::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The overlay is in no layout, so it has to follow the view's size by hand.
    m_overlay->setGeometry(rect());
}

// The controller passes to the view, and the view to `parent`; with a null parent the caller owns
// the result.
QWidget* makeBrainFileList(filelist::BrainFileListServices services, filelist::SourceScope scope,
    std::optional<ConnectedSource> connectedSource, AlertService* alerts, QWidget* parent)
{
    auto controller
        = std::make_unique<filelist::BrainFileListController>(std::move(services), scope, std::move(connectedSource));
    return new BrainListViewLumeno(std::move(controller), alerts, parent);
}

} // namespace corvane::ui

#include "moc_BrainListViewLumeno.cpp"
