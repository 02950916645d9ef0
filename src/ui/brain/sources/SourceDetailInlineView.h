#pragma once

#include "ui/brain/sources/SourceDetailSheetView.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QToolButton;

namespace corvane::ui::sources {

/// The compact head of a source's detail shown in place of the list of sources: back, the source's
/// tile, its name and file count ("1.5K files") between flexible spaces, and its add button.
class SourceDetailInlineHeader : public QWidget
{
    Q_OBJECT
public:
    SourceDetailInlineHeader(const ConnectedSource& source, std::function<void()> onBack, const QString& addButtonTitle,
        std::function<void()> onAddFiles, QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return m_back; }
    QLabel* tile() const { return m_tile; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    QAbstractButton* addButton() const;

    /// "999 files", "1.5K files", "2M files".
    static QString fileCountText(int fileCount);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The tile, the card and the add button in the current appearance.
    void applyColors();

    indexing::BrainFileType m_kind;
    QAbstractButton* m_back = nullptr;
    QLabel* m_tile = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_add = nullptr;
};

/// One connected source of the selected brain inside the knowledge-base panel, in place of the
/// list of sources until the user goes back: the inline header over the source's file list (for
/// integrations, every integration's rows in one list). Its add action is the detail sheet's; it
/// writes nothing itself. Leaving leaves the brain controller's file list as it was.
class SourceDetailInlineView : public QWidget
{
    Q_OBJECT
public:
    SourceDetailInlineView(ConnectedSource source, SourceDetailSheetServices services, std::function<void()> onBack,
        QWidget* parent = nullptr);
    ~SourceDetailInlineView() override;

    SourceDetailModel& model() { return *m_model; }
    SourceDetailInlineHeader* header() const { return m_header; }
    QWidget* fileList() const { return m_files; }

private:
    std::unique_ptr<SourceDetailModel> m_model;
    SourceDetailSheetServices m_services;
    SourceDetailInlineHeader* m_header = nullptr;
    QWidget* m_files = nullptr;
};

} // namespace corvane::ui::sources
