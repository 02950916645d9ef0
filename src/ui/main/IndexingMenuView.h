#pragma once

#include "mainwindow/IndexingMenuModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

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
    class QVariantAnimation* m_animation;
    double m_offset = -1.0;
};

/// The collapsible card of the indexing run in progress: "Indexing -  done/total", a filter and one
/// row per file with its name and progress.
class IndexingMenuView : public QWidget
{
    Q_OBJECT
public:
    explicit IndexingMenuView(mainwindow::IndexingMenuModel& model, QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    QToolButton* chevron() const { return m_chevron; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    /// The file rows in list order.
    QList<QWidget*> rows() const { return m_rows; }
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeRow(const mainwindow::FileIndexing& entry);

    mainwindow::IndexingMenuModel& m_model;
    QLabel* m_header = nullptr;
    QToolButton* m_chevron = nullptr;
    QWidget* m_filter = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QWidget* m_listArea = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<QWidget*> m_rows;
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
