#pragma once

#include "brain/BrainViewModel.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QAbstractButton;
class QDialog;
class QScrollArea;

namespace corvane {
class AlertService;
class FileChooser;
} // namespace corvane

namespace corvane::ui {

class CorvaneText;
class SubmitButtonView;
class TextEditorView;
class ActivityIndicator;
class BrainFilesView;

/// The kinds of data the editor's tiles add to a brain.
enum class BrainSourceKind
{
    /// Files by their paths.
    files,
    /// A folder of a note application, with everything below it.
    folder,
    /// Web pages by their http or https addresses.
    webAddresses,
};

/// What the brain manager asks of the brain controller. The program's goes to the controller of
/// the main window's brains; tests script it.
class BrainManagerController : public QObject
{
    Q_OBJECT
public:
    ~BrainManagerController() override;
    /// Every brain, in the controller's order.
    virtual QList<BrainItemNew> brains() const = 0;
    /// Stores the brain after the controller's name check, whose verdict a failure carries; a new
    /// brain (a null id) gets its folder, whatever script its name is in.
    virtual Result<void> save(BrainItemNew brain) = 0;
    /// Removes the brain with this id: its record, files, threads and index.
    virtual Result<void> remove(const QUuid& objectId) = 0;
    /// The brain is open in the editor: its loaded sources are read, and `sourcesChanged` is
    /// called once they are in.
    virtual void open(const QUuid& objectId) = 0;
    /// The paths and web addresses the open brain holds at its top level, as last read.
    virtual QStringList loadedSources(const QUuid& objectId) const = 0;
    /// Adds `items` to the brain and indexes it; resolves with the outcome once the run has ended.
    virtual QCoro::Task<IndexingStartOutcome> addSources(QUuid objectId, BrainSourceKind kind, QStringList items) = 0;
    /// What the open brain holds after its last run: the size of its files in kilobytes, and
    /// what each file that could not be indexed was told.
    struct IndexResult
    {
        qint32 sizeKilobytes = 0;
        QStringList errors;
    };
    virtual IndexResult indexResult(const QUuid& objectId) const = 0;
    /// Which embedding service indexes: "openAI-Embedding ", "Tovalo-Embedding " or
    /// "Corvane-Embedding" (every label 17 characters).
    virtual QString embeddingLabel() const = 0;
    /// The onboarding video series at `index`.
    virtual void openOnboardingSeries(int index) = 0;
    virtual void openErrorWindow(const QString& title, const QString& message, const QString& metaData) = 0;

Q_SIGNALS:
    /// The open brain's loaded sources may have changed.
    void sourcesChanged();
};

/// The lines of the editor's URL sheet as web addresses: http and https addresses as typed, a
/// bare host given "https://"; other schemes and text that is no address are refused. Blank lines
/// give nothing.
struct WebAddressLines
{
    QStringList addresses;
    QStringList refused;
};
WebAddressLines webAddressLines(const QString& text);

/// The classic brain manager: the brains on the left with add and remove below, the
/// selected brain's editor on the right. The editor works on a draft that reaches the store only
/// on "Save Brain"; a new brain exists only as a draft until then. Removal asks first.
class BrainManager : public QWidget
{
    Q_OBJECT
public:
    BrainManager(
        BrainManagerController& controller, AlertService& alerts, FileChooser* chooser, QWidget* parent = nullptr);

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
    BrainFilesView* filesView() const { return m_files; }
    /// The "Add your data" block: its six tiles by their titles.
    QWidget* sourcesBlock() const { return m_sources; }
    QPushButton* tile(const QString& title) const;
    /// An add of data runs; the spinner beside "Add your data" turns.
    bool isAdding() const { return m_adding; }
    ActivityIndicator* addingSpinner() const { return m_spinner; }
    /// What the last add of data said; empty before it.
    QString addResult() const;
    /// The open URL sheet, if any.
    QDialog* urlSheet() const { return m_urlSheet; }
    /// "Watch demo" beside the name's heading.
    QAbstractButton* demoLink() const { return m_demo; }
    /// The editor's form, which scrolls when the window is smaller than it.
    QScrollArea* formScroll() const { return m_scroll; }

    /// The result of an indexing run of the open brain: its new size, or an error text
    /// "summary||detail". A size shows at once (it is stored with the next save); an error is
    /// recorded and opens the error window "Brain update failed".
    void updateSize(qint32 sizeKilobytes, const QString& errorText);

    void reload();

private:
    void open(const BrainItemNew& brain);
    void showDraft();
    void addBrain();
    void removeSelected();
    void saveDraft();
    void chooseAndAdd(BrainSourceKind kind, QStringList nameFilters);
    void showUrlSheet();
    void add(BrainSourceKind kind, QStringList items);
    void finishAdding(const QUuid& brain, const IndexingStartOutcome& outcome);
    static QString addResultText(const IndexingStartOutcome& outcome);
    void showSources();
    void followSourcesBlock();
    static QCoro::Task<void> runAdd(QPointer<BrainManager> self, BrainManagerController* controller, QUuid brain,
        BrainSourceKind kind, QStringList items);

    BrainManagerController& m_controller;
    AlertService& m_alerts;
    QPointer<FileChooser> m_chooser;
    bool m_adding = false;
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
    BrainFilesView* m_files;
    ActivityIndicator* m_spinner;
    QWidget* m_sources;
    QHash<QString, QPushButton*> m_tiles;
    CorvaneText* m_addResult;
    QAbstractButton* m_demo;
    QScrollArea* m_scroll;
    QPointer<QDialog> m_urlSheet;
};

} // namespace corvane::ui
