#pragma once

#include "brain/settings/BrainSettingsController.h"
#include "ui/brain/settings/BrainSettingsParts.h"
#include "ui/kit/WebPageSheet.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace corvane {
class AlertService;
class FileChooser;
} // namespace corvane

namespace corvane::ui {

class BadgeLabelView;
class BrainIconPickerButton;
class CorvaneText;
class HoverButton;
class IconPickerView;
class ModelDropDown;
class RadioOptionButton;
class SettingsCard;
class TextEditorView;
class ToggleSwitch;

/// What the sheet's views need besides the controller.
struct BrainSettingsViewServices
{
    BrainSettingsServices model;
    QPointer<AlertService> alerts;
    QPointer<FileChooser> fileChooser;
    UrlOpener openUrl;
};

/// "Create New Brain" / "Brain Details" with the close button, above a divider.
class BrainSettingsHeaderView : public QWidget
{
    Q_OBJECT
public:
    BrainSettingsHeaderView(bool isNewBrain, QWidget* parent = nullptr);
    QString title() const;

Q_SIGNALS:
    void closeRequested();

private:
    CorvaneText* m_title;
};

/// "Brain name": the icon tile with its picker and the name field (read-only for a stored brain).
class BrainNameSectionView : public QWidget
{
    Q_OBJECT
public:
    BrainNameSectionView(BrainSettingsController* controller, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_field; }
    BrainIconPickerButton* iconButton() const { return m_tile; }
    /// The open picker, or none.
    IconPickerView* picker() const { return m_picker; }
    void togglePicker();

private:
    BrainSettingsController* m_controller;
    BrainIconPickerButton* m_tile;
    QLineEdit* m_field;
    QPointer<IconPickerView> m_picker;
};

/// "Description" with its editor and note.
class BrainDescriptionSectionView : public QWidget
{
    Q_OBJECT
public:
    static const QString placeholder;
    BrainDescriptionSectionView(BrainSettingsController* controller, QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return m_editor; }

private:
    QPlainTextEdit* m_editor;
};

/// The auto-sync card.
class AutoSyncToggleView : public QWidget
{
    Q_OBJECT
public:
    AutoSyncToggleView(BrainSettingsController* controller, QWidget* parent = nullptr);
    ToggleSwitch* toggle() const { return m_switch; }
    SettingsCard* card() const { return m_card; }

private:
    void refresh(bool enabled);
    SettingsCard* m_card;
    ToggleSwitch* m_switch;
};

/// The per-brain smart redaction card: three segments and what the choice means.
class BrainSmartRedactionPickerView : public QWidget
{
    Q_OBJECT
public:
    BrainSmartRedactionPickerView(BrainSettingsController* controller, QWidget* parent = nullptr);
    QAbstractButton* segment(BrainSmartRedactionMode mode) const;
    QString explanation() const;

private:
    void refresh();
    BrainSettingsController* m_controller;
    QList<QAbstractButton*> m_segments;
    CorvaneText* m_explanation;
};

/// How the brain answers: two lines for "Indexed", the privacy card for "Automatic".
class AIBehaviorSummaryView : public QWidget
{
    Q_OBJECT
public:
    AIBehaviorSummaryView(BrainSettingsController* controller, UrlOpener openUrl, QWidget* parent = nullptr);
    bool showsIndexedLines() const;

private:
    QStackedWidget* m_stack;
};

/// "Compatibility & control" with its chevron.
class AdvancedSettingsToggleView : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedSettingsToggleView(QWidget* parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    QAbstractButton* button() const;

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    HoverButton* m_button;
    bool m_expanded = false;
};

/// "How this Brain understands content": Automatic or Indexed, with the indexing model picker.
class KnowledgeModeSelectionView : public QWidget
{
    Q_OBJECT
public:
    KnowledgeModeSelectionView(
        BrainSettingsController* controller, QPointer<AlertService> alerts, QWidget* parent = nullptr);
    RadioOptionButton* automaticOption() const { return m_automatic; }
    RadioOptionButton* indexedOption() const { return m_indexed; }
    ModelDropDown* picker() const { return m_picker; }
    QWidget* indexedBlock() const { return m_block; }
    QWidget* lockLine() const { return m_lock; }

private:
    void refresh();
    QCoro::Task<void> choose(QString model, QString provider);
    BrainSettingsController* m_controller;
    QPointer<AlertService> m_alerts;
    RadioOptionButton* m_automatic;
    RadioOptionButton* m_indexed;
    QWidget* m_block;
    ModelDropDown* m_picker;
    QWidget* m_lock;
};

/// "Chat model": the cloud drop-down or the on-device one, by the processing mode.
class ResponseModelSectionView : public QWidget
{
    Q_OBJECT
public:
    ResponseModelSectionView(BrainSettingsController* controller, QWidget* parent = nullptr);
    ModelDropDown* cloudPicker() const { return m_cloud; }
    ModelDropDown* offlinePicker() const { return m_offline; }
    ModelDropDown* currentPicker() const;

private:
    void refresh();
    BrainSettingsController* m_controller;
    QStackedWidget* m_stack;
    ModelDropDown* m_cloud;
    ModelDropDown* m_offline;
};

/// "Chat mode": Online or Offline, with the chat model section below.
class ExecutionModeSelectionView : public QWidget
{
    Q_OBJECT
public:
    ExecutionModeSelectionView(BrainSettingsController* controller, QWidget* parent = nullptr);
    RadioOptionButton* onlineOption() const { return m_online; }
    RadioOptionButton* offlineOption() const { return m_offline; }
    ResponseModelSectionView* chatSection() const { return m_chat; }

private:
    void refresh();
    BrainSettingsController* m_controller;
    RadioOptionButton* m_online;
    RadioOptionButton* m_offline;
    ResponseModelSectionView* m_chat;
};

/// "Custom Instructions" and its editor.
class BrainCustomInstructionsSectionView : public QWidget
{
    Q_OBJECT
public:
    BrainCustomInstructionsSectionView(
        BrainSettingsController* controller, UrlOpener openUrl, QWidget* parent = nullptr);
    TextEditorView* editor() const { return m_editor; }

private:
    TextEditorView* m_editor;
};

/// "Ignored Files": the list as lines, and "Add" for folders.
class IgnoredFilesView : public QWidget
{
    Q_OBJECT
public:
    IgnoredFilesView(BrainSettingsController* controller, QPointer<FileChooser> chooser, UrlOpener openUrl,
        QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return m_editor; }
    QAbstractButton* addButton() const { return m_add; }
    /// Asks for folders and appends them; resolves once the chooser has answered.
    QCoro::Task<void> openFolderPicker();

private:
    BrainSettingsController* m_controller;
    QPointer<FileChooser> m_chooser;
    QPlainTextEdit* m_editor;
    QAbstractButton* m_add;
};

/// The expanded advanced settings.
class BrainAdvancedSettingsContentView : public QWidget
{
    Q_OBJECT
public:
    BrainAdvancedSettingsContentView(
        BrainSettingsController* controller, const BrainSettingsViewServices& services, QWidget* parent = nullptr);
    KnowledgeModeSelectionView* knowledge() const { return m_knowledge; }
    ExecutionModeSelectionView* execution() const { return m_execution; }
    BrainCustomInstructionsSectionView* instructions() const { return m_instructions; }
    IgnoredFilesView* ignored() const { return m_ignored; }
    /// The "Open storage folder" link, or none.
    QAbstractButton* storageLink() const { return m_storage; }

private:
    KnowledgeModeSelectionView* m_knowledge;
    ExecutionModeSelectionView* m_execution;
    BrainCustomInstructionsSectionView* m_instructions;
    IgnoredFilesView* m_ignored;
    QAbstractButton* m_storage = nullptr;
};

} // namespace corvane::ui
