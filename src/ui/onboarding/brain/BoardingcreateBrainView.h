#pragma once

#include "onboarding/OnboardingSources.h"
#include "ui/brain/settings/BrainSettingsParts.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class DropZone;
class OnboardingHeroHeader;
class OnboardingPrimaryCTA;
class OnboardingScreenScaffold;

/// One source row of the create-brain page: tile, title, subtitle, status, chevron.
class SourceRowView : public QWidget
{
    Q_OBJECT
public:
    explicit SourceRowView(const corvane::onboarding::sources::SourceRow& row, QWidget* parent = nullptr);
    const corvane::onboarding::sources::SourceRow& row() const { return m_row; }
    QString statusShown() const;
    bool showsCheckmark() const { return m_check; }
    bool showsSubtitle() const { return m_subtitle; }

private:
    corvane::onboarding::sources::SourceRow m_row;
    QLabel* m_status = nullptr;
    bool m_check = false;
    bool m_subtitle = false;
};

/// The create-brain page: name and icon, files by drop, browse or sample documents, web sources
/// through the add-sources sheet; once there are sources, their rows, the run's progress and the
/// brain's knowledge figures.
class BoardingcreateBrainView : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingcreateBrainView(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    const QList<corvane::onboarding::sources::SampleDocument>& sampleDocs() const { return m_samples; }
    const QSet<QString>& selectedSamples() const { return m_selectedSamples; }
    bool showsFilledState() const;

    OnboardingHeroHeader* header() const { return m_header; }
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* skipButton() const { return m_skip; }
    QLabel* skipFootnote() const { return m_footnote; }
    OnboardingPrimaryCTA* createButton() const { return m_create; }
    QLineEdit* nameField() const { return m_name; }
    BrainIconPickerButton* iconButton() const { return m_iconButton; }
    /// The open icon picker; null while closed.
    IconPickerView* iconPicker() const { return m_picker; }
    DropZone* dropZone() const { return m_dropZone; }
    QList<QAbstractButton*> sampleChips() const { return m_chips; }
    OnboardingPrimaryCTA* addExamplesButton() const { return m_addExamples; }
    QLabel* filesAddedLabel() const { return m_filesAdded; }
    /// The add-content rows: web pages, videos, paste, browse.
    QList<QAbstractButton*> addSourceRows() const { return m_addRows; }
    QList<QAbstractButton*> quickAddCells() const { return m_quickCells; }
    QLabel* itemsPill() const { return m_itemsPill; }
    QWidget* indexingSummary() const { return m_summary; }
    QLabel* indexingLabel() const { return m_summaryLabel; }
    QProgressBar* indexingBar() const { return m_summaryBar; }
    QList<SourceRowView*> rowViews() const { return m_rowViews; }
    QScrollArea* rowsScroll() const { return m_rowsScroll; }
    QLabel* indexedLocallyLabel() const { return m_indexedLocally; }
    QLabel* pagesLabel() const { return m_pages; }
    QLabel* knowledgePercent() const { return m_percent; }
    QWidget* knowledgeBar() const { return m_knowledgeBar; }
    QLabel* sourcesFigure() const { return m_sourcesFigure; }
    QLabel* pagesFigure() const { return m_pagesFigure; }
    QDialog* sourcesSheet() const { return m_sheet; }
    QMenu* lastBrowseMenu() const { return m_menu; }

    /// The two page actions several cards share.
    void browseFiles(QWidget* anchor);
    void openWebSources();

    /// Below this width the side cards (the next steps, the brain's knowledge) go under the main
    /// card.
    static constexpr int sideBySideWidth = 1100;
    /// Below this width the example files stand two to a row instead of four.
    static constexpr int examplesInOneRowWidth = 760;
    bool stacksSideCards() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeEmptyState();
    QWidget* makeIdentityRow();
    QWidget* makeSampleChips();
    QWidget* makeSideCards();
    /// One row that adds content: files through the file choice, the rest through the sheet.
    struct SourceAction
    {
        const char16_t* icon;
        const char16_t* title;
        const char16_t* subtitle;
        bool browses;
    };
    QAbstractButton* sourceActionButton(const SourceAction& action);
    QWidget* makeFilledState();
    QWidget* makeKnowledgeCard();
    void toggleSample(const QString& name);
    void addSelectedSamples();
    void toggleIconPicker();
    void refresh();
    void refreshRows(const QList<corvane::onboarding::sources::SourceRow>& rows);
    void holdStatesSize();

    corvane::onboarding::OnboardingState& m_state;
    QList<corvane::onboarding::sources::SampleDocument> m_samples;
    QSet<QString> m_selectedSamples;
    OnboardingHeroHeader* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QStackedWidget* m_states = nullptr;
    /// The two states' rows of main card and side card.
    QList<QBoxLayout*> m_stateColumns;
    QWidget* m_empty = nullptr;
    QWidget* m_filled = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_skip = nullptr;
    QLabel* m_footnote = nullptr;
    OnboardingPrimaryCTA* m_create = nullptr;
    QLineEdit* m_name = nullptr;
    BrainIconPickerButton* m_iconButton = nullptr;
    QPointer<IconPickerView> m_picker;
    DropZone* m_dropZone = nullptr;
    QList<QAbstractButton*> m_chips;
    QGridLayout* m_chipGrid = nullptr;
    int m_chipsPerRow = 0;
    OnboardingPrimaryCTA* m_addExamples = nullptr;
    QLabel* m_filesAdded = nullptr;
    QList<QAbstractButton*> m_addRows;
    QList<QAbstractButton*> m_quickCells;
    QLabel* m_itemsPill = nullptr;
    QWidget* m_summary = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QProgressBar* m_summaryBar = nullptr;
    QScrollArea* m_rowsScroll = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<SourceRowView*> m_rowViews;
    QList<corvane::onboarding::sources::SourceRow> m_shownRows;
    QLabel* m_indexedLocally = nullptr;
    QLabel* m_pages = nullptr;
    QLabel* m_percent = nullptr;
    QWidget* m_knowledgeBar = nullptr;
    QLabel* m_sourcesFigure = nullptr;
    QLabel* m_pagesFigure = nullptr;
    QPointer<QDialog> m_sheet;
    QPointer<QMenu> m_menu;
};

} // namespace corvane::ui::onboarding
