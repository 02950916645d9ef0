#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

class CorvaneText;
class SubmitButtonView;
class TextEditorView;

/// What the brain manager asks of the brain controller. The program's goes to the controller of
/// the main window's brains; tests script it.
class BrainManagerController
{
public:
    virtual ~BrainManagerController();
    /// Every brain, in the controller's order.
    virtual QList<BrainItemNew> brains() const = 0;
    /// Stores the brain after the controller's name check, whose verdict a failure carries; a new
    /// brain (a null id) gets its folder, whatever script its name is in.
    virtual Result<void> save(BrainItemNew brain) = 0;
    /// Removes the brain with this id: its record, files, threads and index.
    virtual Result<void> remove(const QUuid& objectId) = 0;
};

/// The first-generation brain manager: the brains on the left with add and remove below, the
/// selected brain's editor on the right. The editor works on a draft that reaches the store only
/// on "Save Brain"; a new brain exists only as a draft until then. Removal asks first.
class BrainManager : public QWidget
{
    Q_OBJECT
public:
    BrainManager(BrainManagerController& controller, AlertService& alerts, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    /// The detail side's text when no brain is open.
    QString placeholderText() const;
    bool isEditing() const;
    QLineEdit* nameField() const { return m_name; }
    QLabel* safeNameLine() const { return m_safeName; }
    TextEditorView* systemMessageEditor() const { return m_systemMessage; }
    SubmitButtonView* saveButton() const { return m_save; }
    /// What the last Save said ("Success" or why it failed); empty before it.
    QString saveResult() const;
    /// The brain in the editor as edited so far.
    const BrainItemNew& draft() const { return m_draft; }

    void reload();

private:
    void open(const BrainItemNew& brain);
    void showDraft();
    void addBrain();
    void removeSelected();
    void saveDraft();

    BrainManagerController& m_controller;
    AlertService& m_alerts;
    QList<BrainItemNew> m_brains;
    BrainItemNew m_draft;
    bool m_editing = false;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    CorvaneText* m_placeholder;
    QWidget* m_editor;
    QLineEdit* m_name;
    QLabel* m_safeName;
    TextEditorView* m_systemMessage;
    SubmitButtonView* m_save;
    CorvaneText* m_result;
};

} // namespace corvane::ui
