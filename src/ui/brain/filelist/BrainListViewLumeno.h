#pragma once

#include "brain/filelist/BrainFileListController.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QLabel;
class QProgressBar;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

class BrainGridView;
class BrainListFileView;
class DisconnectSourceButton;
class EnhancedFilterTabs;
class EnhancedSearchBar;
class FileCountFooter;
class FileListHeaderRowLumeno;
class StatisticsRow;

/// One built row: its check box, the row content and the menu button. Clicks on it go to the
/// controller by the row's index.
class BrainFileRowWidget : public QWidget
{
    Q_OBJECT
public:
    BrainFileRowWidget(filelist::BrainFileListController* controller, int index, QWidget* parent = nullptr);
    int index() const { return m_index; }
    QToolButton* checkBox() const { return m_check; }
    QToolButton* menuButton() const { return m_menu; }
    BrainListFileView* content() const { return m_content; }
    /// "checkmark.square.fill" or "square".
    QString checkSymbol() const { return m_checkSymbol; }
    /// The row's indexing progress while it is being updated; hidden otherwise.
    QProgressBar* progressBar() const { return m_progress; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<filelist::BrainFileListController> m_controller;
    int m_index;
    QToolButton* m_check = nullptr;
    QToolButton* m_menu = nullptr;
    BrainListFileView* m_content = nullptr;
    QProgressBar* m_progress = nullptr;
    QString m_checkSymbol;
};

/// The dimmed layer with "Removing … (i of n)" while files are being removed.
class FileDeletionOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit FileDeletionOverlay(QWidget* parent = nullptr);
    void setProgress(const QString& fileName, int current, int total);
    QString progressText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_progress = nullptr;
};

/// The file list of one connected source of the selected brain: statistics, search and status
/// tabs, the paged rows under their header, the file count and the disconnect button. It owns its
/// controller and redraws whenever the controller or the brain controller announces a change.
class BrainListViewLumeno : public QWidget
{
    Q_OBJECT
public:
    BrainListViewLumeno(
        std::unique_ptr<filelist::BrainFileListController> controller, AlertService* alerts, QWidget* parent = nullptr);
    ~BrainListViewLumeno() override;

    filelist::BrainFileListController* controller() const { return m_controller.get(); }
    QList<BrainFileRowWidget*> rows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scroll; }
    FileListHeaderRowLumeno* header() const { return m_header; }
    EnhancedSearchBar* searchBar() const { return m_search; }
    EnhancedFilterTabs* tabs() const { return m_tabs; }
    FileCountFooter* footer() const { return m_footer; }
    DisconnectSourceButton* disconnectButton() const { return m_disconnect; }
    StatisticsRow* statisticsRow() const { return m_statistics; }
    FileDeletionOverlay* overlay() const { return m_overlay; }
    /// Switches between the rows and the grid of tiles over the same files; the rows come first.
    QToolButton* layoutToggle() const { return m_layoutToggle; }
    bool showsGrid() const { return m_showsGrid; }
    void setShowsGrid(bool grid);
    /// The grid, once it was first shown.
    BrainGridView* grid() const { return m_grid; }
    /// Rebuilds at once what a change scheduled (tests call it instead of spinning the loop).
    void rebuildNow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The footer's and the lines' colours of the current appearance, again after every switch.
    void applyColors();
    void showLayoutToggleSymbol();
    void scheduleRebuild();
    void rebuildRows();
    void rebuildChrome();
    void followScroll();
    void fillViewport();
    void followDeletion();

    std::unique_ptr<filelist::BrainFileListController> m_controller;
    QPointer<AlertService> m_alerts;
    QVBoxLayout* m_top = nullptr;
    StatisticsRow* m_statistics = nullptr;
    EnhancedSearchBar* m_search = nullptr;
    EnhancedFilterTabs* m_tabs = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listBody = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    FileListHeaderRowLumeno* m_header = nullptr;
    QList<BrainFileRowWidget*> m_rows;
    QWidget* m_footerBar = nullptr;
    FileCountFooter* m_footer = nullptr;
    DisconnectSourceButton* m_disconnect = nullptr;
    FileDeletionOverlay* m_overlay = nullptr;
    QToolButton* m_layoutToggle = nullptr;
    BrainGridView* m_grid = nullptr;
    bool m_showsGrid = false;
    bool m_rebuildPending = false;
};

/// Makes the file list of one source of the selected brain, ready to be placed in a window.
QWidget* makeBrainFileList(filelist::BrainFileListServices services, filelist::SourceScope scope,
    std::optional<ConnectedSource> connectedSource, AlertService* alerts, QWidget* parent = nullptr);

} // namespace corvane::ui
