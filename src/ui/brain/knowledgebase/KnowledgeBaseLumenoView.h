#pragma once

#include "brain/ConnectedSource.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui {

/// What the knowledge-base panel reaches beyond the brain controller: the chat beside it and the
/// window around it. Every hook is optional; a missing one leaves its control without effect.
struct KnowledgeBasePanelHooks
{
    /// The chat beside the panel works on no particular brain: dropped files go to its next message.
    std::function<bool()> isGeneralChat;
    std::function<void(const QList<QUrl>&)> attachToChat;
    /// Asks the window for the add-sources sheet (on the panel's category), or for the brain settings.
    std::function<void()> showAddSourcesSheet;
    std::function<void()> showBrainCreationView;
    /// The chat's brain instruction is the default one (the panel then offers sources to an empty brain).
    std::function<bool()> isBrainInstructionDefault;
    /// Adds dropped paths to the selected brain and indexes it; absent: the brain controller's own.
    std::function<void(const QStringList& paths)> startIndexing;
    /// Starts sharing the selected brain; the window shows its sheet.
    std::function<void()> share;
    KnowledgeBaseSystemInstructionCard::Hooks instruction;
    ConnectedSourcesView::Hooks sources;
    /// The indexing menu, floated in the lower-right corner. Made once with the panel; it shows and
    /// hides itself as runs of the selected brain start and end.
    std::function<QWidget*(QWidget* parent)> indexingMenu;
    /// The brain's integrations, placed under the sources; absent or none made: no such section.
    std::function<QWidget*(QWidget* parent)> integrations;
};

/// The right-hand panel of the selected brain beside the chat: its header, count cards, the add
/// button, the brain instruction, the connected sources, and the auto-sync and share row pinned
/// under them. Files and folders dropped on it are added to the brain and indexed, or attached to
/// the general chat. Closing it only asks its host to take it away.
class KnowledgeBaseLumenoView : public QWidget
{
    Q_OBJECT
public:
    /// What the panel shows at its top.
    struct Figures
    {
        int documentsCount = 0;
        int pagesCount = 0;
        int sourcesCount = 0;
        bool isAutoSyncing = true;
        QString lastUpdatedText;
    };
    static constexpr int panelWidth = 400;
    /// How narrow the panel goes on half a screen before the window must widen.
    static constexpr int narrowPanelWidth = 285;
    static const QString modelDownloadingWarning;
    static const QString sharedBrainTooltip;
    static const QString modelDownloadingTooltip;

    /// The figures the thread list hands the panel for the selected brain: documents summed over
    /// its connected sources, its pages, and its sources (its notes in the store edition). The
    /// status row always reads as syncing, "2 min ago".
    static Figures figuresFor(const BrainViewModel& brains, bool storeEdition);

    KnowledgeBaseLumenoView(Figures figures, BrainViewModel& brains, KnowledgeBasePanelHooks hooks,
        std::function<void()> onClose, bool storeEdition, QWidget* parent = nullptr);

    QSize sizeHint() const override { return { panelWidth, QWidget::sizeHint().height() }; }

    const Figures& figures() const { return m_figures; }
    KnowledgeBaseHeaderRow* header() const { return m_header; }
    KnowledgeBaseMetricsRow* metrics() const { return m_metrics; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* closeButton() const { return m_header->closeButton(); }
    KnowledgeBaseSystemInstructionCard* instructionCard() const { return m_instruction; }
    ConnectedSourcesView* sources() const { return m_sources; }
    /// The integrations section the hooks made; none without one.
    QWidget* integrationsSection() const { return m_integrations; }
    KnowledgeBaseStatusRow* statusRow() const { return m_status; }
    /// The indexing menu (hidden while the selected brain is not being indexed).
    QWidget* indexingMenu() const { return m_indexingMenu; }
    bool isDropping() const { return m_isDropping; }

    /// Takes dropped items, as a drop on the panel does: false (and a warning) while the brain's
    /// on-device model downloads, else true whatever the items are.
    bool dropItems(const QList<QUrl>& urls);
    /// Reads the add button's state and the indexing menu again.
    void refresh();
    /// New counts from the host (the brain's sources were counted again).
    void setFigures(Figures figures);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropping(bool dropping);
    void placeIndexingMenu();

    Figures m_figures;
    QPointer<BrainViewModel> m_brains;
    KnowledgeBasePanelHooks m_hooks;
    bool m_storeEdition = false;
    bool m_appeared = false;
    bool m_isDropping = false;
    KnowledgeBaseHeaderRow* m_header = nullptr;
    KnowledgeBaseMetricsRow* m_metrics = nullptr;
    QAbstractButton* m_add = nullptr;
    KnowledgeBaseSystemInstructionCard* m_instruction = nullptr;
    QWidget* m_integrations = nullptr;
    ConnectedSourcesView* m_sources = nullptr;
    KnowledgeBaseStatusRow* m_status = nullptr;
    QPointer<QWidget> m_indexingMenu;
};

} // namespace corvane::ui
