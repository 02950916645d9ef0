#include "palette/SuperCommandVM.h"

#include "ai/factory/FeatureModelStorage.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreadStore.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "palette/PaletteSuggestions.h"
#include "palette/RecentCommands.h"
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
const QString defaultBrain = QStringLiteral("default");
const QString defaultSystemPrompt = QStringLiteral("You are a helpful assistant.");
} // namespace

SuperCommandVM::SuperCommandVM(SuperCommandServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_preview(std::make_unique<PreviewRunner>(m_services.preview))
{
    m_banner.setSingleShot(true);
    m_banner.setTimerType(Qt::PreciseTimer);
    m_banner.setInterval(m_services.bannerDuration);
    connect(&m_banner, &QTimer::timeout, this, [this] { displayBottomPopUp.set(false); });

    // The loader stays until the answer's first words: a server that answers at once and writes
    // its first token seconds later would otherwise leave the bare list, as if nothing were asked.
    connect(m_preview.get(), &PreviewRunner::progressed, this, [this](quint64, const QString& text) {
        if (!text.isEmpty()) {
            showLoader.set(false);
        }
        previewText.set(text);
        previewTextRaw.set(text);
    });
    connect(m_preview.get(), &PreviewRunner::ended, this, [this](quint64, const QString& text, const QString& error) {
        showLoader.set(false);
        answerArriving.set(false);
        if (previewText.get() != text) {
            previewText.set(text);
            previewTextRaw.set(text);
        }
        if (!brainContext.isEmpty() || !m_preview->lastBrainQuestion().isEmpty()) {
            brainContext = m_preview->lastBrainQuestion();
        }
        if (!error.isEmpty()) {
            statusText.set(error);
            answerFailed.set(true);
            if (text.isEmpty()) {
                // Nothing to follow up or insert: only an answer is ever offered.
                canFollowInChat.set(false);
                canReplace.set(false);
            }
        }
    });

    if (m_services.mainStore) {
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
    cancelRuns();
    displayView.set(std::nullopt);
    selectedId.set(std::nullopt);
    brainContext.clear();
    makePreviewTextEmpty();
    statusText.set(QString());
    viewSize.set(defaultViewSize);
    canFollowInChat.set(false);
    canReplace.set(false);
    chatInProgress.set(false);
    placeHolder.set(resetPlaceholder);
    showRecording.set(false);
}

void SuperCommandVM::selectFirstItem()
{
    for (const SuperCommandAndCategoryModel& group : superCommandAndCategoryModel.get()) {
        if (!group.superCommandItem.isEmpty()) {
            selectedId.set(group.superCommandItem.first().id);
            return;
        }
    }
}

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
    m_banner.start();
}

void SuperCommandVM::updateSuperCommandAndCategoryModel(const PaletteGroups& groups)
{
    PaletteGroups visible = userSelectedText.get().isEmpty() ? filterTextSelection(groups) : groups;
    auto toFront = [&visible](C category, bool wanted) {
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
    m_searchString = searchString;
    reset();
    if (searchString.isEmpty()) {
        updateSuperCommandAndCategoryModel(mainSuperCommandAndCategoryModel);
        buildSuggestions();
        return;
    }
    PaletteGroups result = filterGroups(mainSuperCommandAndCategoryModel, searchString);
    const FrontContext front = frontContext(m_services.desk, m_frontUrl);
    if (isWebPage(front)) {
        result.insert(
            0, SuperCommandAndCategoryModel { C::smartSuggestion, { suggestionItem(SuperSuggestion::qaWeb) } });
    }
    if (inSupportedApps(front) && userInThread(front.url)) {
        result.insert(
            0, SuperCommandAndCategoryModel { C::smartSuggestion, { suggestionItem(SuperSuggestion::qaEmail) } });
    }
    updateSuperCommandAndCategoryModel(result);
}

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
        kept << filterGroups({ group }, m_searchString);
    }
    return kept;
}

void SuperCommandVM::changeSelectedIDDown()
{
    selectedId.set(nextId(superCommandAndCategoryModel.get(), selectedId.get()));
}

void SuperCommandVM::changeSelectedIDUp()
{
    selectedId.set(previousId(superCommandAndCategoryModel.get(), selectedId.get()));
}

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
    superCommandAndCategoryModel.set(groups);
    applyBrainGroups();
    rebuildSnippets();
    setWorkflows(m_workflows);
    setHelpDocuments(loadHelpDocs());
    rebuildTones();
}

QList<PaletteBrain> SuperCommandVM::storedBrains() const
{
    if (!m_services.mainStore) {
        return {};
    }
    FetchRequest request;
    request.sort = { SortOrder { QStringLiteral("createdDate"), true } };
    Result<QList<BrainItemNew>> rows = m_services.mainStore->viewContext().fetch<BrainItemNew>(request);
    if (!rows) {
        print(QStringLiteral("Palette brains could not be read: "), rows.error().message());
        return {};
    }
    QList<PaletteBrain> brains;
    for (const BrainItemNew& brain : *rows) {
        // The chat keeps a brain's threads under the brain's id; an older record without one is
        // still told apart from the general chat by its record.
        brains << PaletteBrain { brain.brainId.value_or(brain.objectId), brain.name.value_or(QString()) };
    }
    return brains;
}

std::optional<BrainItemNew> SuperCommandVM::brainById(const std::optional<QUuid>& id) const
{
    if (!id || !m_services.mainStore) {
        return std::nullopt;
    }
    FetchRequest byId;
    byId.predicate = Predicate::equals(QStringLiteral("brainId"), *id);
    byId.limit = 1;
    const Result<QList<BrainItemNew>> found = m_services.mainStore->viewContext().fetch<BrainItemNew>(byId);
    if (found && !found->isEmpty()) {
        return found->first();
    }
    Result<std::optional<BrainItemNew>> row = m_services.mainStore->viewContext().fetchObject<BrainItemNew>(*id);
    return row ? *row : std::nullopt;
}

std::optional<PaletteBrain> SuperCommandVM::brainNamed(const QString& name) const
{
    for (const PaletteBrain& brain : brainArray) {
        if (brain.name == name) {
            return brain;
        }
    }
    return std::nullopt;
}

std::optional<PaletteBrain> SuperCommandVM::chosenBrain(const QString& name, const std::optional<QUuid>& brainId) const
{
    std::optional<PaletteBrain> found;
    if (brainId) {
        for (const PaletteBrain& brain : brainArray) {
            if (brain.id == *brainId) {
                found = brain;
                break;
            }
        }
    } else {
        found = brainNamed(name);
    }
    // The general chat is the entry without an id, whatever name it shows.
    if (found && found->id.isNull()) {
        return std::nullopt;
    }
    return found;
}

void SuperCommandVM::applyBrainGroups()
{
    const QList<PaletteBrain> stored = storedBrains();
    const QList<PaletteBrain> withDefault = paletteBrains(stored, true);
    const QList<PaletteBrain> withoutDefault = paletteBrains(stored, false);
    brainArray = withDefault;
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
    superCommandAndCategoryModel.set(underSearch(visible));
}

void SuperCommandVM::rebuildBrains()
{
    applyBrainGroups();
}

void SuperCommandVM::rebuildSnippets()
{
    QList<SnippetItem> snippets;
    if (m_services.mainStore) {
        SnippetsManager manager(*m_services.mainStore);
        snippets = manager.snippetsFetch();
    }
    const QList<SuperCommandItem> entries = snippetItems(snippets);
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::snippets, entries);
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::snippetsWithAudio, snippetAudioItems(entries));
    superCommandAndCategoryModel.set(underSearch(visible));
}

void SuperCommandVM::rebuildTones()
{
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
    mainSuperCommandAndCategoryModel << group;
    visible << group;
    superCommandAndCategoryModel.set(underSearch(visible));
}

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
        detach(recordFrontUrl(++m_openings), QStringLiteral("palette page address"));
        m_preparing = false;
    }

    if (text.isEmpty() && !item) {
        QPointer<SuperCommandVM> self(this);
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
    userSelectedText.set(text);
    if (!item || item->superCommandCategory != C::snippets) {
        placeHolder.set(QStringLiteral(" Act on the active text..."));
    }
    m_searchString.clear();
    superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
    selectFirstItem();
    if (!text.isEmpty()) {
        placeHolder.set(shortenedForPlaceholder(text));
    }
}

QCoro::Task<void> SuperCommandVM::recordFrontUrl(quint64 opening)
{
    QPointer<SuperCommandVM> self(this);
    auto reading = m_services.desk->readActiveUrl();
    const QString url = co_await std::move(reading);
    // The palette opened again meanwhile: that opening reads its own page.
    if (!self || opening != m_openings || url.isEmpty()) {
        co_return;
    }
    m_frontUrl = url;
    if (!userSelectedFileArray.isEmpty()) {
        // Over files the palette offers to add them, not the page.
        co_return;
    }
    userSelectedWebPage = QStringList { url };
    PaletteGroups visible = superCommandAndCategoryModel.get();
    updateCategory(visible, mainSuperCommandAndCategoryModel, C::addToBrainWeb,
        brainItems(C::addToBrainWeb, paletteBrains(storedBrains(), false)), 0);
    superCommandAndCategoryModel.set(visible);
    if (!m_preparing) {
        // The list was built without the page: its suggestions follow it now.
        buildSuggestions();
    }
}

QStringList SuperCommandVM::selectedFilesIn(const QString& captured) const
{
    // A file manager's Copy gives the selected files as one path or file address a line.
    static const QStringList fileManagers { QStringLiteral("org.gnome.nautilus"), QStringLiteral("nautilus"),
        QStringLiteral("thunar"), QStringLiteral("org.xfce.thunar"), QStringLiteral("org.kde.dolphin"),
        QStringLiteral("dolphin"), QStringLiteral("nemo"), QStringLiteral("caja"), QStringLiteral("pcmanfm"),
        QStringLiteral("pcmanfm-qt") };
    QString app = m_services.desk ? m_services.desk->activeApp().toLower() : QString();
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
    files.removeDuplicates();
    return files;
}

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
            brainItems(C::addToBrainFile, paletteBrains(storedBrains(), false)), 0);
        superCommandAndCategoryModel.set(visible);
    }
    userSelectedText.set(text);
    superCommandAndCategoryModel.set(
        text.isEmpty() ? filterTextSelection(superCommandAndCategoryModel.get()) : mainSuperCommandAndCategoryModel);
    buildSuggestions();
    if (!text.isEmpty()) {
        placeHolder.set(shortenedForPlaceholder(text));
    }
}

void SuperCommandVM::buildSuggestions()
{
    const FrontContext front = frontContext(m_services.desk, m_frontUrl);
    const QList<RecentsSuperCommand> recents
        = m_services.recents ? m_services.recents->fetchRecents() : QList<RecentsSuperCommand>();
    SuggestionContext context { front, !userSelectedText.get().isEmpty(), brainArray,
        !userSelectedFileArray.isEmpty() };
    PaletteGroups visible = superCommandAndCategoryModel.get();
    insertSuggestionsAndRecents(visible, recents, context);
    superCommandAndCategoryModel.set(visible);
    selectFirstItem();
}

// ---- results ----

void SuperCommandVM::makePreviewTextEmpty()
{
    previewText.set(QString());
    previewTextRaw.set(QString());
}

void SuperCommandVM::copyAction()
{
    const QString text = previewTextRaw.get().isEmpty() ? previewText.get() : previewTextRaw.get();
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

void SuperCommandVM::openSnippets(const std::optional<QString>& brain, const QString& message)
{
    if (!m_services.mainStore) {
        return;
    }
    SnippetItem snippet;
    if (brain) {
        snippet.brain = *brain == defaultBrain ? QStringLiteral("-None-") : *brain;
    }
    snippet.instruction = message;
    snippet.title = firstGraphemes(message, 10);
    snippet.id = QUuid::createUuid();
    StoreContext& context = m_services.mainStore->viewContext();
    context.insert(snippet);
    if (Result<void> saved = context.save(); !saved) {
        print(QStringLiteral("Error saving snippet item"), saved.error().message());
        statusText.set(QStringLiteral("The snippet could not be saved."));
        return;
    }
    closeSuperCommand();
    if (m_services.desk) {
        m_services.desk->openSnippetEditor(*snippet.id);
    }
}

void SuperCommandVM::manualReplaceText(QString text)
{
    const QString original = userSelectedText.get();
    closeSuperCommand();
    if (!m_services.desk) {
        return;
    }
    if (!original.trimmed().isEmpty()) {
        m_services.desk->offerDiff(original, text);
    }
    m_services.desk->pasteIntoSource(text);
}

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
    const std::optional<PaletteBrain> chosen = chosenBrain(brainName, chosenId);
    // A brain called "default" is a brain: only the entry without an id is the general chat.
    const bool general = !chosen && (brainName.isEmpty() || brainName == defaultBrain);
    if (general) {
        if (m_services.preview.defaults) {
            systemMessage
                = m_services.preview.defaults->stringValue(QStringLiteral("systemMessageDefault"), defaultSystemPrompt);
        }
    } else if (const std::optional<PaletteBrain>& brain = chosen) {
        if (const std::optional<BrainItemNew> record = brainById(brain->id)) {
            brainId = record->brainId;
            if (record->systemHeadline && !record->systemHeadline->isEmpty()) {
                systemMessage = *record->systemHeadline;
            }
        }
    }
    if (brainName.toLower() == QLatin1String("web search")) {
        systemMessage = chat::webSearchFollowUpSystemMessage;
    }
    QString message;
    if (!general) {
        if (brainContext.isEmpty()) {
            brainContext = question;
        }
        if (!brainContext.contains(selected)) {
            brainContext = onTwoLines(brainContext, selected);
        }
        message = brainContext;
    } else {
        message = question;
        if (!question.contains(selected) && !selected.isEmpty()) {
            message = onTwoLines(question, selected);
        }
    }
    // The parts of the question stand on lines of their own; the title is one line.
    const QString title = firstGraphemes(QString(!general ? question : message).replace(u'\n', u' '), 25);
    if (!m_services.chatStore) {
        fail(QStringLiteral("The chat could not be opened."));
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
    row.id = threadId;
    row.sendText = trimTrailingSpaces(message).trimmed();
    row.responseText = previewText.get();
    row.sendImage = QStringLiteral("Content");
    row.responseImage = QStringLiteral("AppIcon");
    threads.insertTurn(thread, row, now);
    // Saved before the main window opens, in one transaction: the thread is there or nothing is.
    if (Result<bool> saved = threads.saveIfNeeded(); !saved) {
        fail(QStringLiteral("The chat could not be saved: ") + saved.error().message());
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
        statusText.set(QStringLiteral("This link cannot be opened."));
        return false;
    }
    if (m_services.desk && !m_services.desk->openUrl(parsed)) {
        statusText.set(QStringLiteral("This link cannot be opened."));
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
    if (isPreferencePane(item.name)) {
        m_services.desk->openPreferences(item.name);
    } else if (const std::optional<ToolsAndUtils> tool = toolFromRaw(item.name)) {
        m_services.desk->openTool(*tool);
    }
}

void SuperCommandVM::showView(const SuperCommandItem& item)
{
    chatInProgress.set(true);
    if (m_services.preview.synced) {
        m_services.preview.synced->setValue(QStringLiteral("isShowViewInvoked"), true);
    }
    if (!item.view) {
        // The thread-reading entries carry no view of their own; their mail cannot be read here,
        // and the user is told so rather than left with an empty palette.
        statusText.set(QStringLiteral("Could not fetch email content."));
        return;
    }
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
    cancelRuns();
    Q_EMIT closeRequested();
}

void SuperCommandVM::cancelRuns()
{
    m_preview->cancel();
    m_run.cancel();
    // Nothing is loading any more: a cancelled run never comes back to take the loader down.
    showLoader.set(false);
    answerArriving.set(false);
    answerFailed.set(false);
    helperMessageWhileLoading.set(QString());
}

CancelToken SuperCommandVM::beginRun()
{
    cancelRuns();
    m_run = CancelToken();
    return m_run;
}

void SuperCommandVM::paletteDisappeared()
{
    reset();
    userSelectedText.set(QString());
    dontClose.set(false);
    removeRecentsAndSmartSuggestion();
}

void SuperCommandVM::fail(const QString& message)
{
    showLoader.set(false);
    statusText.set(message);
}

} // namespace corvane::palette

#include "moc_SuperCommandVM.cpp"
