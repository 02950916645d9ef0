#pragma once

#include "ai/engine/WritingHost.h"
#include "ui/overlay/QuickActionBarWindow.h"

#include <QObject>

#include <memory>
#include <optional>

namespace corvane {
class OverlayHost;
}

namespace corvane::ui {

class QuickActionBarBinding;
class TamselQuickActionBar;

/// The quick action bar in the running program: it lists the user's snippets and saved
/// instructions, and runs the one picked (or the instruction typed and confirmed with Return) on
/// the selection of the window that was in front before the bar opened, either rewriting it in
/// place or opening the main window on a new chat, as the open-in-window check box says. Every
/// instruction that runs is remembered for the bar's list; a blank one runs nothing. GUI thread.
class ShellQuickActions final : public QObject, public QuickActionContentSource
{
    Q_OBJECT
public:
    explicit ShellQuickActions(OverlayHost& delegate, QObject* parent = nullptr);
    ~ShellQuickActions() override;

    /// Opens the bar centred on the screen (or brings nothing when it is already open).
    void open();
    /// The bar, made on first use with this as its content source.
    TamselQuickActionBar& quickActionBar();

    /// The setting that keeps the last open-in-window choice made with Return.
    static inline const QString openWindowKey = QStringLiteral("superCommandOpenWindow");

    /// What the empty bar says on a home with no snippet and no instruction run yet.
    static const QString emptyHintText;

Q_SIGNALS:
    /// The main window should open on a chat that starts with this opening.
    void chatRequested(const corvane::ChatOpening& opening);
    /// The user asked, from the empty list, to add a snippet.
    void snippetsRequested();

private:
    void itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task) override;
    void activated(const inplace::QuickFilter& item, bool openWindow) override;
    void entered(const QString& instruction, bool openWindow) override;
    void cancelled() override { }

    bool superCommandOpenWindow() const;
    void bringBackPreviousWindow();
    /// Reads the front page's address where the accessibility service reads, then runs the
    /// instruction on the selection.
    QCoro::Task<void> callOpenAI(QString instruction, bool openWindow);

    OverlayHost& m_delegate;
    std::unique_ptr<TamselQuickActionBar> m_bar;
    /// The window in front when the bar opened; the command works on its selection.
    std::optional<qint64> m_previousWindow;
};

/// "Find a Snippet": a bar bound to a visibility flag over the user's snippets alone; the snippet
/// picked runs on the selection of the window that was in front before the bar opened. Typed text
/// without a pick runs nothing. GUI thread.
class ShellSnippetFinder final : public QObject
{
    Q_OBJECT
public:
    explicit ShellSnippetFinder(OverlayHost& delegate, QObject* parent = nullptr);
    ~ShellSnippetFinder() override;

    /// Opens the bar on the screen (nothing more while it is open).
    void open();
    QuickActionBarBinding& binding() { return *m_binding; }

    /// What the empty bar says while the user has no snippet.
    static const QString emptyHintText;

Q_SIGNALS:
    /// The user asked, from the empty list, to add a snippet.
    void snippetsRequested();

private:
    void run(const inplace::QuickFilter& snippet);

    OverlayHost& m_delegate;
    std::unique_ptr<QuickActionBarBinding> m_binding;
    std::optional<qint64> m_previousWindow;
};

} // namespace corvane::ui
