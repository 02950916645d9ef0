/*
 * Shows a list of brains beside an editor form and carries edits, removals and data adds to a
 * controller. Selecting a row copies that brain into m_draft; the form then edits the draft, and
 * saveDraft hands it to the controller, rebuilds the list and opens the stored row again. Data
 * adds run as detached coroutines: a tile or the URL sheet gathers items, add starts runAdd, and
 * finishAdding reports the outcome. Because the user may switch brains or close the widget during
 * a wait, continuations check a QPointer, and the data paths compare the brain's id with the
 * draft's before touching the form.
 */
#include "ui/classic/BrainManager.h"
#include "foundation/CountText.h"

#include "brain/indexing/IndexFailures.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "store/BrainRecords.h"
#include "ui/classic/BrainFilesView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/NamedColors.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

BrainManagerController::~BrainManagerController() = default;

namespace brain_manager_detail {

// Links two places: addBrain gives this name to a fresh draft, and showDraft compares against it
// to draw the red border. The comparison is by text alone, so a stored brain with exactly this
// name is treated as unnamed too.
const QString newBrainName = QStringLiteral("Change me");

// The arguments are taken by value because the coroutine's frame outlives the call that started
// it; references to the caller's locals would dangle while the question is open.
QCoro::Task<void> confirmRemoval(
    QPointer<BrainManager> manager, AlertService* alerts, QString name, std::function<void()> remove)
{
    AlertQuestion question { QStringLiteral("Delete this brain?"),
        QStringLiteral("\"%1\" and everything added to it will be removed.").arg(name),
        { QStringLiteral("Delete"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    auto asking = alerts->ask(std::move(question));
    const AlertAnswer answer = co_await std::move(asking);
    // Index 0 is "Delete", the first entry of the button list above, so reordering the buttons
    // means changing this test. The manager is checked first because it may have been destroyed
    // while the question was open.
    if (manager && answer.index == 0) {
        remove();
    }
}

const QString pdfTile = QStringLiteral("Upload PDFs");
const QString wordTile = QStringLiteral("Upload DOCX");
const QString urlTile = QStringLiteral("Add URLs");
// The position in this list is the tile's column in the last grid row. Unlike the file tiles,
// these share one click handler, so a title added here needs no handler of its own, but the layout
// loop places exactly three.
const QStringList folderTiles { QStringLiteral("Load Notion"), QStringLiteral("Load Obsidian"),
    QStringLiteral("Load Roam") };

QPushButton* makeTile(const QString& title, QWidget* parent)
{
    auto* tile = new QPushButton(title, parent);
    tile->setObjectName(title);
    tile->setMinimumHeight(70);
    tile->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 4px; background: "
                                       "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(128,128,128,102), "
                                       "stop:1 rgba(128,128,128,178)); }"
                                       "QPushButton:disabled { color: rgba(128,128,128,160); }"));
    return tile;
}

IconButtonLumenoView* makeDemoLink(QWidget* parent)
{
    IconButtonLumenoView::Options look;
    look.title = QStringLiteral("Watch demo");
    look.iconSize = 12;
    look.inheritsColor = true;
    auto* link = new IconButtonLumenoView(QStringLiteral("video"), look, parent);
    link->setObjectName(QStringLiteral("watchDemo"));
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, KitColor::secondary().current());
    link->setPalette(palette);
    return link;
}

// The failures the editor names in its own words; the later row wins when several match.
struct EditorFailure
{
    QString marker;
    QString kind;
    QString text;
};

// Builds the table once, on first use, and keeps it for the life of the program. Each marker is
// joined by kind to the texts of knownIndexFailures; a kind missing there yields no entry, so its
// marker is then not recognised and updateSize falls back to the summary.
const QList<EditorFailure>& editorFailures()
{
    static const QList<EditorFailure> failures = [] {
        QList<EditorFailure> chosen;
        const std::pair<QString, QString> rows[]
            = { { QStringLiteral("You exceeded your current quota"), QStringLiteral("quota") },
                  { QStringLiteral("Stream has ended unexpectedly"), QStringLiteral("brokenFile") },
                  { QStringLiteral("PyCryptodome is required for AES"), QStringLiteral("encryptedPdf") } };
        for (const auto& [marker, kind] : rows) {
            for (const indexing::IndexFailure& known : indexing::knownIndexFailures()) {
                if (known.kind == kind) {
                    chosen.append({ marker, kind, known.text });
                }
            }
        }
        return chosen;
    }();
    return failures;
}

} // namespace brain_manager_detail

using brain_manager_detail::newBrainName;

WebAddressLines webAddressLines(const QString& text)
{
    // A Windows line end matches twice, as \r and as \n, which leaves an empty piece between them;
    // the blank-line test below drops it.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\r\\x{0085}\\x{2028}\\x{2029}\\v\\f]"));
    // A scheme is letters before a colon that no port number follows ("example.com:8080" has none).
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    WebAddressLines lines;
    for (const QString& raw : text.split(lineBreaks)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QRegularExpressionMatch named = scheme.match(line);
        const QString given = named.hasMatch() ? named.captured(1).toLower() : QString();
        if (!given.isEmpty() && given != u"http" && given != u"https") {
            lines.refused.append(line);
            continue;
        }
        const QString address = given.isEmpty() ? QStringLiteral("https://") + line : line;
        const QUrl url(address, QUrl::StrictMode);
        // Validity alone is not enough: "http:page" can parse as a URL but names no host, so the
        // host is tested too. A space inside the line also refuses it, which catches ordinary
        // sentences.
        if (!url.isValid() || url.host().isEmpty() || line.contains(u' ')) {
            lines.refused.append(line);
            continue;
        }
        lines.addresses.append(address);
    }
    return lines;
}

// Members are initialised in the header's declaration order, not in the order written here.
// m_editor has to stay declared before the widgets that take it as parent, or they would receive
// an uninitialised pointer. The chooser may be null; chooseAndAdd then does nothing.
BrainManager::BrainManager(
    BrainManagerController& controller, AlertService& alerts, FileChooser* chooser, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_alerts(alerts)
    , m_chooser(chooser)
    , m_list(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("+"), this))
    , m_remove(new QPushButton(QStringLiteral("\u2212"), this))
    , m_placeholder(makeKitText(KitTextStyle::regular, QString(), this))
    , m_editor(new QWidget(this))
    , m_name(new QLineEdit(m_editor))
    , m_safeName(makeKitText(KitTextStyle::regular, QString(), m_editor))
    , m_systemMessage(new TextEditorView(QString(), QStringLiteral("system Headline"), true, m_editor))
    , m_save(new SubmitButtonView(
          QStringLiteral("Save Brain"), KitColor::primary(), KitColor::privacyButtonColor(), m_editor))
    , m_result(makeKitText(KitTextStyle::regular, QString(), m_editor))
    , m_files(new BrainFilesView(m_editor))
    , m_spinner(new ActivityIndicator(m_editor, 16))
    , m_sources(new QWidget(m_editor))
    , m_addResult(makeKitText(KitTextStyle::regular, QString(), m_editor))
    , m_demo(brain_manager_detail::makeDemoLink(m_editor))
    , m_scroll(new QScrollArea(this))
{
    auto* row = new QHBoxLayout(this);
    auto* sidebar = new QVBoxLayout;
    sidebar->addSpacing(20);
    m_list->setObjectName(QStringLiteral("brainList"));
    sidebar->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add->setObjectName(QStringLiteral("addBrain"));
    m_remove->setObjectName(QStringLiteral("removeBrain"));
    for (QPushButton* button : { m_add, m_remove }) {
        button->setFlat(true);
        button->setFixedSize(20, 20);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    sidebar->addLayout(buttons);
    row->addLayout(sidebar, 1);

    auto* detail = new QVBoxLayout;
    m_placeholder->setObjectName(QStringLiteral("brainPlaceholder"));
    m_placeholder->setWordWrap(true);
    m_placeholder->setAlignment(Qt::AlignCenter);
    detail->addWidget(m_placeholder, 1);
    auto* form = new QVBoxLayout(m_editor);
    auto* nameHeading = new QHBoxLayout;
    nameHeading->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Brain name"), m_editor), 1);
    nameHeading->addWidget(m_demo, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addLayout(nameHeading);
    m_name->setObjectName(QStringLiteral("brainName"));
    m_name->setPlaceholderText(QStringLiteral("Enter a unique name"));
    applyCorvaneTextFieldStyle(m_name);
    form->addWidget(m_name);
    form->addWidget(makeKitText(
        KitTextStyle::light, QStringLiteral("You can't change the name once you have added data."), m_editor));
    m_safeName->setObjectName(QStringLiteral("brainSafeName"));
    form->addWidget(m_safeName);
    form->addWidget(m_files);
    form->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("System message"), m_editor));
    m_systemMessage->setFixedHeight(125);
    form->addWidget(m_systemMessage);

    auto* dataHeading = new QHBoxLayout;
    CorvaneText* addYourData = makeKitText(KitTextStyle::regular, QStringLiteral("Add your data"), m_editor);
    QFont headingFont = addYourData->font();
    headingFont.setPixelSize(18);
    addYourData->setFont(headingFont);
    dataHeading->addWidget(addYourData);
    m_spinner->setObjectName(QStringLiteral("addingSpinner"));
    dataHeading->addWidget(m_spinner);
    dataHeading->addStretch(1);
    form->addLayout(dataHeading);
    auto* tiles = new QGridLayout(m_sources);
    tiles->setContentsMargins(20, 0, 0, 0);
    tiles->setHorizontalSpacing(10);
    tiles->setVerticalSpacing(10);
    const QStringList fileTiles { brain_manager_detail::pdfTile, brain_manager_detail::wordTile,
        brain_manager_detail::urlTile };
    for (int column = 0; column < 3; ++column) {
        QPushButton* tile = brain_manager_detail::makeTile(fileTiles.at(column), m_sources);
        // Tiles are stored under their titles, and the connections below look them up by the same
        // constants. Inserting has to come before connecting, since the hash returns a null
        // pointer for a title it does not hold.
        m_tiles.insert(fileTiles.at(column), tile);
        tiles->addWidget(tile, 0, column);
    }
    tiles->addWidget(
        makeKitText(KitTextStyle::regular, QStringLiteral("Add data from other applications"), m_sources), 1, 0, 1, 3);
    for (int column = 0; column < 3; ++column) {
        const QString& title = brain_manager_detail::folderTiles.at(column);
        QPushButton* tile = brain_manager_detail::makeTile(title, m_sources);
        m_tiles.insert(title, tile);
        tiles->addWidget(tile, 2, column);
    }
    form->addWidget(m_sources);
    m_addResult->setObjectName(QStringLiteral("brainAddResult"));
    m_addResult->setWordWrap(true);
    form->addWidget(m_addResult);
    form->addSpacing(30);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(m_result, 1);
    m_result->setObjectName(QStringLiteral("brainSaveResult"));
    m_result->setWordWrap(true);
    saveRow->addWidget(m_save);
    form->addLayout(saveRow);
    form->addStretch(1);
    // The form is taller than a small settings window: it scrolls rather than squeezing its parts
    // over each other.
    m_scroll->setObjectName(QStringLiteral("brainEditorScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area takes ownership of the form here and makes it a child of its viewport. The
    // form's own children stay with it.
    m_scroll->setWidget(m_editor);
    detail->addWidget(m_scroll, 1);
    row->addLayout(detail, 2);

    // Row numbers index m_brains directly, so the list and m_brains must keep the same order and
    // length. The signal also arrives with -1 when no row is current, which the range test
    // ignores.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0 && index < m_brains.size()) {
            open(m_brains.at(index));
        }
    });
    connect(m_add, &QPushButton::clicked, this, &BrainManager::addBrain);
    connect(m_remove, &QPushButton::clicked, this, &BrainManager::removeSelected);
    // textEdited fires for the user's typing but not for setText, so filling the field in open
    // does not write back into the draft. showDraft runs on each edit to refresh the border and
    // the Save button.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) {
        m_draft.name = name;
        showDraft();
    });
    // Only the draft changes; nothing that showDraft displays depends on this text, so no refresh
    // is needed.
    connect(m_systemMessage, &TextEditorLumenoView::stringEdited, this,
        [this](const QString& text) { m_draft.systemHeadline = text; });
    connect(m_save, &QPushButton::clicked, this, &BrainManager::saveDraft);
    connect(m_tiles.value(brain_manager_detail::pdfTile), &QPushButton::clicked, this,
        [this] { chooseAndAdd(BrainSourceKind::files, { QStringLiteral("PDF documents (*.pdf)") }); });
    connect(m_tiles.value(brain_manager_detail::wordTile), &QPushButton::clicked, this,
        [this] { chooseAndAdd(BrainSourceKind::files, { QStringLiteral("Word documents (*.docx *.doc)") }); });
    connect(m_tiles.value(brain_manager_detail::urlTile), &QPushButton::clicked, this, &BrainManager::showUrlSheet);
    for (const QString& title : brain_manager_detail::folderTiles) {
        connect(
            m_tiles.value(title), &QPushButton::clicked, this, [this] { chooseAndAdd(BrainSourceKind::folder, {}); });
    }
    connect(&m_controller, &BrainManagerController::sourcesChanged, this, &BrainManager::showSources);
    connect(m_demo, &QAbstractButton::clicked, this, [this] { m_controller.openOnboardingSeries(6); });
    // Comes last because it fills the list and hides the form, which need the widgets and layouts
    // built above. The manager therefore starts with no brain open.
    reload();
}

// Takes one of two paths: an empty error text puts the size into the draft and refreshes the form,
// while any other text is split, matched against the known failures, logged and shown in the error
// window without touching the draft.
void BrainManager::updateSize(qint32 sizeKilobytes, const QString& errorText)
{
    const QString label = m_controller.embeddingLabel();
    if (errorText.isEmpty()) {
        print("Updating");
        m_draft.size = sizeKilobytes;
        showDraft();
        return;
    }
    const qsizetype split = errorText.indexOf(QStringLiteral("||"));
    const QString summary = split < 0 ? errorText : errorText.left(split);
    // Takes only the part between the first and second separators. "A||B||C" gives summary "A" and
    // detail "B"; with no separator the whole text is the summary and the detail is empty, so no
    // marker matches and the kind stays "unknown".
    const QString detail = split < 0 ? QString() : errorText.mid(split + 2).section(QStringLiteral("||"), 0, 0);
    QString message = summary;
    QString kind = QStringLiteral("unknown");
    // The loop runs on after a match, which is what lets a later row replace an earlier one. A
    // break here would reverse that priority.
    for (const brain_manager_detail::EditorFailure& check : brain_manager_detail::editorFailures()) {
        if (detail.contains(check.marker)) {
            message = check.text;
            kind = check.kind;
        }
    }
    // The detail may quote a file's name or text: the event carries what kind of failure it was.
    trackLog(QStringLiteral("Brain.Index.Error"), { { QStringLiteral("info"), QString(kind + label) } });
    m_controller.openErrorWindow(QStringLiteral("Brain update failed"), message, label);
}

QPushButton* BrainManager::tile(const QString& title) const
{
    return m_tiles.value(title);
}

QString BrainManager::addResult() const
{
    return m_addResult->text();
}

// Runs when a brain is opened, when an add finishes and whenever the controller signals new
// sources. A draft without an id, or a closed editor, shows an empty list instead of asking the
// controller.
void BrainManager::showSources()
{
    m_files->setFiles(
        m_editing && !m_draft.objectId.isNull() ? m_controller.loadedSources(m_draft.objectId) : QStringList());
}

// Derives the block's state from the draft and m_adding, so it has to be called after either
// changes; showDraft, add and finishAdding do so. The spinner follows m_adding alone and keeps
// turning if another brain is opened during a run.
void BrainManager::followSourcesBlock()
{
    // Data goes to a stored brain with a folder name, one add at a time.
    m_sources->setEnabled(!m_draft.objectId.isNull() && !m_draft.safeName.value_or(QString()).isEmpty() && !m_adding);
    m_spinner->setAnimating(m_adding);
}

void BrainManager::chooseAndAdd(BrainSourceKind kind, QStringList nameFilters)
{
    if (!m_chooser || m_adding) {
        return;
    }
    FileChoiceRequest request;
    // A folder tile picks a single folder; the file tiles allow several files at once and narrow
    // them with their name filters.
    request.kind = kind == BrainSourceKind::folder ? FileChoiceKind::Folder : FileChoiceKind::Files;
    request.allowsMultiple = kind != BrainSourceKind::folder;
    request.nameFilters = std::move(nameFilters);
    QPointer<BrainManager> self(this);
    // The id is remembered before the panel opens, so that the answer can be checked against
    // whichever brain is in the editor when it arrives.
    const QUuid brain = m_draft.objectId;
    // The lambda captures nothing and receives everything as parameters. Parameters are copied
    // into the coroutine's frame, whereas captures would live in the temporary closure, which is
    // gone by the time the wait ends.
    detach(
        [](QPointer<BrainManager> self, QPointer<FileChooser> chooser, FileChoiceRequest request, QUuid brain,
            BrainSourceKind kind) -> QCoro::Task<void> {
            auto choosing = chooser->choose(std::move(request));
            const QStringList chosen = co_await std::move(choosing);
            // A cancelled panel changes nothing; nor does a choice for a brain no longer open.
            if (!self || chosen.isEmpty() || self->m_draft.objectId != brain) {
                co_return;
            }
            print("Adding to the brain", chosen.size());
            // add reads the target from m_draft again; the test above has just shown that its id
            // is still the one the choice was made for.
            self->add(kind, chosen);
        }(self, m_chooser, std::move(request), brain, kind),
        QStringLiteral("Brain data choice"));
}

void BrainManager::showUrlSheet()
{
    // m_urlSheet is a QPointer, and the sheet deletes itself on closing, so the pointer returns to
    // null by itself and a new sheet can open. While one is open, a further click does nothing.
    if (m_urlSheet || m_adding) {
        return;
    }
    auto* sheet = new QDialog(this);
    m_urlSheet = sheet;
    sheet->setObjectName(QStringLiteral("urlSheet"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->resize(300, 200);
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Enter the URLs"), sheet));
    CorvaneText* note = makeKitText(KitTextStyle::light,
        QStringLiteral("Use newline to enter multiple URLs. Only the respective URL content is fetched, not "
                       "recursively."),
        sheet);
    note->setWordWrap(true);
    column->addWidget(note);
    auto* editor = new TextEditorView(QString(), QString(), true, sheet);
    editor->setObjectName(QStringLiteral("urlEditor"));
    column->addWidget(editor, 1);
    CorvaneText* refused = makeKitText(KitTextStyle::light, QString(), sheet);
    refused->setObjectName(QStringLiteral("urlRefused"));
    refused->setWordWrap(true);
    refused->hide();
    column->addWidget(refused);
    auto* save
        = new SubmitButtonView(QStringLiteral("Save"), KitColor::primary(), KitColor::privacyButtonColor(), sheet);
    save->setObjectName(QStringLiteral("urlSave"));
    column->addWidget(save, 0, Qt::AlignLeft);
    // The sheet is the connection's context, so the handler ends with it. As the sheet is a child
    // of the manager, it cannot outlive the captured this.
    connect(save, &QPushButton::clicked, sheet, [this, sheet, editor, refused] {
        const WebAddressLines lines = webAddressLines(editor->string());
        print("Saved URLs", lines.addresses.size(), lines.refused.size());
        // One refused line holds back the whole batch: with three good addresses and one bad one,
        // nothing is added until the text is corrected.
        if (!lines.refused.isEmpty()) {
            // The sheet stays with the text, so the lines can be mended; they are the user's text.
            refused->setText(QStringLiteral("Only web addresses (http or https) can be added: %1 line(s) are not.")
                                 .arg(lines.refused.size()));
            refused->show();
            return;
        }
        // WA_DeleteOnClose defers the deletion to the event loop, so the rest of this handler
        // still runs safely in order, and the addresses are in a local copy. Text with only blank
        // lines closes the sheet without starting an add.
        sheet->close();
        if (!lines.addresses.isEmpty()) {
            add(BrainSourceKind::webAddresses, lines.addresses);
        }
    });
    sheet->show();
}

void BrainManager::add(BrainSourceKind kind, QStringList items)
{
    // Set before the run starts, so that followSourcesBlock disables the tiles and starts the
    // spinner at once. finishAdding is the counterpart that clears it.
    m_adding = true;
    m_addResult->clear();
    followSourcesBlock();
    detach(runAdd(QPointer<BrainManager>(this), &m_controller, m_draft.objectId, kind, std::move(items)),
        QStringLiteral("Brain data add"));
}

// Static, with self passed as a QPointer, because the widget may be destroyed during indexing. The
// controller pointer is used only before the wait; afterwards everything goes through self, once
// it is known to be alive.
QCoro::Task<void> BrainManager::runAdd(QPointer<BrainManager> self, BrainManagerController* controller, QUuid brain,
    BrainSourceKind kind, QStringList items)
{
    auto adding = controller->addSources(brain, kind, std::move(items));
    const IndexingStartOutcome outcome = co_await std::move(adding);
    if (!self) {
        co_return;
    }
    self->finishAdding(brain, outcome);
}

// The cases are tested in order: a run that did not start gives its reason, a run with failures
// gives counts, and the rest report the item count. With 0 indexed and 3 failed the text says
// nothing was added; with 2 indexed and 1 failed it names both numbers.
QString BrainManager::addResultText(const IndexingStartOutcome& outcome)
{
    if (outcome.kind != IndexingStartOutcome::Kind::Started) {
        return outcome.reason;
    }
    // A run that started can still index nothing (every file unreadable, every embedding refused).
    if (outcome.ran && outcome.ran->failed > 0) {
        return outcome.ran->indexed == 0
            ? QStringLiteral("Nothing was added: ") + countText(outcome.ran->failed, QStringLiteral("file"))
                + QStringLiteral(" could not be indexed.")
            : QStringLiteral("Added ") + countText(outcome.ran->indexed, QStringLiteral("file"))
                + QStringLiteral(" to the brain; %1 could not be indexed.").arg(outcome.ran->failed);
    }
    return QStringLiteral("Added %1 source(s) to the brain.").arg(outcome.itemCount);
}

void BrainManager::finishAdding(const QUuid& brain, const IndexingStartOutcome& outcome)
{
    // Cleared before the id is compared: the run is over even if another brain is now open, and
    // returning first would leave the tiles disabled and the spinner turning.
    m_adding = false;
    followSourcesBlock();
    if (m_draft.objectId != brain) {
        return;
    }
    m_addResult->setText(addResultText(outcome));
    showSources();
    if (outcome.kind != IndexingStartOutcome::Kind::Started) {
        return;
    }
    // A run that ended reports its result: the brain's new size, or what went wrong with it.
    const BrainManagerController::IndexResult result = m_controller.indexResult(brain);
    // A partial failure counts as failed too. The result line and the joined errors then form the
    // "summary||detail" text that updateSize splits; without failures the empty text selects its
    // size path.
    const bool failed = outcome.ran && outcome.ran->failed > 0;
    updateSize(result.sizeKilobytes,
        failed ? addResultText(outcome) + QStringLiteral("||") + result.errors.join(QStringLiteral("\n")) : QString());
}

QString BrainManager::placeholderText() const
{
    return m_placeholder->text();
}

bool BrainManager::isEditing() const
{
    return m_editing;
}

QString BrainManager::saveResult() const
{
    return m_result->text();
}

// Rebuilds the list from the controller and closes the editor. m_draft is left as it was, which
// saveDraft relies on to find the saved brain afterwards.
void BrainManager::reload()
{
    m_brains = m_controller.brains();
    // Clearing and refilling can change the current row, which would open brains halfway through
    // the rebuild. The blocker silences the list widget's own signals but not its model's, so the
    // rows still appear.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const BrainItemNew& brain : m_brains) {
        // Names are the user's text: shown as they are, never as markup.
        m_list->addItem(brain.name.value_or(QString()));
    }
    m_list->setCurrentRow(-1);
    m_placeholder->setText(m_brains.isEmpty()
            ? QStringLiteral("Add a new brain by clicking the '+' at the left bottom of the window.\n\nBrain allow you "
                             "to define custom data source, called 'Brain'.")
            : QStringLiteral("Select a brain from the left sidebar."));
    m_editing = false;
    m_editor->hide();
    m_placeholder->show();
}

// Callers may pass a reference into m_brains, so that list must not be reassigned while this runs.
// The draft is a copy, so edits do not reach m_brains.
void BrainManager::open(const BrainItemNew& brain)
{
    m_draft = brain;
    m_editing = true;
    m_result->clear();
    m_name->setText(brain.name.value_or(QString()));
    // A brain without instructions shows the default ones; only an edit stores them.
    const QString instructions = brain.systemHeadline.value_or(QString());
    m_systemMessage->setString(instructions.isEmpty() ? genericSystemMessage() : instructions);
    m_placeholder->hide();
    m_editor->show();
    m_addResult->clear();
    // The previous brain's files are cleared first. For a stored brain, showSources then shows
    // what the controller already has, and sourcesChanged fills in the rest once it has been read.
    m_files->setFiles({});
    if (!brain.objectId.isNull()) {
        m_controller.open(brain.objectId);
        showSources();
    }
    showDraft();
}

// Brings the form in line with the draft without writing the name field's text, so it can run
// during typing without moving the cursor.
void BrainManager::showDraft()
{
    const QString name = m_draft.name.value_or(QString());
    const bool placeholderName = name == newBrainName;
    // A brain that holds data keeps its name: its folder and index are named after it.
    m_name->setReadOnly(m_draft.size != 0 && !placeholderName);
    m_name->setStyleSheet(placeholderName ? QStringLiteral("QLineEdit { border: 1px solid red; }") : QString());
    m_safeName->setText(QStringLiteral("Safe name: ") + m_draft.safeName.value_or(QString())
        + QStringLiteral("   Size: ") + QString::number(m_draft.size) + QStringLiteral(" KB"));
    // A name of only spaces disables Save, the same test that saveDraft repeats. A draft with no
    // name value at all passes both and is left to the controller's check.
    m_save->setActionDisabled(m_draft.name && m_draft.name->trimmed().isEmpty());
    followSourcesBlock();
}

void BrainManager::addBrain()
{
    print("Adding new data");
    // A draft with no id: the store has no record of it until "Save Brain".
    BrainItemNew brain;
    brain.name = newBrainName;
    brain.systemHeadline = genericSystemMessage();
    brain.safeName = QString();
    brain.useBM25 = true;
    // No row stays current, so a click on any brain opens it again.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(-1);
    open(brain);
}

void BrainManager::removeSelected()
{
    print("Deleting Brain");
    const int index = m_list->currentRow();
    // The row and the draft must be the same stored brain. An unsaved draft has no id, and
    // addBrain leaves no row current, so the minus button does nothing for it.
    if (!m_editing || m_draft.objectId.isNull() || index < 0 || index >= m_brains.size()
        || m_brains.at(index).objectId != m_draft.objectId) {
        return;
    }
    const QUuid id = m_draft.objectId;
    QPointer<BrainManager> self(this);
    // The question shows the stored name, not one being typed. The id is captured by value because
    // the draft may change before the answer; on success reload closes the editor, and on failure
    // the form stays open with the message.
    detach(brain_manager_detail::confirmRemoval(self, &m_alerts, m_brains.at(index).name.value_or(QString()),
               [self, id] {
                   if (!self) {
                       return;
                   }
                   if (Result<void> removed = self->m_controller.remove(id); !removed) {
                       self->m_result->setText(removed.error().message());
                       return;
                   }
                   self->reload();
               }),
        QStringLiteral("Brain removal"));
}

void BrainManager::saveDraft()
{
    const QString name = m_draft.name.value_or(QString());
    if (m_draft.name && name.trimmed().isEmpty()) {
        m_result->setText(QStringLiteral("Enter a name for the brain."));
        return;
    }
    // Whether the id is null decides below how the brain is found again, so it is taken before
    // open replaces the draft.
    const QUuid id = m_draft.objectId;
    if (Result<void> saved = m_controller.save(m_draft); !saved) {
        m_result->setText(saved.error().message());
        return;
    }
    reload();
    // A new brain got its id from the store: it is found again by its name.
    for (int row = 0; row < m_brains.size(); ++row) {
        const BrainItemNew& brain = m_brains.at(row);
        // An existing brain is matched by id, so a rename does not matter. For a new one the first
        // row with the draft's name is taken. If no row matches, the editor stays closed, as
        // reload left it.
        if (id.isNull() ? brain.name == m_draft.name : brain.objectId == id) {
            // Without the blocker, selecting the row would open the brain through
            // currentRowChanged, and the call below would open it a second time.
            const QSignalBlocker quiet(m_list);
            m_list->setCurrentRow(row);
            open(brain);
            break;
        }
    }
    // Has to follow open, which clears this line; set any earlier, the message would be lost.
    m_result->setText(QStringLiteral("Success"));
}

} // namespace corvane::ui

#include "moc_BrainManager.cpp"
