#pragma once

#include "foundation/Result.h"
#include "workflow/WorkflowModel.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class QAbstractButton;

namespace corvane {
class AlertService;
class Clipboard;
class FileChooser;
class WorkflowViewModel;
} // namespace corvane

namespace corvane::ui {

class LumenoMainButton;
class TextButtonLumenoView;

/// The frame of the builder's sheets: window-modal over the builder, a title with a close mark,
/// and one primary action that Ctrl+Return triggers while it is enabled.
class BuilderSheet : public QDialog
{
    Q_OBJECT
public:
    BuilderSheet(const QString& title, int width, QWidget* parent);
    QLabel* titleLabel() const { return m_title; }

protected:
    /// Makes `button` the one Ctrl+Return presses.
    void setPrimary(QAbstractButton* button);
    QVBoxLayout* body() const { return m_body; }

private:
    QLabel* m_title = nullptr;
    QVBoxLayout* m_body = nullptr;
};

/// A workflow's name and description with one primary action: the action is offered while the
/// name is not blank, and while it runs the fields are locked. A failure shows why and keeps what
/// was typed; success closes the sheet.
class WorkflowTextsSheet : public BuilderSheet
{
    Q_OBJECT
public:
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    LumenoMainButton* primaryButton() const { return m_primary; }
    QLabel* errorLine() const { return m_error; }
    bool isBusy() const { return m_busy; }

protected:
    WorkflowTextsSheet(const QString& title, const QString& action, const Workflow& shown, QWidget* parent);
    /// Stores the texts; the error when the store refused them.
    virtual QCoro::Task<Result<void>> submit(QString name, QString description) = 0;

private:
    QCoro::Task<void> run();
    void updateState();

    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    QLabel* m_error;
    QProgressBar* m_progress;
    TextButtonLumenoView* m_cancel;
    LumenoMainButton* m_primary;
    bool m_busy = false;
};

/// Creates a workflow from a name and a description, both trimmed of blanks and tabs.
class NewWorkflowSheet : public WorkflowTextsSheet
{
    Q_OBJECT
public:
    NewWorkflowSheet(WorkflowViewModel& model, QWidget* parent);
    LumenoMainButton* createButton() const { return primaryButton(); }

protected:
    QCoro::Task<Result<void>> submit(QString name, QString description) override;

private:
    WorkflowViewModel& m_model;
};

/// Renames a workflow and changes its description, as typed; `updated` tells the new texts once
/// the store holds them.
class EditWorkflowSheet : public WorkflowTextsSheet
{
    Q_OBJECT
public:
    EditWorkflowSheet(WorkflowViewModel& model, Workflow workflow, QWidget* parent);
    LumenoMainButton* updateButton() const { return primaryButton(); }

Q_SIGNALS:
    void updated(const QString& name, const QString& description);

protected:
    QCoro::Task<Result<void>> submit(QString name, QString description) override;

private:
    WorkflowViewModel& m_model;
    QUuid m_id;
};

/// What the import sheet keeps between its openings: the pasted text and the last failure.
struct ImportSheetTexts
{
    QString jsonText;
    std::optional<QString> importError;
};

/// Imports a workflow from pasted exchange text. One import at a time; it closes and empties the
/// text once the workflow is stored, else shows why and keeps the text.
class ImportJSONSheet : public BuilderSheet
{
    Q_OBJECT
public:
    ImportJSONSheet(WorkflowViewModel& model, std::shared_ptr<ImportSheetTexts> texts, QWidget* parent);
    QPlainTextEdit* textField() const { return m_text; }
    QLabel* errorLine() const { return m_error; }
    QAbstractButton* importButton() const { return m_import; }
    bool isImporting() const { return m_busy; }

private:
    QCoro::Task<void> importText();
    void updateState();

    WorkflowViewModel& m_model;
    std::shared_ptr<ImportSheetTexts> m_texts;
    QPlainTextEdit* m_text;
    QLabel* m_error;
    QProgressBar* m_progress;
    TextButtonLumenoView* m_cancel;
    QAbstractButton* m_import;
    bool m_busy = false;
};

/// Shows a workflow's exchange text (credentials replaced by a placeholder) and saves it to a
/// file or copies it.
class ExportWorkflowSheet : public BuilderSheet
{
    Q_OBJECT
public:
    struct Services
    {
        Clipboard* clipboard = nullptr;
        FileChooser* files = nullptr;
        AlertService* alerts = nullptr;
    };
    ExportWorkflowSheet(QString jsonText, QString workflowName, Services services, QWidget* parent);
    QPlainTextEdit* textField() const { return m_text; }
    LumenoMainButton* downloadButton() const { return m_download; }
    LumenoMainButton* copyButton() const { return m_copy; }
    QLabel* secretNote() const { return m_note; }

private:
    QCoro::Task<void> download();

    QString m_json;
    QString m_name;
    Services m_services;
    QPlainTextEdit* m_text;
    QLabel* m_note;
    LumenoMainButton* m_download;
    LumenoMainButton* m_copy;
};

/// Asks for a key and a value; "Add" hands both back trimmed of blanks and tabs. A key is needed,
/// and neither may hold a line break (it would start a header of its own).
class AddKeyValueSheet : public BuilderSheet
{
    Q_OBJECT
public:
    AddKeyValueSheet(const QString& title, std::function<void(QString key, QString value)> onSave, QWidget* parent);
    QLineEdit* keyField() const { return m_key; }
    QLineEdit* valueField() const { return m_value; }
    LumenoMainButton* addButton() const { return m_add; }

private:
    void updateState();

    std::function<void(QString, QString)> m_onSave;
    QLineEdit* m_key;
    QLineEdit* m_value;
    QLabel* m_error;
    LumenoMainButton* m_add;
};

} // namespace corvane::ui
