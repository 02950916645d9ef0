#pragma once

#include "ui/brain/settings/BrainSettingsSections.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QPropertyAnimation>

#include <memory>

class QScrollArea;

namespace corvane::ui {

class AdvancedSettingsToggleView;
class BrainAdvancedSettingsContentView;
class CorvaneText;
class HoverButton;

/// Whether the sheet makes a new brain or shows the selected one.
enum class BrainSettingsMode
{
    create,
    edit,
};

/// The brain settings sheet: name and icon, description, auto-sync, redaction, the behaviour
/// summary and, expanded, the knowledge mode, chat mode and models, custom instructions and
/// ignored files. It edits a draft; "Create Brain"/"Update Brain" commits it, Cancel and the close
/// button drop it, and "Delete" removes a stored brain after a confirmation. Window-modal.
class BrainSettingsLumenoView : public QDialog
{
    Q_OBJECT
public:
    BrainSettingsLumenoView(BrainSettingsMode mode, BrainSettingsViewServices services, QWidget* parent = nullptr);
    ~BrainSettingsLumenoView() override;

    BrainSettingsController* controller() const { return m_controller.get(); }
    BrainSettingsHeaderView* header() const { return m_header; }
    BrainNameSectionView* nameSection() const { return m_name; }
    BrainDescriptionSectionView* descriptionSection() const { return m_description; }
    AutoSyncToggleView* autoSyncCard() const { return m_autoSync; }
    BrainSmartRedactionPickerView* redactionCard() const { return m_redaction; }
    AIBehaviorSummaryView* behaviourSummary() const { return m_summary; }
    AdvancedSettingsToggleView* advancedToggle() const { return m_advancedToggle; }
    /// The expanded advanced settings, or none.
    BrainAdvancedSettingsContentView* advanced() const { return m_advanced; }
    QAbstractButton* primaryButton() const;
    QAbstractButton* cancelButton() const { return m_cancel; }
    /// "Delete" for a stored brain, or none.
    QAbstractButton* deleteButton() const { return m_delete; }
    QString errorText() const;
    QScrollArea* body() const { return m_scroll; }
    /// The body is on its way to the advanced settings just expanded: a short pause, then a glide.
    bool isScrollingToAdvanced() const;

    /// The primary button's work: the re-index question when it applies, then the save.
    QCoro::Task<void> save();
    /// "Delete": asks, then removes the brain.
    QCoro::Task<void> deleteBrain();
    /// "Re-index": asks, then hands the brain to a rebuild from scratch and closes.
    QCoro::Task<void> reindexBrain();

Q_SIGNALS:
    void brainCreated(const QString& name);
    void brainUpdated(const QString& systemMessage);
    void brainDeleted();
    /// The brain is to be indexed again from scratch; with the embedding model to switch to when
    /// the model is what changed (empty otherwise).
    void reindexRequested(const QUuid& brainObjectId, const QString& provider, const QString& model);

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void fitToRoom();
    /// Whether the sheet has been fitted to the frame the desktop gave it since it was last shown.
    bool m_fittedToFrame = false;
    void setAdvancedExpanded(bool expanded);
    void refreshBottomBar();

    BrainSettingsViewServices m_services;
    std::unique_ptr<BrainSettingsController> m_controller;
    BrainSettingsHeaderView* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_bodyContent = nullptr;
    BrainNameSectionView* m_name = nullptr;
    BrainDescriptionSectionView* m_description = nullptr;
    AutoSyncToggleView* m_autoSync = nullptr;
    BrainSmartRedactionPickerView* m_redaction = nullptr;
    AIBehaviorSummaryView* m_summary = nullptr;
    AdvancedSettingsToggleView* m_advancedToggle = nullptr;
    QPointer<BrainAdvancedSettingsContentView> m_advanced;
    bool m_scrollPending = false;
    QPointer<QPropertyAnimation> m_scrolling;
    CorvaneText* m_error = nullptr;
    QAbstractButton* m_delete = nullptr;
    QAbstractButton* m_cancel = nullptr;
    HoverButton* m_primary = nullptr;
    bool m_done = false;
};

/// Has the brain controller index a brain's files again, from scratch, when the sheet asks for it
/// after a model change. Every host of the sheet calls this.
void followReindexRequests(BrainSettingsLumenoView* sheet, BrainViewModel* brains);

/// Opens the sheet over `parent` for a new brain (`create`) or for the brain controller's selected
/// brain (`edit`); the sheet deletes itself when it closes. None when `edit` finds no brain.
BrainSettingsLumenoView* openBrainSettingsSheet(
    QWidget* parent, BrainSettingsMode mode, const BrainSettingsViewServices& services);

} // namespace corvane::ui
