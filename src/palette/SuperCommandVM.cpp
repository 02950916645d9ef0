/*
 * Drives the command palette: it keeps the groups of entries, works out what an opening is about
 * (text, files or a web page) and runs the chosen entry or typed question.
 * mainSuperCommandAndCategoryModel holds the full groups and superCommandAndCategoryModel what is
 * on screen, so a rebuild has to change both. prepareOpening starts an opening, and the captured
 * selection and page address may arrive later. onEnter then routes by output type to a run in
 * m_run, a desktop call or the writing engine. The opening number m_openings and the cancel tokens
 * keep late answers from being applied to a newer opening or run.
 */
#include "palette/SuperCommandVM.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/BrainContext.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/FeatureModelStorage.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreadStore.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "palette/PaletteCatalog.h"
#include "palette/PaletteSuggestions.h"
#include "palette/RecentCommands.h"
#include "redaction/ProgramText.h"
#include "store/ObjectStore.h"
#include "store/SnippetsManager.h"
#include "store/StoreContext.h"
#include "text/StringHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace corvane::palette {

namespace {
using C = SuperCommandCategory;
// The name used where no brain is picked. A user's brain may be called the same, so followInChat
// goes by the brain it finds and falls back on this word when there is none.
const QString defaultBrain = QStringLiteral("default");
const QString defaultSystemPrompt = QStringLiteral("You are a helpful assistant.");
const QString summarizeTemplate = QStringLiteral("Summarize the following content, in the same language.");
const QString pageUnreadable = QStringLiteral("Could not fetch web page content.");
const QString mailUnreadable = QStringLiteral("Could not fetch email content.");

// Base settings shared by the plain writing commands, writeWithBrain and toneAction, so a change
// here reaches all of them. toneAction replaces the engine but keeps the temperature and the token
// limit.
WritingAction standardAction()
{
    WritingAction action;
    action.temperature = 0.2;
    action.engine = QStringLiteral("gpt-3.5-turbo-instruct");
    action.maxTokens = 2500;
    return action;
}

// The text to rewrite is not part of the action: runReplaceText hands it to getCompletion beside
// it.
WritingAction toneAction(const QString& description)
{
    WritingAction action = standardAction();
    action.title = QStringLiteral("Tone rewrite");
    // The entry's instruction (its heading) and the closing words are the program's and leave as written; the
    // tone's examples in it are the user's writing and scanned.
    action.prompt
        = programText::oursWherever(description, { tonePrompt({}) }) + programText::ours(QStringLiteral("\nInput:"));
    action.engine = QStringLiteral("gpt-4.1-mini");
    action.out = programText::ours(QStringLiteral("\nRephrased (in my writing style):"));
    return action;
}

// Runs detached while the palette closes, so what it needs comes in as parameters of its own and
// nothing is read from the view model. The engine is held weakly and tested again after the wait;
// brainContext is a plain pointer and is not touched after it.
QCoro::Task<void> writeWithBrain(QPointer<AIEngine> engine, BrainContextEntry* brainContext, QString title,
    QString text, QString brainName, std::optional<BrainItemNew> brain, ModelPreference paletteModel)
{
    // The search's helper requests and the command's own are one conversation, so each person
    // keeps one placeholder and the answer written back has the names.
    const QString conversation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    WritingAction action = standardAction();
    if (brain) {
        // The stored name wins over the label of the entry, and a record without a brainId is
        // identified by its object id.
        action.brainName = brain->name.value_or(brainName);
        action.brainId = brain->brainId.value_or(brain->objectId);
    }
    // Stays empty when there is no brain context service; the text is then completed without
    // passages from the brain.
    QString context;
    if (brainContext) {
        BrainContextRequest request;
        request.brainName = brainName;
        request.textSelected = text;
        request.brainItem = brain;
        request.modelPref = std::move(paletteModel);
        request.redactionContextId = conversation;
        auto asking = brainContext->getBrainContext(request);
        const Result<QString> found = co_await std::move(asking);
        // The engine may be gone after the wait, and the error window is reached through it, so
        // the run ends silently.
        if (!engine) {
            co_return;
        }
        // Written without the brain it names, the answer would pass for one drawn from it.
        if (!found) {
            engine->services().host->openErrorWindow(title, found.error().message(), QString());
            co_return;
        }
        context = paletteBrainContext(*found);
    }
    // Not a repeat of the test above: without a brainContext that block is skipped, and this is
    // the first look at the engine.
    if (!engine) {
        co_return;
    }
    // The text captured when the command started, whatever the palette holds by now.
    auto writing = engine->getCompletion(title, text, action, std::nullopt, context, conversation);
    co_await std::move(writing);
}

} // namespace

// The services are moved into m_services first and the later initialisers read them from there, so
// m_services must stay declared before m_brains and m_run. The list is built last because it reads
// the stores and brains set up before it.
SuperCommandVM::SuperCommandVM(SuperCommandServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_brains(m_services.mainStore)
    , m_run(CommandRun::Services {
          m_services.preview, m_services.desk, m_services.indexing, m_services.indexingFirstCheck })
{
    m_banner.setSingleShot(true);
    m_banner.setTimerType(Qt::PreciseTimer);
    m_banner.setInterval(m_services.bannerDuration);
    connect(&m_banner, &QTimer::timeout, this, [this] { displayBottomPopUp.set(false); });

    if (m_services.mainStore) {
        // One save can touch several kinds of rows, so each kind is tested on its own: a save with
        // a brain and a tone in it rebuilds both groups. Passing this as the context ends the
        // connection when the view model is destroyed.
        connect(m_services.mainStore, &ObjectStore::didSave, this, [this](const StoreChanges& changes) {
            if (changes.entities.contains(QString::fromLatin1(BrainItemNew::entityName))) {
                rebuildBrains();
            }
            if (changes.entities.contains(QString::fromLatin1(SnippetItem::entityName))) {
                rebuildSnippets();
            }
            if (changes.entities.contains(QString::fromLatin1(ToneItem::entityName))) {
                rebuildTones();
            }
        });
    }
    buildSuperCommandAndCategoryModel();
}

SuperCommandVM::~SuperCommandVM() = default;

// ---- list state ----

void SuperCommandVM::reset()
{
    // filterSuperCommands calls this on each change of the search, so typing resets the run as
    // well. The selected text, the search string and the groups are left alone, since they have to
    // outlast a keystroke.
    m_run.reset();
    displayView.set(std::nullopt);
    selectedId.set(std::nullopt);
    viewSize.set(defaultViewSize);
    placeHolder.set(resetPlaceholder);
    showRecording.set(false);
}

// Passes over groups without entries. When nothing is left to select, selectedId keeps its value:
// after a search without a match that is the nullopt set by reset, and onEnter then takes the
// typed text as a question.
void SuperCommandVM::selectFirstItem()
{
    for (const SuperCommandAndCategoryModel& group : superCommandAndCategoryModel.get()) {
        if (!group.superCommandItem.isEmpty()) {
            selectedId.set(group.superCommandItem.first().id);
            return;
        }
    }
}

// Both groups depend on the moment the palette was opened. They are taken out of the main list,
// and publishing that list also ends whatever filter was on screen.
void SuperCommandVM::removeRecentsAndSmartSuggestion()
{
    removeCategory(mainSuperCommandAndCategoryModel, C::recents);
    removeCategory(mainSuperCommandAndCategoryModel, C::smartSuggestion);
    superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
}

void SuperCommandVM::displayPopUpView()
{
    // A later banner gets its whole time: the timer of an earlier one never hides it early.
    if (!displayBottomPopUp.get()) {
        displayBottomPopUp.set(true);
    }
    // Starting a timer that is already running begins its interval again.
    m_banner.start();
}

// Works on a copy, because the groups handed in may be the main list itself, which must stay
// unfiltered for the next search.
void SuperCommandVM::updateSuperCommandAndCategoryModel(const PaletteGroups& groups)
{
    PaletteGroups visible = userSelectedText.get().isEmpty() ? filterTextSelection(groups) : groups;
    auto toFront = [&visible](C category, bool wanted) {
        // An index above 0 is moved to the front, 0 is there already, and a negative one means the
        // group is missing and there is nothing to move.
        const qsizetype at = indexOfCategory(visible, category);
        if (!wanted) {
            removeCategory(visible, category);
        } else if (at > 0) {
            visible.move(at, 0);
        }
    };
    toFront(C::addToBrainFile, !userSelectedFileArray.isEmpty());
    toFront(C::addToBrainWeb, !userSelectedWebPage.isEmpty());
    superCommandAndCategoryModel.set(visible);
    selectFirstItem();
}

void SuperCommandVM::filterSuperCommands(const QString& searchString)
{
    // Stored before anything is built, because underSearch applies it to later rebuilds, such as
    // one after a save in the store.
    m_searchString = searchString;
    reset();
    if (searchString.isEmpty()) {
        updateSuperCommandAndCategoryModel(mainSuperCommandAndCategoryModel);
        buildSuggestions();
        return;
    }
    // Each search starts from the main list and not from the last result, so shortening the text
    // from "tran" to "tr" brings back the entries the longer one had removed.
    PaletteGroups result = filterGroups(mainSuperCommandAndCategoryModel, searchString);
    const FrontContext front = frontContext(m_services.desk, m_frontUrl);
    // Each suggestion goes in at index 0, so where both tests hold the mail one, inserted second,
    // stands above the page one.
    if (isWebPage(front)) {
        result.insert(
            0, SuperCommandAndCategoryModel { C::smartSuggestion, { suggestionItem(SuperSuggestion::qaWeb) } });
    }
    if (inSupportedApps(front) && userInThread(front.url)) {
        result.insert(
            0, SuperCommandAndCategoryModel { C::smartSuggestion, { suggestionItem(SuperSuggestion::qaEmail) } });
    }
    // Runs after the suggestions are in place, so an add-to-brain group that is wanted ends up
    // above them.
    updateSuperCommandAndCategoryModel(result);
}

// Keeps a running search in force when a group is rebuilt in the background; without it a save in
// the store would bring entries back that do not match the typed text.
PaletteGroups SuperCommandVM::underSearch(const PaletteGroups& visible) const
{
    if (m_searchString.isEmpty()) {
        return visible;
    }
    PaletteGroups kept;
    for (const SuperCommandAndCategoryModel& group : visible) {
        // The suggestions a search put in front stay; every other group shows what matches it.
        if (group.superCommandCategory == C::smartSuggestion || group.superCommandCategory == C::recents) {
            kept << group;
            continue;
        }
        // Groups that were already narrowed are simply filtered again; the one just rebuilt
        // arrives whole and is the one that needs it.
        kept << filterGroups({ group }, m_searchString);
    }
    return kept;
}

// Steps through the list on screen, here and in changeSelectedIDUp, so that the arrow keys do not
// move to an entry the search has hidden.
void SuperCommandVM::changeSelectedIDDown()
{
    selectedId.set(nextId(superCommandAndCategoryModel.get(), selectedId.get()));
}

void SuperCommandVM::changeSelectedIDUp()
{
    selectedId.set(previousId(superCommandAndCategoryModel.get(), selectedId.get()));
}

// Looks in the list on screen only. An entry hidden by a search is not there, which is why the
// audio snippet branches put the main list back when they select the parent entry.
std::optional<SuperCommandItem> SuperCommandVM::getSuperCommandItem(const std::optional<QUuid>& id) const
{
    return findItem(superCommandAndCategoryModel.get(), id);
}

// ---- building ----

void SuperCommandVM::buildSuperCommandAndCategoryModel()
{
    PaletteGroups groups;
    EmbeddedViewSpec reply;
    reply.appId = m_services.desk ? m_services.desk->activeApp() : QString();
    groups << commandGroup(reply) << rewriteGroup() << translateGroup() << toolsGroup() << preferenceGroup();
    mainSuperCommandAndCategoryModel = groups;
    // Both lists have to be set before the calls below, since each of them reads the lists,
    // changes its own groups and publishes the result.
    superCommandAndCategoryModel.set(groups);
    applyBrainGroups();
    rebuildSnippets();
    // The groups built above hold no workflows, so those handed in earlier are put back from
    // m_workflows.
    setWorkflows(m_workflows);
    setHelpDocuments(loadHelpDocs());
    // Comes last because it appends its group to the end of both lists.
    rebuildTones();
}

// Reloads the brains before asking for the list, so the groups show what is stored now. The first
// category also offers the general chat; the chat and writing groups do not, and runReplaceText
// fails a writing entry for which it finds no brain record.
void SuperCommandVM::applyBrainGroups()
{
    const QList<PaletteBrain> stored = m_brains.reload();
    const QList<PaletteBrain>& withDefault = m_brains.listed();
    const QList<PaletteBrain> withoutDefault = paletteBrains(stored, false);
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::duzevArizi, brainItems(C::duzevArizi, withDefault));
    for (C category : { C::chatWithbrain, C::continueWriteWithBrain, C::smartWriteWithBrain }) {
        updateCategory(visible, mainSuperCommandAndCategoryModel, category, brainItems(category, withoutDefault));
    }
    // The add-to-brain groups belong to an opening over files or a page; they follow it.
    if (indexOfCategory(visible, C::addToBrainWeb) >= 0) {
        updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainWeb,
            brainItems(C::addToBrainWeb, withoutDefault), 0);
    }
    if (indexOfCategory(visible, C::addToBrainFile) >= 0) {
        updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainFile,
            brainItems(C::addToBrainFile, withoutDefault), 0);
    }
    // The groups were just put in whole, so the search has to be applied again before they are
    // shown.
    superCommandAndCategoryModel.set(underSearch(visible));
}

void SuperCommandVM::rebuildBrains()
{
    applyBrainGroups();
}

void SuperCommandVM::rebuildSnippets()
{
    // Stays empty without a main store, and the groups are then updated with no entries instead of
    // being left as they were.
    QList<SnippetItem> snippets;
    if (m_services.mainStore) {
        SnippetsManager manager(*m_services.mainStore);
        snippets = manager.snippetsFetch();
    }
    const QList<SuperCommandItem> entries = snippetItems(snippets);
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::snippets, entries);
    // The audio entries are made from the very entries of the snippets group. Rebuild the two
    // together, because running an audio entry selects its parent by id.
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::snippetsWithAudio, snippetAudioItems(entries));
    superCommandAndCategoryModel.set(underSearch(visible));
}

void SuperCommandVM::rebuildTones()
{
    // A missing store and a failed fetch both end as an empty list.
    QList<ToneItem> tones;
    if (m_services.mainStore) {
        Result<QList<ToneItem>> rows = m_services.mainStore->viewContext().fetch<ToneItem>();
        if (rows) {
            tones = *rows;
        }
    }
    PaletteGroups visible = superCommandAndCategoryModel.get();
    removeCategory(visible, C::tones);
    removeCategory(mainSuperCommandAndCategoryModel, C::tones);
    // The tones group goes last, and is there even without tones.
    const SuperCommandAndCategoryModel group { C::tones, toneItems(tones) };
    // The same group object goes into both lists, so a tone has one id in both and a selection
    // stays valid when the main list replaces the one on screen.
    mainSuperCommandAndCategoryModel << group;
    visible << group;
    superCommandAndCategoryModel.set(underSearch(visible));
}

// Keeps the workflows as well as showing them, because buildSuperCommandAndCategoryModel puts them
// in again from m_workflows.
void SuperCommandVM::setWorkflows(const QList<PaletteWorkflow>& workflows)
{
    m_workflows = workflows;
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::workFlow, workflowItems(workflows));
    superCommandAndCategoryModel.set(underSearch(visible));
}

void SuperCommandVM::setHelpDocuments(const QList<HelpDocument>& documents)
{
    m_helpDocs = documents;
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::helpDocument, helpDocItems(documents));
    superCommandAndCategoryModel.set(underSearch(visible));
}

void SuperCommandVM::prepareOpening(const QString& handedIn, const std::optional<SuperCommandItem>& item)
{
    // A text of blanks alone is handed in for no selection, as an empty one is.
    const QString text = handedIn.trimmed().isEmpty() ? QString() : handedIn;
    // What the last opening gathered is dropped first: this one may find no files and no page, and
    // old ones would otherwise be offered for adding to a brain.
    userSelectedFileArray.clear();
    userSelectedWebPage.clear();
    m_frontUrl.clear();
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainWeb, {});
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainFile, {});
    superCommandAndCategoryModel.set(visible);
    if (m_services.desk) {
        // With a service that answers at once the address is applied before this goes on.
        m_preparing = true;
        // The number is raised before the read starts and handed to it. A read begun as opening 4
        // that ends when m_openings is 5 sees the difference and changes nothing.
        detach(recordFrontUrl(++m_openings), QStringLiteral("palette page address"));
        m_preparing = false;
    }

    // With neither a text nor an entry the selection still has to be fetched from the desktop, and
    // applyCaptured finishes the opening when it arrives. In the other cases everything is set
    // below, at once.
    if (text.isEmpty() && !item) {
        QPointer<SuperCommandVM> self(this);
        // This coroutine must keep its empty capture list. The lambda is a local that is gone when
        // prepareOpening returns, while its parameters are copied into the coroutine and live
        // through the wait.
        auto capture = [](QPointer<SuperCommandVM> self, quint64 opening) -> QCoro::Task<void> {
            if (!self || !self->m_services.desk) {
                co_return;
            }
            auto capturing = self->m_services.desk->captureSelection();
            const CapturedSelection captured = co_await std::move(capturing);
            // The palette opened again meanwhile, on a selection or a text of its own.
            if (self && opening == self->m_openings) {
                self->applyCaptured(captured);
            }
        };
        detach(capture(self, m_openings), QStringLiteral("palette selection"));
        return;
    }
    // An entry without a text comes this way too, and the empty text then replaces the selection
    // of the opening before.
    userSelectedText.set(text);
    if (!item || item->superCommandCategory != C::snippets) {
        placeHolder.set(QStringLiteral(" Act on the active text..."));
    }
    // Cleared so that later rebuilds do not filter this opening by the search of the last one.
    m_searchString.clear();
    superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
    selectFirstItem();
    // Set after the general prompt, so a text takes its place; it also shows for a snippet entry,
    // which got no prompt above.
    if (!text.isEmpty()) {
        placeHolder.set(shortenedForPlaceholder(text));
    }
}

// Reads the address of the page in front for the suggestions, the recents and the add-to-brain
// group. The desk is used without a test, so the caller must have checked it, as prepareOpening
// does.
QCoro::Task<void> SuperCommandVM::recordFrontUrl(quint64 opening)
{
    QPointer<SuperCommandVM> self(this);
    auto reading = m_services.desk->readActiveUrl();
    const QString url = co_await std::move(reading);
    // The palette opened again meanwhile: that opening reads its own page.
    if (!self || opening != m_openings || url.isEmpty()) {
        co_return;
    }
    // Kept even when files are selected, because the suggestions and recordRun still ask which
    // page was in front.
    m_frontUrl = url;
    if (!userSelectedFileArray.isEmpty()) {
        // Over files the palette offers to add them, not the page.
        co_return;
    }
    userSelectedWebPage = QStringList { url };
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainWeb,
        brainItems(C::addToBrainWeb, paletteBrains(m_brains.stored(), false)), 0);
    superCommandAndCategoryModel.set(visible);
    if (!m_preparing) {
        // The list was built without the page: its suggestions follow it now.
        buildSuggestions();
    }
}

// Gives the files named in copied text, or an empty list as soon as one line is not an existing
// absolute path. The result is all or nothing, so ordinary text copied in a file manager that
// merely includes a path is not taken for a selection.
QStringList SuperCommandVM::selectedFilesIn(const QString& captured) const
{
    // A file manager's Copy gives the selected files as one path or file address a line.
    static const QStringList fileManagers { QStringLiteral("org.gnome.nautilus"), QStringLiteral("nautilus"),
        QStringLiteral("thunar"), QStringLiteral("org.xfce.thunar"), QStringLiteral("org.kde.dolphin"),
        QStringLiteral("dolphin"), QStringLiteral("nemo"), QStringLiteral("caja"), QStringLiteral("pcmanfm"),
        QStringLiteral("pcmanfm-qt") };
    QString app = m_services.desk ? m_services.desk->activeApp().toLower() : QString();
    // The name is compared in lower case and without its ending: "org.gnome.Nautilus.desktop"
    // becomes "org.gnome.nautilus", since ".desktop" has 8 characters.
    if (app.endsWith(QStringLiteral(".desktop"))) {
        app.chop(8);
    }
    if (!fileManagers.contains(app)) {
        return {};
    }
    QStringList files;
    for (const QString& line : captured.split(u'\n', Qt::SkipEmptyParts)) {
        const QString entry = line.trimmed();
        const QUrl address(entry);
        const QString path = address.isLocalFile() ? address.toLocalFile() : entry;
        if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path)) {
            // Anything else copied there (a file's name being renamed) is text, not a selection.
            return {};
        }
        files << QDir::cleanPath(path);
    }
    // Duplicates go after the paths are cleaned, so "/home/a/../b.txt" and "/home/b.txt" count as
    // one file.
    files.removeDuplicates();
    return files;
}

// Drops entries one by one, unlike selectedFilesIn: the desktop has already said that these are
// files, so a bad one says nothing about the rest. The result may be empty, and applyCaptured then
// goes on with the captured text.
QStringList SuperCommandVM::existingFiles(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        // A file gone since the Copy cannot be added; the others still can.
        if (QDir::isAbsolutePath(path) && QFileInfo::exists(path)) {
            files << QDir::cleanPath(path);
        }
    }
    files.removeDuplicates();
    return files;
}

void SuperCommandVM::applyCaptured(const CapturedSelection& captured)
{
    // Files the desktop named as files are files in any application; lines of copied text are
    // taken for files only where a file manager copied them.
    userSelectedFileArray = captured.files.isEmpty() ? selectedFilesIn(captured.text) : existingFiles(captured.files);
    // Blanks and line breaks alone are no selection: an empty editor whose select-all took its
    // last line break hands in just that, and nothing in it can be rewritten or asked about.
    const QString text
        = userSelectedFileArray.isEmpty() && !captured.text.trimmed().isEmpty() ? captured.text : QString();
    if (!userSelectedFileArray.isEmpty()) {
        // Over files the palette offers to add them, not to act on their names as text.
        userSelectedWebPage.clear();
        PaletteGroups visible = superCommandAndCategoryModel.get();
        updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainWeb, {});
        updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainFile,
            brainItems(C::addToBrainFile, paletteBrains(m_brains.stored(), false)), 0);
        superCommandAndCategoryModel.set(visible);
    }
    // Set before buildSuggestions, which asks whether there is a selection.
    userSelectedText.set(text);
    // With a text the whole main list is shown. Without one the list on screen goes through
    // filterTextSelection, as it does in updateSuperCommandAndCategoryModel.
    superCommandAndCategoryModel.set(
        text.isEmpty() ? filterTextSelection(superCommandAndCategoryModel.get()) : mainSuperCommandAndCategoryModel);
    buildSuggestions();
    if (!text.isEmpty()) {
        placeHolder.set(shortenedForPlaceholder(text));
    }
}

// Reads the selected text, the selected files and the page address, so it has to run after those
// are set. recordFrontUrl calls it once more when the address arrives after the list was built.
void SuperCommandVM::buildSuggestions()
{
    const FrontContext front = frontContext(m_services.desk, m_frontUrl);
    const QList<RecentsSuperCommand> recents
        = m_services.recents ? m_services.recents->fetchRecents() : QList<RecentsSuperCommand>();
    SuggestionContext context { front, !userSelectedText.get().isEmpty(), m_brains.listed(),
        !userSelectedFileArray.isEmpty() };
    PaletteGroups visible = superCommandAndCategoryModel.get();
    insertSuggestionsAndRecents(visible, recents, context);
    superCommandAndCategoryModel.set(visible);
    // The new groups may change what stands first, so the selection is moved to it again.
    selectFirstItem();
}

// ---- results ----

void SuperCommandVM::copyAction()
{
    // The raw text is preferred; the displayed one is copied when the run has left no raw text.
    const QString text = m_run.previewTextRaw.get().isEmpty() ? m_run.previewText.get() : m_run.previewTextRaw.get();
    if (m_services.desk) {
        m_services.desk->copyToClipboard(text);
    }
}

void SuperCommandVM::copySelection(const QString& text)
{
    if (m_services.desk) {
        m_services.desk->copyToClipboard(text);
    }
}

// Saves before closing, so a failed save leaves the palette open with its message and opens no
// editor.
void SuperCommandVM::openSnippets(const std::optional<QString>& brain, const QString& message)
{
    if (!m_services.mainStore) {
        return;
    }
    SnippetItem snippet;
    if (brain) {
        // The general chat is written as "-None-" in a snippet, any other name as it is; without a
        // brain the field is not set.
        snippet.brain = *brain == defaultBrain ? QStringLiteral("-None-") : *brain;
    }
    snippet.instruction = message;
    snippet.title = firstGraphemes(message, 10);
    // The id is given here and not left to the store, because the editor is opened by it after the
    // save.
    snippet.id = QUuid::createUuid();
    StoreContext& context = m_services.mainStore->viewContext();
    context.insert(snippet);
    if (Result<void> saved = context.save(); !saved) {
        print(QStringLiteral("Error saving snippet item"), saved.error().message());
        m_run.statusText.set(QStringLiteral("The snippet could not be saved."));
        return;
    }
    closeSuperCommand();
    if (m_services.desk) {
        m_services.desk->openSnippetEditor(*snippet.id);
    }
}

// The selection is read before closing, since paletteDisappeared empties it. The replacement is a
// copy for the same reason: closing must not change what is about to be pasted.
void SuperCommandVM::manualReplaceText(QString text)
{
    const QString original = userSelectedText.get();
    closeSuperCommand();
    if (!m_services.desk) {
        return;
    }
    // A selection of blanks gives nothing to compare, so no diff is offered; the text is pasted
    // all the same.
    if (!original.trimmed().isEmpty()) {
        m_services.desk->offerDiff(original, text);
    }
    m_services.desk->pasteIntoSource(text);
}

// Turns the answer on show into a saved chat thread with one turn and opens it. The question, the
// selection and the answer are all collected before closeSuperCommand, and a failure on the way
// leaves the palette open with its message.
void SuperCommandVM::followInChat(
    const QString& question, const QString& brainName, const std::optional<QUuid>& chosenId)
{
    const QString selected = userSelectedText.get();
    ModelPreference model;
    if (m_services.preview.synced) {
        model = FeatureModelStorage(*m_services.preview.synced, m_services.preview.defaults, false)
                    .getDefaultSuperCommandModel();
    }
    QString systemMessage = defaultSystemPrompt;
    std::optional<QUuid> brainId;
    const std::optional<PaletteBrain> chosen = m_brains.chosen(brainName, chosenId);
    // A brain called "default" is a brain: only the entry without an id is the general chat.
    const bool general = !chosen && (brainName.isEmpty() || brainName == defaultBrain);
    if (general) {
        if (m_services.preview.defaults) {
            systemMessage
                = m_services.preview.defaults->stringValue(QStringLiteral("systemMessageDefault"), defaultSystemPrompt);
        }
    } else if (const std::optional<PaletteBrain>& brain = chosen) {
        // The record may be missing although the brain was chosen. The thread then keeps the
        // default system message and no brain id.
        if (const std::optional<BrainItemNew> record = m_brains.record(brain->id)) {
            brainId = record->brainId;
            if (record->systemHeadline && !record->systemHeadline->isEmpty()) {
                systemMessage = *record->systemHeadline;
            }
        }
    }
    // Decided by name and after the brain's own message, which it overrides.
    if (brainName.toLower() == QLatin1String("web search")) {
        systemMessage = chat::webSearchFollowUpSystemMessage;
    }
    QString message;
    if (!general) {
        // A run with a brain may have left the full message it was answered with in brainContext;
        // the bare question stands in when it did not.
        if (m_run.brainContext.isEmpty()) {
            m_run.brainContext = question;
        }
        // An empty selection counts as contained in any string, so nothing is added for it and no
        // blank second line appears.
        if (!m_run.brainContext.contains(selected)) {
            m_run.brainContext = onTwoLines(m_run.brainContext, selected);
        }
        message = m_run.brainContext;
    } else {
        message = question;
        // The question "What is this?" over the selection "x = 1" becomes both, on two lines. A
        // question that already contains the selection is not given it twice.
        if (!question.contains(selected) && !selected.isEmpty()) {
            message = onTwoLines(question, selected);
        }
    }
    // The parts of the question stand on lines of their own; the title is one line.
    const QString title = firstGraphemes(QString(!general ? question : message).replace(u'\n', u' '), 25);
    if (!m_services.chatStore) {
        m_run.fail(QStringLiteral("The chat could not be opened."));
        return;
    }
    chat::ChatThreadStore threads(*m_services.chatStore);
    BrainMessages thread;
    const QUuid threadId = QUuid::createUuid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    thread.id = threadId;
    thread.title = title;
    thread.descriptiontext = QString();
    thread.dateUpdated = now;
    thread.selectedBrain = brainName.isEmpty() ? defaultBrain : brainName;
    thread.systemMsg = systemMessage;
    thread.modelPreference = model;
    thread.brainId = brainId;
    threads.insertThread(thread);
    chat::MessageRow row;
    // The first turn carries the id of its thread, so the two rows are told apart by their kind
    // and not by id.
    row.id = threadId;
    // Trimmed before the test below, which has to look at the text exactly as it is stored.
    row.sendText = trimTrailingSpaces(message).trimmed();
    row.responseText = m_run.previewText.get();
    row.sendImage = QStringLiteral("Content");
    row.responseImage = QStringLiteral("AppIcon");
    // The passages are recorded on the row only when the message really opens with them and the
    // joint. A message built from the bare question does not, and is stored without them.
    if (!general && !m_run.brainBlock.isEmpty() && row.sendText.startsWith(m_run.brainBlock + chat::questionJoint)) {
        // Kept as a chat turn keeps the passages it was answered with: the thread's later requests carry the
        // question after them with the program's joint as the program's, and read the question alone.
        row.setCachedContext(m_run.brainBlock);
    }
    threads.insertTurn(thread, row, now);
    // Saved before the main window opens, in one transaction: the thread is there or nothing is.
    if (Result<bool> saved = threads.saveIfNeeded(); !saved) {
        m_run.fail(QStringLiteral("The chat could not be saved: ") + saved.error().message());
        return;
    }
    closeSuperCommand();
    if (m_services.desk) {
        m_services.desk->openThread(ThreadOpening { threadId, title, brainName, brainId, model });
    }
}

bool SuperCommandVM::openUrL(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != u"http" && parsed.scheme() != u"https") || parsed.host().isEmpty()) {
        print(QStringLiteral("Invalid URL string."));
        m_run.statusText.set(QStringLiteral("This link cannot be opened."));
        return false;
    }
    if (m_services.desk && !m_services.desk->openUrl(parsed)) {
        m_run.statusText.set(QStringLiteral("This link cannot be opened."));
        return false;
    }
    closeSuperCommand();
    return true;
}

void SuperCommandVM::openWindow(const SuperCommandItem& item)
{
    closeSuperCommand();
    if (!m_services.desk) {
        return;
    }
    // Preference panes are tried before tools. A name that is neither only closes the palette.
    if (isPreferencePane(item.name)) {
        m_services.desk->openPreferences(item.name);
    } else if (const std::optional<ToolsAndUtils> tool = toolFromRaw(item.name)) {
        m_services.desk->openTool(*tool);
    }
}

void SuperCommandVM::showView(const SuperCommandItem& item)
{
    m_run.chatInProgress.set(true);
    if (m_services.preview.synced) {
        m_services.preview.synced->setValue(QStringLiteral("isShowViewInvoked"), true);
    }
    if (!item.view) {
        // The thread-reading entries carry no view of their own; their mail cannot be read here,
        // and the user is told so rather than left with an empty palette.
        m_run.statusText.set(QStringLiteral("Could not fetch email content."));
        return;
    }
    // Works on a copy, so the selected text filled in below does not stay in the entry of the
    // list.
    EmbeddedViewSpec view = *item.view;
    if (item.name == rawValue(SuperCommandViews::smartReply)) {
        view.inputText = userSelectedText.get();
    }
    // The palette stays open and shows the view in place of its list until the next reset.
    displayView.set(view);
}

void SuperCommandVM::openAudioModelWindow()
{
    if (m_services.desk) {
        m_services.desk->openAudioModelWindow();
    }
}

void SuperCommandVM::closeSuperCommand()
{
    // The window goes away later; an answer arriving meanwhile must not be taken for this one.
    m_run.cancel();
    // Only asks for the window to close. The selection and the list state are cleared later, in
    // paletteDisappeared.
    Q_EMIT closeRequested();
}

void SuperCommandVM::paletteDisappeared()
{
    // The selected text is emptied here and not in reset, because reset also runs while the user
    // types a search, when the selection is still needed.
    reset();
    userSelectedText.set(QString());
    // Releases what runWorkflow set, so the next opening can close as usual.
    dontClose.set(false);
    removeRecentsAndSmartSuggestion();
}

// ---- running ----

void SuperCommandVM::onEnter(const QString& hintText, const QString& brain,
    const std::optional<SuperCommandItem>& command, const std::optional<QUuid>& brainId)
{
    // The preview is emptied for this run: whatever the one before still brings is stale.
    m_run.cancel();
    // Comes after the cancel, so the run before can no longer write into the emptied preview.
    m_run.clearAnswer();
    m_run.statusText.set(QString());
    print(QStringLiteral("onEnter supercommand"));
    // A command handed in wins over the selected entry. With neither, the typed text is run as a
    // question of its own.
    const std::optional<SuperCommandItem> item = command ? command : getSuperCommandItem(selectedId.get());
    if (!item) {
        trackLog(QStringLiteral("SuperCommand.Chat"), { { QStringLiteral("info"), QStringLiteral("Vadid Aduz") } });
        currentPreviewBrain = brain;
        currentPreviewHintText = onTwoLines(userSelectedText.get(), hintText);
        const std::optional<PaletteBrain> chosen = m_brains.chosen(brain, brainId);
        recordRun(std::nullopt, hintText, brain, chosen ? std::optional(chosen->id) : std::nullopt);
        zazedEdodPreview(hintText, brain, brainId);
        return;
    }
    // The kind of entry only: its name may be the user's own instruction or a brain's name.
    trackLog(QStringLiteral("SuperCommand.Enter"),
        { { QStringLiteral("info"), rawValue(item->outPuttype) },
            { QStringLiteral("category"), rawValue(item->superCommandCategory).trimmed() } });
    // Links leave here, before recordRun, and so do not enter the recents.
    if (item->outPuttype == OutputType::openUrl) {
        openUrL(item->description);
        return;
    }
    // customCommand is the category recordRun gives to a typed question. Running such an entry
    // again does not record it a second time.
    if (item->superCommandCategory != C::customCommand) {
        recordRun(item, hintText, brain);
    }
    switch (item->outPuttype) {
    case OutputType::showView:
        showView(*item);
        return;
    case OutputType::showWindow:
        openWindow(*item);
        return;
    case OutputType::replaceText:
        m_run.canReplace.set(true);
        runReplaceText(*item);
        return;
    case OutputType::addToBrain:
        runAddToBrain(*item);
        return;
    case OutputType::showPreview:
    // openUrl has already returned above; it is listed so that the switch names it.
    case OutputType::openUrl:
        runPreviewItem(*item, brain, brainId, hintText);
        return;
    }
}

// Describes the run for the list of recents. A typed question is stored with its instruction as
// the name, and runPreviewItem later sends that name as the question when the recent entry is run.
// For an entry, its own brain is recorded and the arguments for name and id are not used.
void SuperCommandVM::recordRun(const std::optional<SuperCommandItem>& item, const QString& hintText,
    const QString& brain, const std::optional<QUuid>& brainId)
{
    if (!m_services.recents) {
        return;
    }
    RecentsSuperCommand record;
    const FrontContext front = frontContext(m_services.desk, m_frontUrl);
    record.appName = front.appId;
    // Only the host of the page is kept, not its full address.
    record.appUrl = hostOfAddress(front.url);
    record.snippetSelected = QString();
    if (!item) {
        // With nothing typed the selection is the instruction: an empty hint over the selection
        // "Fix this" is stored as "Fix this".
        const QString instruction = (hintText.isEmpty() ? userSelectedText.get() : hintText).trimmed();
        record.commandName = instruction;
        record.typedMessage = instruction;
        record.superCommandCategory = rawValue(C::customCommand);
        record.brainSelected = brain;
        record.brainId = brainId;
        record.imageName = QStringLiteral("ellipsis.message");
        record.outPuttype = rawValue(OutputType::showPreview);
    } else {
        record.commandName = item->name;
        record.typedMessage = hintText;
        record.superCommandCategory = rawValue(item->superCommandCategory);
        record.brainSelected = item->brainName.value_or(QStringLiteral("default"));
        record.brainId = item->brainId;
        record.imageName = item->imageName;
        record.outPuttype = rawValue(item->outPuttype);
        record.parentSuperCommandID = item->parentSuperCommandID;
    }
    // A failed save is logged by the store of recents; the run goes on.
    static_cast<void>(m_services.recents->saveCommand(record));
}

// Settles the name and id on a brain that is known. If none is found the id stays empty, and
// startPreview runs with the name alone.
void SuperCommandVM::zazedEdodPreview(
    const QString& hintText, const QString& brain, const std::optional<QUuid>& chosenId)
{
    std::optional<QUuid> brainId;
    if (const std::optional<PaletteBrain> chosen = m_brains.chosen(brain, chosenId)) {
        brainId = chosen->id;
    }
    startPreview(hintText, brain, brainId);
}

// The common last step of the previews that ask a model: it gathers the question, selection and
// brain into one run and streams it. The selection is read at this moment, so a caller that
// replaces it, as previewPage does, must do so first.
void SuperCommandVM::startPreview(const QString& hintText, const QString& brain, std::optional<QUuid> brainId)
{
    displayPopUpView();
    PaletteRun run;
    run.hint = hintText;
    run.selectedText = userSelectedText.get();
    run.brainName = brain.isEmpty() ? QStringLiteral("default") : brain;
    // A null id is the general chat's entry: a brain is told by its id, whatever it is called.
    if (brainId && !brainId->isNull()) {
        run.brainId = brainId;
    }
    // Copied out before the run is moved into stream, after which it must not be read.
    currentPreviewBrainId = run.brainId;
    if (run.usesBrain()) {
        run.brain = m_brains.record(brainId);
    }
    m_run.stream(std::move(run));
}

// Shows an answer that is already complete, so no PaletteRun is built and nothing is streamed.
void SuperCommandVM::manualStream(const QString& answer)
{
    displayPopUpView();
    m_run.show(answer);
}

// Branches that show something in the palette return early and leave it open. Those that hand the
// text to the writing engine fall through to the close at the end, and their result does not pass
// through the preview.
void SuperCommandVM::runReplaceText(const SuperCommandItem& item)
{
    const QString text = userSelectedText.get();
    if (item.superCommandCategory == C::snippetsWithAudio) {
        // The entry that will take the recording is the snippet this one was made from. The main
        // list is put back so that the selected id is found even if a search had hidden it.
        selectedId.set(item.parentSuperCommandID);
        showRecording.set(true);
        superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
        trackLog(QStringLiteral("SuperCommand.Audio"));
        return;
    }
    if (item.superCommandCategory == C::snippets) {
        if (m_services.preview.synced) {
            m_services.preview.synced->setValue(QStringLiteral("isSnippetsInvoked"), true);
        }
        // A snippet's answer is shown in the preview first, although its output type is to replace
        // text. The brain is left empty because the snippet branch there does not use it.
        runPreviewItem(item, QString());
        return;
    }
    if (item.name == rawValue(Command::summarize)) {
        currentPreviewBrain = QStringLiteral("default");
        currentPreviewHintText = summarizeTemplate + text;
        startPreview(currentPreviewHintText, currentPreviewBrain, std::nullopt);
        return;
    }
    QPointer<AIEngine> engine = m_services.engine;
    if (const std::optional<QString> title = writingTitle(item.name); title && engine) {
        // Detached, so the request goes on after the palette closes: closeSuperCommand cancels
        // m_run, and this task is not part of it.
        detach(engine->getCompletion(*title, text, standardAction()), QStringLiteral("palette writing command"));
    } else if (item.superCommandCategory == C::continueWriteWithBrain
        || item.superCommandCategory == C::smartWriteWithBrain) {
        const bool continuing = item.superCommandCategory == C::continueWriteWithBrain;
        trackLog(continuing ? QStringLiteral("SuperCommand.Brain.ContinueWrite")
                            : QStringLiteral("SuperCommand.Brain.SmartWrite"));
        // Looked up again, because the brain may have been deleted since the list was built.
        // Returning here keeps the palette open to show the message.
        const std::optional<BrainItemNew> brain = m_brains.record(item.brainId);
        if (!brain) {
            m_run.fail(QStringLiteral("This brain no longer exists."));
            return;
        }
        ModelPreference paletteModel;
        if (m_services.preview.synced) {
            paletteModel = FeatureModelStorage(*m_services.preview.synced, m_services.preview.defaults, false)
                               .getDefaultSuperCommandModel();
        }
        detach(writeWithBrain(engine, m_services.preview.brainContext,
                   continuing ? QStringLiteral("Continue writing") : QStringLiteral("Smart write"), text,
                   item.description, brain, paletteModel),
            QStringLiteral("palette brain writing"));
    } else if (item.superCommandCategory == C::tones && engine) {
        detach(engine->getCompletion(item.name, text, toneAction(item.description)),
            QStringLiteral("palette tone rewrite"));
    }
    closeSuperCommand();
}

void SuperCommandVM::runWorkflow(
    const SuperCommandItem& item, const QString& brain, const std::optional<QUuid>& brainId)
{
    std::optional<ModelPreference> model;
    if (m_services.preview.synced) {
        model = FeatureModelStorage(*m_services.preview.synced, m_services.preview.defaults, false)
                    .getSelection(QStringLiteral("accuracySuperCommand"));
    }
    // A model setting can exist with an empty name. That counts as no model, and the run stops
    // before anything is started.
    if (!model || model->model.isEmpty()) {
        m_run.fail(PreviewRunner::noModelMessage);
        return;
    }
    if (!m_services.workflows || !item.workflowId) {
        m_run.fail(QStringLiteral("This workflow no longer exists"));
        return;
    }
    // The brain's id goes with the run, so its model calls are redacted under that brain's setting.
    const std::optional<PaletteBrain> chosen = m_brains.chosen(brain, brainId);
    m_run.workflow(m_services.workflows, *item.workflowId, userSelectedText.get(), brain,
        chosen ? std::optional<QUuid>(chosen->id) : std::nullopt, *model);
    // Reached only once the workflow has been started, so a refused one leaves the palette free to
    // close.
    dontClose.set(true);
    displayPopUpView();
}

void SuperCommandVM::runAddToBrain(const SuperCommandItem& item)
{
    // Shown before any test, so the text branch has to hide it again before it opens its error
    // window.
    m_run.showAddingLoader();
    const QString brain = item.brainName.value_or(QString());
    if (item.superCommandCategory == C::addToBrainWeb) {
        addWebToBrain(brain, userSelectedWebPage, item.brainId);
        return;
    }
    if (item.superCommandCategory == C::addToBrainFile) {
        addFileToBrain(brain, userSelectedFileArray, item.brainId);
        return;
    }
    // What is left after the page and file groups is adding the selected text, which needs both a
    // text and the notes service.
    if (userSelectedText.get().isEmpty() || !m_services.notes) {
        m_run.hideLoader();
        if (m_services.desk) {
            m_services.desk->openErrorWindow(QStringLiteral("zudav adiduda"),
                QStringLiteral("Please select a valid input content to index in brain. File, folder, an active web "
                               "page or a YouTube page"));
        }
        return;
    }
    m_run.addText(m_services.notes, brain, userSelectedText.get(), frontContext(m_services.desk, m_frontUrl).appId);
}

void SuperCommandVM::addFileToBrain(
    const QString& brain, const QStringList& selectedUrls, const std::optional<QUuid>& brainId)
{
    addToBrain(brain, selectedUrls, brainId, false);
}

void SuperCommandVM::addWebToBrain(
    const QString& brain, const QStringList& selectedUrl, const std::optional<QUuid>& brainId)
{
    addToBrain(brain, selectedUrl, brainId, true);
}

void SuperCommandVM::addToBrain(
    const QString& brain, const QStringList& inputs, const std::optional<QUuid>& brainId, bool web)
{
    std::optional<BrainItemNew> target = m_brains.record(brainId);
    // With an id the name is not consulted: a deleted brain gives no target, even if another one
    // bears the same name. The name decides only for entries without an id.
    if (!brainId) {
        const std::optional<PaletteBrain> named = m_brains.named(brain);
        target = named ? m_brains.record(named->id) : std::nullopt;
    }
    PaletteBrainIndexing* indexing = m_services.indexing;
    // Read once, so the refusal and the reason given for it agree even if the indexing ends in
    // between.
    const bool lockHeld = indexing && indexing->isIndexing();
    if (!target || target->sharedByOther || !indexing || lockHeld || inputs.isEmpty()) {
        m_run.refuseAddition(lockHeld);
        return;
    }
    trackLog(web ? QStringLiteral("SuperCommand.Brain.Add.Web") : QStringLiteral("SuperCommand.Brain.Add.File"));
    // The inputs may be a reference to the very member emptied below, so they must be handed over
    // before that and not read afterwards.
    m_run.addContent(target->objectId, target->name.value_or(brain), inputs, web);
    // The brain has what it needs: a second run of the entry would add it again.
    if (web) {
        userSelectedWebPage.clear();
    } else {
        userSelectedFileArray.clear();
    }
}

// The parameters are taken by value because this is started detached, and the caller's strings may
// be gone at the first wait. The token comes from beginAnswer; once that run is cancelled, the
// page text that arrives is dropped.
QCoro::Task<void> SuperCommandVM::previewPage(
    SuperSuggestion suggestion, QString content, QString question, CancelToken run)
{
    QPointer<SuperCommandVM> self(this);
    QString text = std::move(content);
    // A content handed in is used as it is, without reading the page and so without a wait.
    if (text.isEmpty() && m_services.desk) {
        auto reading = m_services.desk->readPageText();
        text = co_await std::move(reading);
        if (!self || run.isCancelled()) {
            co_return;
        }
        // Its length only: the page is the user's own reading.
        print(QStringLiteral("Web page content, length"), text.size());
    }
    // Outer blanks do not count. For a question, 19 characters are refused and 20 accepted, while
    // a summary goes on with a single one.
    const qsizetype readable = text.trimmed().size();
    // No model is asked to summarise nothing; a question needs a page worth the name.
    if (readable == 0 || (suggestion == SuperSuggestion::qaWeb && readable <= 19)) {
        m_run.failInAnswer(pageUnreadable);
        co_return;
    }
    currentPreviewBrain = QStringLiteral("default");
    if (suggestion == SuperSuggestion::qaWeb) {
        // The page becomes the selection, so startPreview puts it into the run and followInChat
        // finds it when the answer is continued as a chat.
        userSelectedText.set(text);
        currentPreviewHintText = question + QStringLiteral("\nHere is the context to use (fetched from  ") + m_frontUrl
            + QStringLiteral(")\n\n") + text;
    } else {
        const QString prefix = suggestion == SuperSuggestion::elif
            ? QStringLiteral("Explain Like I am Five, the following content, in the same language.")
            : QStringLiteral("Summarize the following web page content parsed from a web page, in the same language.");
        currentPreviewHintText = prefix + text;
    }
    startPreview(currentPreviewHintText, currentPreviewBrain, std::nullopt);
}

// Routes an entry in three steps: workflows and brain chats by category, then the suggestions by
// name, then the remaining categories. The order matters, since a workflow or a brain whose name
// equals that of a suggestion must still run as what it is.
void SuperCommandVM::runPreviewItem(
    const SuperCommandItem& item, const QString& brain, const std::optional<QUuid>& brainId, const QString& hintText)
{
    const QString itemBrain = item.brainName.value_or(QStringLiteral("default"));
    currentPreviewBrain = itemBrain;
    currentPreviewHintText = item.name;
    switch (item.superCommandCategory) {
    case C::workFlow:
        trackLog(QStringLiteral("SuperCommand.Web.Search"));
        runWorkflow(item, brain, brainId);
        return;
    case C::chatWithbrain:
        trackLog(QStringLiteral("SuperCommand.Brain.Rewrite"));
        // The hint is empty on purpose of the entry: the selected text, which startPreview adds,
        // is what the brain is asked about.
        startPreview(QString(), currentPreviewBrain, item.brainId);
        return;
    default:
        break;
    }
    const std::optional<SuperSuggestion> suggestion = suggestionFromRaw(item.name);
    if (suggestion == SuperSuggestion::summarizeYoutube) {
        // The page's address is not known here, so no video id can be found on it.
        m_run.fail(QStringLiteral("No video found on this page"));
        return;
    }
    if (suggestion == SuperSuggestion::summarizePage || suggestion == SuperSuggestion::qaWeb
        || suggestion == SuperSuggestion::elif) {
        if (suggestion != SuperSuggestion::elif) {
            trackLog(suggestion == SuperSuggestion::qaWeb ? QStringLiteral("SuperCommand.Web.Ask")
                                                          : QStringLiteral("SuperCommand.Web.Summarize"));
        }
        // A question is always about the page itself; the others work on the text they were given.
        const QString content = suggestion == SuperSuggestion::qaWeb ? QString() : item.content.value_or(QString());
        // beginAnswer starts the answer before the page is read, so a cancel during the reading
        // already reaches this run.
        detach(previewPage(*suggestion, content, hintText, m_run.beginAnswer()), QStringLiteral("palette page"));
        return;
    }
    if (suggestion == SuperSuggestion::qaEmail || suggestion == SuperSuggestion::summarizeThread) {
        m_run.fail(mailUnreadable);
        return;
    }
    switch (item.superCommandCategory) {
    case C::customCommand:
        // The name of the entry is the typed instruction as recordRun stored it. An entry recorded
        // without a brain id is matched by brain name, and if that finds nothing it runs without
        // an id.
        startPreview(item.name, itemBrain,
            item.brainId ? item.brainId
                         : (m_brains.named(itemBrain) ? std::optional(m_brains.named(itemBrain)->id) : std::nullopt));
        return;
    case C::snippets: {
        if (!m_services.snippets) {
            m_run.fail(QStringLiteral("Snippet not found"));
            return;
        }
        displayPopUpView();
        m_run.snippet(m_services.snippets, item.name, item.snippets, userSelectedText.get());
        return;
    }
    case C::snippetsWithAudio:
        // As in runReplaceText, the parent snippet is selected and the main list shown so that its
        // id can be found.
        selectedId.set(item.parentSuperCommandID);
        showRecording.set(true);
        superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
        return;
    default:
        break;
    }
    // Tested last and by name, for a summarize entry whose output type is a preview; the one that
    // replaces text is handled in runReplaceText.
    if (item.name == rawValue(Command::summarize)) {
        currentPreviewBrain = QStringLiteral("default");
        currentPreviewHintText = summarizeTemplate + userSelectedText.get();
        startPreview(currentPreviewHintText, currentPreviewBrain, std::nullopt);
        return;
    }
    Q_UNUSED(brain);
}

} // namespace corvane::palette

#include "moc_SuperCommandVM.cpp"
