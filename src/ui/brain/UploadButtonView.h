#pragma once

#include <QWidget>

class QAbstractButton;
class QDialog;
class QLabel;
class QPlainTextEdit;

namespace corvane {
class AddWebModel;
class BrainViewModel;
} // namespace corvane

namespace corvane::ui {

class SubmitButtonView;

/// The classic brain panel's source block: PDF, DOCX, Image, Add URL, Others / Audio files, Notion,
/// Obsidian and Roam folders, under a warning while the brain still has the placeholder name.
/// The file and folder buttons import nothing from here, so they stay disabled rather than
/// pretend; "Add URL" opens a sheet whose addresses really go to the brain, through the add-web
/// model and its one set of address rules.
class UploadButtonView : public QWidget
{
    Q_OBJECT
public:
    static const QString placeholderWarning;

    UploadButtonView(BrainViewModel& brains, QWidget* parent = nullptr);

    QLabel* warningLine() const { return m_warning; }
    /// The eight file and folder buttons, in their rows' order.
    QList<SubmitButtonView*> sourceButtons() const { return m_sources; }
    QAbstractButton* addUrlButton() const;
    /// The address sheet over this view, deleted when closed.
    QDialog* openAddressSheet();
    void refresh();

private:
    BrainViewModel& m_brains;
    QLabel* m_warning = nullptr;
    QList<SubmitButtonView*> m_sources;
    SubmitButtonView* m_addUrl = nullptr;
};

/// The address sheet: "Enter the URLs", one per line, and "Save", which hands them to the brain
/// selected when it is pressed; refused addresses keep the sheet open with the reason.
class AddressEntrySheet : public QWidget
{
    Q_OBJECT
public:
    AddressEntrySheet(BrainViewModel& brains, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    SubmitButtonView* saveButton() const { return m_save; }
    QLabel* errorLabel() const { return m_error; }
    AddWebModel& model() const { return *m_model; }

Q_SIGNALS:
    void saved();

private:
    void refresh();

    BrainViewModel& m_brains;
    AddWebModel* m_model = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_error = nullptr;
    SubmitButtonView* m_save = nullptr;
};

} // namespace corvane::ui
