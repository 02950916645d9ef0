#pragma once

#include "ai/engine/WritingHost.h"
#include "palette/PaletteItems.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class PaletteHost;
namespace palette {
struct EmbeddedViewSpec;
class RecentCommands;
class SuperCommandVM;
} // namespace palette
} // namespace corvane

namespace corvane::ui {

class SuperCommandNewView;
class WindowOpeners;

/// The command palette in the running program: its model over the program's stores and AI
/// services, its window, and the desk through which it reaches the front application and the
/// program's windows. Made on the first opening (the stores are open by then). GUI thread.
class PaletteOpening : public QObject
{
    Q_OBJECT
public:
    PaletteOpening(PaletteHost& delegate, WindowOpeners& openers, QObject* parent = nullptr);
    ~PaletteOpening() override;

    /// Opens the palette: on `text` when given (else on the front application's selection), the
    /// field holding `filter`, running a snippet entry named by `item` by itself.
    void open(const QString& text = QString(), const QString& filter = QString(),
        const std::optional<PaletteSnippetItem>& item = std::nullopt);

    /// Builds the widgets of the entries' embedded views (the smart reply) in the window.
    void setEmbeddedViewFactory(std::function<QWidget*(const palette::EmbeddedViewSpec&, QWidget*)> factory);

    /// The window and its model, once opened.
    SuperCommandNewView* window() const;
    palette::SuperCommandVM* model() const { return m_model.get(); }

private:
    class Desk;
    class Workflows;
    class Indexing;
    bool ensureBuilt();
    void refreshWorkflows();
    /// The capture of `opening` no longer needs the front application to have the keyboard.
    void keyboardFree(quint64 opening);
    /// Shows and focuses the window for `opening`, once.
    void show(quint64 opening);

    PaletteHost& m_delegate;
    WindowOpeners& m_openers;
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<Workflows> m_workflows;
    std::unique_ptr<Indexing> m_indexing;
    std::unique_ptr<palette::RecentCommands> m_recents;
    std::unique_ptr<palette::SuperCommandVM> m_model;
    QPointer<SuperCommandNewView> m_window;
    std::function<QWidget*(const palette::EmbeddedViewSpec&, QWidget*)> m_embeddedViews;
    quint64 m_openings = 0;
    quint64 m_freeOpening = 0;
    quint64 m_shownOpening = 0;
    bool m_preparing = false;
    QString m_pendingFilter;
    std::optional<palette::SuperCommandItem> m_pendingEntry;
};

} // namespace corvane::ui
