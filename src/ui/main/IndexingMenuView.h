#pragma once

#include "mainwindow/IndexingMenuModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPainter;
class QRectF;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QToolButton;
class QVariantAnimation;

namespace corvane::ui {

class IconButtonLumenoView;

/// The indeterminate bar of a file being indexed: a band sweeping across the track every 1.5 s,
/// only while it is on screen.
class InfiniteLoadingView : public QWidget
{
    Q_OBJECT
public:
    explicit InfiniteLoadingView(QWidget* parent = nullptr);
    double animationOffset() const { return m_offset; }
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_animation;
    double m_offset = -1.0;
};

/// Paints the sweeping band of an indeterminate bar at `offset` (-1 … 1.5 of the track's width).
void paintLoadingBand(QPainter& painter, const QRectF& track, double offset, bool dark);

/// The run's entries as a Qt list model, following the indexing model's row announcements.
class IndexingFilesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        /// int 0 … 100.
        PercentRole = Qt::UserRole + 1,
        /// bool: the file is being indexed (the bar sweeps instead of filling).
        IndexingRole,
        /// The path and the display name, which the filter searches.
        SearchRole,
        /// Why the file was not indexed; empty while it is on its way or once it is indexed.
        FailureRole,
    };

    explicit IndexingFilesModel(mainwindow::IndexingMenuModel& model, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void applied(qsizetype firstAppended, const QList<qsizetype>& rewritten);

    mainwindow::IndexingMenuModel& m_model;
    // Rows announced to the view; the entries may already hold more.
    int m_count = 0;
};

/// The collapsible card of the indexing run in progress: "Indexing -  done/total", a filter and one
/// row per file with its name and progress. The rows are a list view over the run's entries, painted
/// by a delegate: an update redraws the rows it changed, so a run of thousands of files costs each
/// update what a run of ten does.
class IndexingMenuView : public QWidget
{
    Q_OBJECT
public:
    explicit IndexingMenuView(mainwindow::IndexingMenuModel& model, QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    QLabel* waitNotice() const { return m_waitNotice; }
    IconButtonLumenoView* chevron() const { return m_chevron; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    /// The file rows in list order, as the filter leaves them; `IndexingFilesModel`'s roles read them.
    QListView* list() const { return m_listView; }
    /// The band of the files being indexed sweeps while the card is on screen.
    bool isSweeping() const;
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Redraws the rows in view whose file is being indexed.
    void sweepVisibleRows();

    mainwindow::IndexingMenuModel& m_model;
    QLabel* m_header = nullptr;
    QLabel* m_waitNotice = nullptr;
    IconButtonLumenoView* m_chevron = nullptr;
    QWidget* m_filter = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    IndexingFilesModel* m_files = nullptr;
    QSortFilterProxyModel* m_filtered = nullptr;
    QListView* m_listView = nullptr;
    QVariantAnimation* m_sweep = nullptr;
    std::function<void()> m_fit;
    // The chevron drawn: -1 none yet, else whether it shows the expanded card.
    int m_chevronShown = -1;
    bool m_pending = false;
};

/// Where a knowledge-base panel keeps the indexing card: the card shows, at the row's trailing
/// end, while the run in progress is the shown brain's and has taken up files; each showing gets
/// a fresh card (expanded, no filter).
class IndexingCardSlot : public QWidget
{
    Q_OBJECT
public:
    /// `runsForShownBrain`: an indexing run holds the lock for the brain the panel shows.
    IndexingCardSlot(
        mainwindow::IndexingMenuModel& model, std::function<bool()> runsForShownBrain, QWidget* parent = nullptr);

    /// The card shown; none while hidden.
    IndexingMenuView* card() const { return m_card; }
    /// Looks again at the run and the files (the model's own changes are followed already).
    void reevaluate();

private:
    mainwindow::IndexingMenuModel& m_model;
    std::function<bool()> m_runsForShownBrain;
    QPointer<IndexingMenuView> m_card;
};

} // namespace corvane::ui
