#pragma once

#include "brain/filelist/BrainFileListController.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>

class QMenu;
class QTimer;

namespace corvane::ui {

/// The grid's cells: the rows of the file list that are drawn (their source, the search), each
/// with its picture made once per row and its status.
class BrainGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        ListIndexRole = Qt::UserRole + 1,
        NameRole,
        PictureRole,
        PictureNameRole,
        SealRole,
        HasIdRole,
        SyncsRole,
        /// A web page or video: drawn as a card (picture, title, one line of description).
        IsCardRole,
        DescriptionRole,
        /// The card's red mark: the page was never read and its processing ended.
        FailedMarkRole,
        /// A folder of the links or videos: drawn as a folder card with the number of its links.
        IsFolderCardRole,
        /// "1 file", "3 files"; empty for a folder without links.
        FileCountRole,
    };

    explicit BrainGridModel(filelist::BrainFileListController& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Reads the list's drawn rows again.
    void reload();

private:
    struct Cell
    {
        int listIndex = 0;
        BrainFiles row;
        QPixmap picture;
        QString pictureName;
        bool folderCard = false;
        int fileCount = 0;
    };

    filelist::BrainFileListController& m_list;
    QList<Cell> m_cells;
};

/// The brain's files as a grid of tiles over the file list's own rows, menu and banners: a click
/// shows a troubled row's banner (and opens a web page that has no error in the browser), a
/// double click opens a folder, the ellipsis of a hovered tile (or a right click) opens the row's
/// menu. Columns adapt to the width: at least 250 wide for web pages and videos, 127 otherwise.
class BrainGridView : public QListView
{
    Q_OBJECT
public:
    static constexpr int tileHeight = 160;
    /// Web pages and videos are cards: picture, two lines of title and one of description.
    static constexpr int cardHeight = 215;

    explicit BrainGridView(filelist::BrainFileListController& list, QWidget* parent = nullptr);

    filelist::BrainFileListController& list() const { return m_list; }
    BrainGridModel& cells() const { return *m_cells; }
    /// The smallest column width for the list's kind of source.
    int minimumColumnWidth() const;
    /// The height of a row of tiles or cards.
    int rowHeight() const;
    /// The menu of the tile at `row` (the file list's items, in order); the caller owns it.
    QMenu* menuFor(int row, QWidget* parent) const;
    /// The ellipsis zone of a tile (top right), in viewport coordinates.
    QRect ellipsisRect(const QModelIndex& index) const;
    /// The tile the pointer is over; invalid when none.
    QModelIndex hoveredIndex() const { return m_hovered; }

    /// The status popover of a tile that failed, is not indexed or is a folder: it opens after the
    /// pointer rests `show` ms on the tile (never while a run indexes), and closes `leaveTile` ms
    /// after the pointer left the tile, or `leavePopover` ms after it left the popover, unless it
    /// went into the popover (or back) meanwhile.
    void setHoverDelays(int show, int leaveTile, int leavePopover);
    /// The popover while it is open; none otherwise.
    QWidget* statusPopover() const;
    /// The popover's text (error or state, and a folder's counts).
    QString statusPopoverText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layoutColumns();
    void scheduleReload();
    void tileClicked(const QModelIndex& index);
    void showMenu(int row, const QPoint& globalPos);
    void hoverMoved(const QModelIndex& index);
    void openStatusPopover();
    void closeStatusPopover();
    bool wantsStatusPopover(const QModelIndex& index) const;

    filelist::BrainFileListController& m_list;
    BrainGridModel* m_cells = nullptr;
    QPersistentModelIndex m_hovered;
    /// The tile the left button went down on; a release clicks only that tile, and only when the
    /// press was not the second of a double click (the tiles may be replaced meanwhile).
    QPersistentModelIndex m_pressed;
    bool m_reloadScheduled = false;
    QTimer* m_showTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
    int m_leaveTileMs = 200;
    int m_leavePopoverMs = 100;
    class StatusPopover* m_popover = nullptr;
    QPersistentModelIndex m_popoverIndex;
};

} // namespace corvane::ui
