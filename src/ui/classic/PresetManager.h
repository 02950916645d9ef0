#pragma once

#include "foundation/Result.h"
#include "prefs/PresetEditing.h"
#include "ui/kit/WebPageSheet.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QStackedWidget;

namespace corvane {
class AlertService;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui {

class SubmitButtonView;
class TextEditorView;

/// What the presets manager works with.
struct PresetManagerServices
{
    /// Asks the chat model for an output format; the answer or the error.
    using Fill = std::function<QCoro::Task<Result<QString>>(QString prompt)>;

    StoreContext& context;
    DesktopSearchIndex& searchIndex;
    AlertService& alerts;
    KeyValueStore& defaults;
    /// Empty: there is no model to ask, and "Fill it for me" is disabled.
    Fill fill;
    /// The stored presets changed: the menus that list them are rebuilt.
    std::function<void()> presetsChanged;
    UrlOpener openUrl;
};

/// The "Manage Presets" window's content: the user's presets on the left ("Create New preset"
/// below them), the editor of the selected one on the right. Each preset is edited as a draft of
/// its own and stored by "Save preset"; closing the window drops unsaved edits. "Fill it for me"
/// puts the model's output format into the draft, or says why it could not, keeping the format.
/// Deleting asks first. GUI thread.
class PresetManager : public QWidget
{
    Q_OBJECT
public:
    explicit PresetManager(PresetManagerServices services, QWidget* parent = nullptr);
    ~PresetManager() override;

    /// The setting "presetsHelpURL" names the help page the links open.
    static inline const QString helpUrlKey = QStringLiteral("presetsHelpURL");

    QListWidget* list() const { return m_list; }
    QAbstractButton* createButton() const { return m_create; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QLineEdit* titleField() const { return m_title; }
    TextEditorView* instructionEditor() const { return m_instruction; }
    TextEditorView* formatEditor() const { return m_format; }
    SubmitButtonView* fillButton() const { return m_fill; }
    SubmitButtonView* saveButton() const { return m_save; }
    /// The note on the right when no editor shows ("" while one does).
    QString emptyNote() const;
    /// The last failure said in the editor ("" when none).
    QString failureText() const;
    std::optional<QUuid> selected() const { return m_selected; }
    bool isFilling() const { return m_filling.has_value(); }
    const PresetEditing& editing() const { return m_editing; }

    void select(const QUuid& id);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void reloadList();
    void showEditor();
    void updateButtons();
    void create();
    void save();
    void confirmDelete();
    void fill();
    void fillFinished(QUuid preset, quint64 run, Result<QString> answer);
    void showFailure(const QString& text);

    PresetManagerServices m_services;
    PresetEditing m_editing;
    std::optional<QUuid> m_selected;
    std::optional<quint64> m_filling;
    quint64 m_runs = 0;
    bool m_syncing = false;
    QListWidget* m_list;
    QAbstractButton* m_create;
    QAbstractButton* m_delete;
    QStackedWidget* m_right;
    QLabel* m_note;
    QLineEdit* m_title;
    TextEditorView* m_instruction;
    TextEditorView* m_format;
    SubmitButtonView* m_fill;
    SubmitButtonView* m_save;
    QProgressBar* m_spinner;
    QLabel* m_failure;
};

} // namespace corvane::ui
