#pragma once

#include "mainwindow/MainWindowModel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QShortcut;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

class LeadingSidebarToggleButton;
class PlusIconLumenoView;
class SidebarItemView;

/// The left column of the main window: the collapse toggle, Home and the chat without a brain, the
/// brain list with its create button, and Settings, Support Chat and Workflows at the bottom. It
/// only reads the window model and calls its actions.
class BrainSidebarLumenoView : public QWidget
{
    Q_OBJECT
public:
    explicit BrainSidebarLumenoView(mainwindow::MainWindowModel& model, QWidget* parent = nullptr);

    SidebarItemView* homeRow() const { return m_home; }
    SidebarItemView* defaultChatRow() const { return m_defaultChat; }
    /// The rows of the brain list, in list order (brains without a name have none).
    QList<SidebarItemView*> brainRows() const;
    SidebarItemView* rowFor(const QUuid& brainId) const { return m_rows.value(brainId); }
    PlusIconLumenoView* createButton() const { return m_create; }
    /// The create button scrolls with the list while the brains fit (10 or fewer).
    bool createButtonScrolls() const;
    QToolButton* settingsButton() const { return m_settings; }
    QToolButton* supportButton() const { return m_support; }
    QToolButton* workflowsButton() const { return m_workflows; }
    /// The program menu's button: null until a menu is given.
    QToolButton* programMenuButton() const { return m_programMenu; }
    /// On a desktop without a status area, the status menu's entries live here: a button at the
    /// bottom opens `menu`, which the window's owner keeps alive as long as the sidebar.
    void setProgramMenu(QMenu* menu);
    LeadingSidebarToggleButton* toggleButton() const { return m_toggle; }
    QLabel* knowledgeHeading() const { return m_heading; }
    /// Fills a brain's menu: New Chat, its sources, Add Files..., Settings, Share, Delete.
    void fillBrainMenu(QMenu& menu, const QUuid& brainId);
    /// Brings the widgets in line with the model now.
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    QToolButton* bottomButton(const QString& symbol, const QString& tooltip, mainwindow::SegmentIcon segment);

    mainwindow::MainWindowModel& m_model;
    QVBoxLayout* m_inner = nullptr;
    QHBoxLayout* m_topRow = nullptr;
    LeadingSidebarToggleButton* m_toggle = nullptr;
    SidebarItemView* m_home = nullptr;
    SidebarItemView* m_defaultChat = nullptr;
    QLabel* m_heading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listHost = nullptr;
    QVBoxLayout* m_list = nullptr;
    PlusIconLumenoView* m_create = nullptr;
    QWidget* m_bottom = nullptr;
    QToolButton* m_settings = nullptr;
    QToolButton* m_support = nullptr;
    QToolButton* m_workflows = nullptr;
    QToolButton* m_programMenu = nullptr;
    QShortcut* m_workflowsShortcut = nullptr;
    QHash<QUuid, SidebarItemView*> m_rows;
    QList<QUuid> m_rowOrder;
    /// Brains whose count this sidebar asked for; each row asks once, as it first appears.
    QSet<QUuid> m_countsAsked;
    /// The brains whose count this sidebar has seen arrive.
    QSet<QUuid> m_countsKnown;
    /// What the widgets show now, to skip rebuilding when nothing they show has changed.
    QString m_shownState;
    /// The part of it that places the widgets: the rest is the rows' badges.
    QString m_laidOutState;
    bool m_rebuildPending = false;
    /// Asks for the brain's count once as its row appears, and again once a change let it go.
    void followCount(const QUuid& brainId);
    bool m_appeared = false;
};

} // namespace corvane::ui
