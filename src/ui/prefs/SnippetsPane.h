#pragma once

#include "prefs/SnippetsViewModel.h"
#include "ui/prefs/EditableListPane.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvane::ui {

class BannerOverlay;
class ModelSearchPopup;
class ShortcutRecorder;
class ToggleSwitch;

/// The snippet editor sheet: name, instruction and AI temperature on the left; model, brain and
/// tone pickers and the three behaviour switches on the right; Save (Ctrl+Return). It edits the
/// model's draft: closing keeps nothing, and the sheet closes only once the snippet is stored.
class SnippetEditorSheet : public QDialog
{
    Q_OBJECT
public:
    SnippetEditorSheet(SnippetsViewModel& model, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* instructionField() const { return m_instruction; }
    QLineEdit* temperatureField() const { return m_temperature; }
    QPushButton* modelButton() const { return m_model; }
    QPushButton* brainButton() const { return m_brain; }
    QPushButton* toneButton() const { return m_tone; }
    ToggleSwitch* previewSwitch() const { return m_preview; }
    ToggleSwitch* replySwitch() const { return m_reply; }
    ToggleSwitch* preserveSwitch() const { return m_preserve; }
    /// The snippet's system-wide shortcut; shown once the snippet has a name to keep it under.
    ShortcutRecorder* shortcutRecorder() const { return m_recorder; }
    QAbstractButton* closeButton() const { return m_close; }
    BannerOverlay* banners() const { return m_banners; }
    /// The model list while it is open.
    ModelSearchPopup* modelPopup() const;

    /// The temperature as the field shows it ("%.1f"-style, one decimal).
    static QString temperatureText(double value);
    /// A temperature the field accepts: the whole text one number from 0 to 1.
    static std::optional<double> readTemperature(const QString& text);

    /// Runs Save as the button does; true when the snippet was stored and the sheet closes.
    bool save();

private:
    void showDraft();
    void showRecorder();
    void openModels();
    void openOptions(QPushButton* anchor, const QStringList& options, bool brain);

    SnippetsViewModel* m_vm;
    QLineEdit* m_name;
    QPlainTextEdit* m_instruction;
    QLineEdit* m_temperature;
    QPushButton* m_model;
    QPushButton* m_brain;
    QPushButton* m_tone;
    ToggleSwitch* m_preview;
    ToggleSwitch* m_reply;
    ToggleSwitch* m_preserve;
    ShortcutRecorder* m_recorder;
    QAbstractButton* m_close;
    BannerOverlay* m_banners;
    QPointer<ModelSearchPopup> m_popup;
};

/// The "Snippets" pane: the stored snippets in name order with edit and delete, "Add Snippet"
/// and the editor sheet. Snippets that share a title are marked so the user can remove one.
class SnippetsPane : public EditableListPane
{
    Q_OBJECT
public:
    SnippetsPane(
        PreferencesServices services, std::optional<QUuid> openSnippet = std::nullopt, QWidget* parent = nullptr);

    SnippetsViewModel& model() { return *m_model; }
    SnippetEditorSheet* editor() const { return m_editor; }
    void addSnippet();
    void editSnippet(const QUuid& objectId);
    /// Asks, then deletes; resolves when done.
    QCoro::Task<void> deleteSnippet(QUuid objectId);

private:
    void rebuild();
    void openEditor();

    std::unique_ptr<SnippetsViewModel> m_model;
    QPointer<SnippetEditorSheet> m_editor;
};

/// The classic snippet list: "Create Snippet" over the snippets in store order; a click picks a
/// snippet and opens it in the editor sheet, and only the picked row offers delete, after
/// "Do you really want to delete the selected snippet?". The sheet edits a draft as everywhere:
/// closing it keeps nothing.
class LeftSinppetsView : public QWidget
{
    Q_OBJECT
public:
    explicit LeftSinppetsView(PreferencesServices services, QWidget* parent = nullptr);

    SnippetsViewModel& model() { return *m_model; }
    QAbstractButton* createButton() const { return m_create; }
    /// The row buttons in list order, and the delete button of the picked row (null when none).
    QList<QPushButton*> rows() const { return m_rows; }
    QPushButton* removeButton() const { return m_remove; }
    SnippetEditorSheet* editor() const { return m_editor; }

private:
    void rebuild();
    void openEditor();
    static QCoro::Task<void> removePicked(QPointer<LeftSinppetsView> self, QUuid objectId);

    std::unique_ptr<SnippetsViewModel> m_model;
    QAbstractButton* m_create;
    class QVBoxLayout* m_list;
    QList<QPushButton*> m_rows;
    QPushButton* m_remove = nullptr;
    std::optional<QUuid> m_picked;
    QPointer<SnippetEditorSheet> m_editor;
};

} // namespace corvane::ui
