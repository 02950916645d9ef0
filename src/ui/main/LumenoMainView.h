#pragma once

#include "ui/main/MainContentView.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace corvane::ui {

class BrainSidebarLumenoView;
namespace onboarding {
class UserRoleSelectionView;
}
class BrainSpotlightOverlay;
class FocusRing;

/// The role question: one card per role, a field for the user's own role, and Save. It is a sheet
/// inside the window, over its content, not a window of its own.
class RoleSelectionSheetView : public QFrame
{
    Q_OBJECT
public:
    explicit RoleSelectionSheetView(mainwindow::MainWindowModel& model, QWidget* parent = nullptr);

    QList<QPushButton*> roleCards() const;
    QLineEdit* customRoleField() const;
    QPushButton* saveButton() const { return m_save; }
    void refresh();

Q_SIGNALS:
    void saved();

protected:
    /// Escape does not dismiss the question; only Save answers it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    mainwindow::MainWindowModel& m_model;
    onboarding::UserRoleSelectionView* m_grid = nullptr;
    QPushButton* m_save = nullptr;
};

/// Why the brain cannot be shared from this computer, with its close button.
class BrainShareSheet : public QDialog
{
    Q_OBJECT
public:
    explicit BrainShareSheet(mainwindow::MainWindowModel& model, QWidget* parent = nullptr);
    QLabel* message() const { return m_message; }

private:
    mainwindow::MainWindowModel& m_model;
    QLabel* m_message = nullptr;
};

/// The root of the main window: a busy mark for the first frame, then the sidebar beside the
/// routed content, with the window's sheets, its keys and the brain tour. It builds widgets from
/// the window model and nothing else.
class LumenoMainView : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        MainScreenFactory screens;
        std::function<bool(const QUrl&)> openUrl;
        /// What the banners' "Contact support" writes about the installation.
        SupportMailSource supportMail;
        /// What a banner's "Copy Address" puts on the clipboard with.
        std::function<bool(const QString&)> copyText;
    };

    LumenoMainView(std::unique_ptr<mainwindow::MainWindowModel> model, Services services, QWidget* parent = nullptr);
    ~LumenoMainView() override;

    mainwindow::MainWindowModel& model() const { return *m_model; }
    /// Null until the content is built (one turn after the first show).
    BrainSidebarLumenoView* sidebar() const { return m_sidebar; }
    MainContentView* content() const { return m_content; }
    QWidget* busyIndicator() const { return m_busy; }
    RoleSelectionSheetView* roleSheet() const { return m_roleSheet; }
    BrainShareSheet* shareSheet() const { return m_shareSheet; }
    QDialog* brainSheet() const { return m_brainSheet; }
    BrainSpotlightOverlay* tourOverlay() const { return m_tour; }
    /// The ring around the control the keyboard moved the focus to.
    FocusRing* focusRing() const { return m_focusRing; }
    /// The window backdrop colour now drawn.
    QColor backdropColor() const;
    /// The program menu the sidebar offers (the status menu, on a desktop without a status area);
    /// given before or after the content is built.
    void setProgramMenu(QMenu* menu);
    /// The size a main window opens at when no frame is remembered.
    static constexpr QSize defaultSize { 1200, 800 };
    QSize sizeHint() const override { return defaultSize; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent();
    void follow();
    QPointer<QMenu> m_programMenu;
    /// The window's own keys; true when the key was taken.
    bool handleKey(QKeyEvent* event);

    std::unique_ptr<mainwindow::MainWindowModel> m_model;
    Services m_services;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_busy = nullptr;
    QWidget* m_page = nullptr;
    BrainSidebarLumenoView* m_sidebar = nullptr;
    MainContentView* m_content = nullptr;
    QPointer<RoleSelectionSheetView> m_roleSheet;
    /// Dims the window under the role sheet.
    QPointer<QWidget> m_sheetScrim;
    QPointer<BrainShareSheet> m_shareSheet;
    QPointer<QDialog> m_brainSheet;
    BrainSpotlightOverlay* m_tour = nullptr;
    FocusRing* m_focusRing = nullptr;
    bool m_shown = false;
    bool m_followPending = false;
    /// The backdrop the window was last asked to paint, by `follow`.
    QColor m_followedBackdrop;
};

} // namespace corvane::ui
