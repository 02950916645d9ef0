#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace corvane {
class BrainViewModel;
}

namespace corvane::ui {

/// The right-hand panel of the selected brain beside the thread list: its figures, its sync
/// status, and the brain's files. Closing it only asks its host to take it away.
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

    /// The figures the thread list hands the panel for the selected brain: documents summed over
    /// its connected sources, its pages, and its sources (its notes in the store edition). The
    /// status row always reads as syncing, "2 min ago".
    static Figures figuresFor(const BrainViewModel& brains, bool storeEdition);

    /// `files` is the brain's file list, placed below the figures and owned by the panel.
    KnowledgeBaseLumenoView(Figures figures, QWidget* files, std::function<void()> onClose, QWidget* parent = nullptr);

    const Figures& figures() const { return m_figures; }
    QLabel* documentsLabel() const { return m_documents; }
    QLabel* pagesLabel() const { return m_pages; }
    QLabel* sourcesLabel() const { return m_sources; }
    QLabel* statusLabel() const { return m_status; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    Figures m_figures;
    QLabel* m_documents = nullptr;
    QLabel* m_pages = nullptr;
    QLabel* m_sources = nullptr;
    QLabel* m_status = nullptr;
    QAbstractButton* m_close = nullptr;
};

} // namespace corvane::ui
