/*
 * The transcription window: a stack of three pages (ready, transcribing, result) above a shared
 * error line. Recording and dropped files go to the TranscriptionController, and its changed
 * signal leads to refresh(), which picks the page from the controller's state; the handlers never
 * switch pages themselves. A finished transcript is copied into the editor, and from there each
 * edit is passed on to m_actions, the object behind the title bar's menus. Text changed by an
 * action comes back through showActions(). Both directions compare texts before they write, which
 * keeps the user's edits and stops the two from setting each other off endlessly.
 */
#include "ui/audio/TranscriptionWindow.h"

#include "audio/TranscriptionController.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "ui/audio/TransTitleBar.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

const QString languageKey = QStringLiteral("previousSelectedAudioLanguage");
const QString defaultLanguage = QStringLiteral("English");

QList<std::pair<QString, QString>> languageTable()
{
    QList<std::pair<QString, QString>> table {
        { QStringLiteral("Auto-detect"), QStringLiteral("auto") },
        { QStringLiteral("Bengali"), QStringLiteral("bn") },
        { QStringLiteral("Chinese"), QStringLiteral("zh") },
        { QStringLiteral("Czech"), QStringLiteral("cs") },
        { QStringLiteral("Danish"), QStringLiteral("da") },
        { QStringLiteral("Dutch"), QStringLiteral("nl") },
        { QStringLiteral("English"), QStringLiteral("en") },
        { QStringLiteral("Finnish"), QStringLiteral("fi") },
        { QStringLiteral("French"), QStringLiteral("fr") },
        { QStringLiteral("German"), QStringLiteral("de") },
        { QStringLiteral("Greek"), QStringLiteral("el") },
        { QStringLiteral("Hebrew"), QStringLiteral("he") },
        { QStringLiteral("Hindi"), QStringLiteral("hi") },
        { QStringLiteral("Hungarian"), QStringLiteral("hu") },
        { QStringLiteral("Indonesian"), QStringLiteral("id") },
        { QStringLiteral("Italian"), QStringLiteral("it") },
        { QStringLiteral("Japanese"), QStringLiteral("ja") },
        { QStringLiteral("Korean"), QStringLiteral("ko") },
        { QStringLiteral("Latin"), QStringLiteral("la") },
        { QStringLiteral("Latvian"), QStringLiteral("lv") },
        { QStringLiteral("Lithuanian"), QStringLiteral("lt") },
        { QStringLiteral("Maltese"), QStringLiteral("mt") },
        { QStringLiteral("Norwegian"), QStringLiteral("no") },
        { QStringLiteral("Polish"), QStringLiteral("pl") },
        { QStringLiteral("Portuguese"), QStringLiteral("pt") },
        { QStringLiteral("Romanian"), QStringLiteral("ro") },
        { QStringLiteral("Russian"), QStringLiteral("ru") },
        { QStringLiteral("Spanish"), QStringLiteral("es") },
        { QStringLiteral("Swedish"), QStringLiteral("sv") },
        { QStringLiteral("Tamil"), QStringLiteral("ta") },
        { QStringLiteral("Thai"), QStringLiteral("th") },
        { QStringLiteral("Turkish"), QStringLiteral("tr") },
        { QStringLiteral("Ukrainian"), QStringLiteral("uk") },
    };
    // Pairs compare by name first, so a new language may be added anywhere in the table.
    // "Auto-detect" is on top by its spelling alone: an added "Arabic" would come before it.
    std::sort(table.begin(), table.end());
    return table;
}

} // namespace

const QList<std::pair<QString, QString>>& TranscriptionWindow::languages()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QList<std::pair<QString, QString>> table = languageTable();
    return table;
}

// Judges by the name alone and does not open the file. suffix() is the part after the last dot, so
// "Memo.final.WAV" gives "wav" and passes, while a name without a dot gives an empty suffix and
// fails.
bool TranscriptionWindow::isSupportedFile(const QString& path)
{
    // The format chips on the ready page are a separate list; a format added here needs its chip
    // there as well.
    static const QStringList formats { QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("m4a"),
        QStringLiteral("mov"), QStringLiteral("wav") };
    return formats.contains(QFileInfo(path).suffix().toLower());
}

TranscriptionWindow::TranscriptionWindow(
    TranscriptionController& controller, KeyValueStore& settings, TranscriptActionServices actions, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_settings(settings)
{
    // Made before the pages, since the title bar takes a reference to it. The time is read once,
    // as the window is built, and is not renewed for later recordings; at 9:07 the string ends in
    // "at 9_07".
    m_actions = new TranscriptActions(std::move(actions),
        QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("'Recording-'d MMM yyyy 'at' h_mm")), this);
    setWindowTitle(QStringLiteral("Transcribe Audio"));
    resize(600, 480);
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    // The pages must be added in the order of the Face values, because refresh() and face()
    // convert between a Face and a page index with a plain cast.
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces, 1);

    auto* ready = new QWidget(m_faces);
    auto* readyLayout = new QVBoxLayout(ready);
    auto* languageRow = new QHBoxLayout;
    languageRow->setContentsMargins(0, 0, 20, 0);
    languageRow->addStretch();
    m_speechModels = new QToolButton(ready);
    m_speechModels->setObjectName(QStringLiteral("speechModels"));
    m_speechModels->setAccessibleName(QStringLiteral("Speech models"));
    m_speechModels->setAutoRaise(true);
    m_speechModels->setCursor(Qt::PointingHandCursor);
    m_speechModels->setIcon(ui::symbolIcon(QStringLiteral("gear"), ui::KitColor::generalLeftText().current(), 14));
    // Stays hidden until setSpeechModelsOpener() supplies something for it to open.
    m_speechModels->hide();
    connect(m_speechModels, &QToolButton::clicked, this, [this] {
        if (m_openSpeechModels) {
            m_openSpeechModels();
        }
    });
    languageRow->addWidget(m_speechModels);
    m_language = new QComboBox(ready);
    m_language->setObjectName(QStringLiteral("language"));
    m_language->setFixedWidth(200);
    for (const auto& [name, code] : languages()) {
        // The name is what is shown and stored; the code travels as item data, which
        // languageCode() reads.
        m_language->addItem(name, code);
    }
    // findText() gives -1 for a stored name that is not in the table, and the selection then falls
    // back to English.
    const int stored = m_language->findText(m_settings.stringValue(languageKey, defaultLanguage));
    m_language->setCurrentIndex(stored >= 0 ? stored : m_language->findText(defaultLanguage));
    // Kept at once, not only on a change: the Audio settings and the palette's voice input read
    // the same key, and would otherwise show "Auto-detect" while dictation here runs in English.
    m_settings.setValue(languageKey, m_language->currentText());
    connect(m_language, &QComboBox::currentTextChanged, this,
        [this](const QString& name) { m_settings.setValue(languageKey, name); });
    languageRow->addWidget(m_language);
    readyLayout->addLayout(languageRow);
    readyLayout->addStretch();

    auto* heading = new ui::CorvaneText(QStringLiteral("Start recording your notes"), ui::TextStyleType::bold, 25,
        ui::CorvaneTheme::Text::primary(), 1.0, ready);
    heading->setObjectName(QStringLiteral("readyHeading"));
    heading->setAlignment(Qt::AlignCenter);
    readyLayout->addWidget(heading);
    readyLayout->addSpacing(20);
    auto* explanation = new ui::CorvaneText(
        QStringLiteral("Press 'Start recording' to convert your voice notes to text. Transcription starts right after "
                       "you click 'Stop recording'."),
        ui::TextStyleType::regularText, 14, ui::CorvaneTheme::Text::primary(), 1.0, ready);
    explanation->setObjectName(QStringLiteral("readyExplanation"));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignCenter);
    auto* explanationRow = new QHBoxLayout;
    explanationRow->setContentsMargins(50, 0, 50, 0);
    explanationRow->addWidget(explanation);
    readyLayout->addLayout(explanationRow);
    readyLayout->addSpacing(40);
    auto* dropHint = new ui::CorvaneText(QStringLiteral("Or drag & drop audio files to transcribe"),
        ui::TextStyleType::lightText, 12, ui::KitColor::generalLeftText(), 1.0, ready);
    dropHint->setObjectName(QStringLiteral("dropHint"));
    dropHint->setAlignment(Qt::AlignCenter);
    readyLayout->addWidget(dropHint);
    auto* chips = new QHBoxLayout;
    chips->addStretch();
    for (const QString& format : { QStringLiteral("MP3"), QStringLiteral("MP4"), QStringLiteral("M4A"),
             QStringLiteral("MOV"), QStringLiteral("WAV") }) {
        auto* chip = new ui::CorvaneText(
            format, ui::TextStyleType::regularText, 9, ui::KitColor::generalLeftText(), 1.0, ready);
        chip->setObjectName(QStringLiteral("formatChip"));
        chip->setContentsMargins(6, 6, 6, 6);
        QColor fill = ui::KitColor::secondary().current();
        fill.setAlphaF(0.2);
        chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(fill.name(QColor::HexArgb)));
        chips->addWidget(chip);
    }
    chips->addStretch();
    readyLayout->addLayout(chips);
    readyLayout->addSpacing(30);

    auto* recordRow = new QHBoxLayout;
    recordRow->addStretch();
    // Has no text or icon yet: refresh() sets both, as they depend on whether a recording is
    // running.
    m_record = new QPushButton(ready);
    m_record->setObjectName(QStringLiteral("record"));
    m_record->setCursor(Qt::PointingHandCursor);
    m_record->setMinimumHeight(30);
    m_record->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 8px; "
                                           "padding: 5px 20px; }")
                                .arg(ui::KitColor::privacyButtonColor().current().name(QColor::HexArgb)));
    connect(m_record, &QPushButton::clicked, this, &TranscriptionWindow::toggleRecord);
    recordRow->addWidget(m_record);
    // The key that does the same as the button, named beside it as on every recording control.
    auto* recordKey = new ui::CorvaneText(
        QStringLiteral("(Ctrl + r)"), ui::TextStyleType::regularText, 12, ui::KitColor::generalLeftText(), 1.0, ready);
    recordKey->setObjectName(QStringLiteral("recordKey"));
    recordRow->addWidget(recordKey);
    recordRow->addStretch();
    readyLayout->addLayout(recordRow);
    readyLayout->addStretch();
    m_faces->addWidget(ready);

    auto* busy = new QLabel(QStringLiteral("Transcribing…"), m_faces);
    busy->setAlignment(Qt::AlignCenter);
    m_faces->addWidget(busy);

    auto* result = new QWidget(m_faces);
    auto* resultLayout = new QVBoxLayout(result);
    m_titleBar = new TransTitleBar(*m_actions, result);
    resultLayout->addWidget(m_titleBar);
    m_editor = new QPlainTextEdit(result);
    m_editor->setTabChangesFocus(true);
    m_editor->setObjectName(QStringLiteral("transcript"));
    resultLayout->addWidget(m_editor);
    // Fires for typing and for text set by the program alike, so m_actions works on what the
    // editor shows, not on the controller's original transcript.
    connect(
        m_editor, &QPlainTextEdit::textChanged, this, [this] { m_actions->setTranscription(m_editor->toPlainText()); });
    m_notice = new QLabel(QStringLiteral("Success"), result);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setStyleSheet(QStringLiteral("color: #2a2;"));
    m_notice->hide();
    resultLayout->addWidget(m_notice);
    auto* discard = new QPushButton(QStringLiteral("New recording"), result);
    discard->setObjectName(QStringLiteral("discard"));
    // Just tells the controller. The page changes when refresh() next runs and finds the final
    // text empty.
    connect(discard, &QPushButton::clicked, this, [this] { m_controller.discardTranscript(); });
    resultLayout->addWidget(discard, 0, Qt::AlignRight);
    m_faces->addWidget(result);

    // Sits below the stack and not on a page, so an error can be seen whichever page is showing.
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #d33;"));
    layout->addWidget(m_error);

    // A QShortcut acts for the whole window by default, so the key also works while the editor has
    // the focus and on pages that do not show the record button.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+R")), this);
    connect(shortcut, &QShortcut::activated, this, &TranscriptionWindow::toggleRecord);

    // Connected last, because both slots use widgets made above. The direct call to refresh() then
    // brings the window in line with a controller that may already be busy or hold a transcript.
    connect(&m_controller, &TranscriptionController::changed, this, &TranscriptionWindow::refresh);
    connect(m_actions, &TranscriptActions::changed, this, &TranscriptionWindow::showActions);
    refresh();
}

// May be called again at any time; passing an empty function hides the button once more.
void TranscriptionWindow::setSpeechModelsOpener(std::function<void()> open)
{
    m_openSpeechModels = std::move(open);
    m_speechModels->setVisible(bool(m_openSpeechModels));
}

TranscriptionWindow::~TranscriptionWindow()
{
    // The controller may be one of this window's children and report its own closing while the
    // window is half gone.
    disconnect(&m_controller, nullptr, this, nullptr);
}

// Brings the editor, the notice and the error line in line with m_actions after it reports a
// change.
void TranscriptionWindow::showActions()
{
    // Ordinary typing has already reached m_actions, so the texts match and the cursor is left
    // where it is. When an action has replaced the text, the insertion below raises textChanged,
    // which hands the same text back; a further call then finds nothing to do.
    if (m_editor->toPlainText() != m_actions->transcription()) {
        // Through the cursor, so that undo brings back the text an action replaced.
        QTextCursor cursor(m_editor->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(m_actions->transcription());
    }
    // While an answer is on its way the text stays as it was sent, so the answer replaces no edit.
    m_editor->setReadOnly(m_actions->processing());
    m_notice->setVisible(m_actions->saved());
    // The error line can come from m_actions, so it has to be worked out again here.
    refresh();
}

TranscriptionWindow::Face TranscriptionWindow::face() const
{
    return Face(m_faces->currentIndex());
}

QString TranscriptionWindow::languageName() const
{
    return m_language->currentText();
}

QString TranscriptionWindow::languageCode() const
{
    // The code stored with the selected name, such as "de" for "German".
    return m_language->currentData().toString();
}

QString TranscriptionWindow::transcript() const
{
    return m_editor->toPlainText();
}

// Transcribing wins over everything else. A final text counts only while nothing is being
// recorded, so a new recording begun from the result page goes back to the ready page, where the
// stop button is.
void TranscriptionWindow::refresh()
{
    if (m_controller.isTranscribing()) {
        m_faces->setCurrentIndex(int(Face::Transcribing));
    } else if (!m_controller.finalText().isEmpty() && !m_controller.isRecording()) {
        // The editor holds a copy: editing it never changes the controller's transcript.
        if (m_shownText != m_controller.finalText()) {
            // The comparison is with the text last loaded, not with the editor. If "hello" was
            // loaded and the user made it "hello world", another refresh still finds "hello" equal
            // to "hello" and keeps the edit.
            m_shownText = m_controller.finalText();
            // Raises textChanged, which passes the new transcript to m_actions, and resets the
            // undo history, so undo cannot return to an earlier transcript.
            m_editor->setPlainText(m_shownText);
        }
        m_faces->setCurrentIndex(int(Face::Result));
    } else {
        // Forgotten here so that the next transcript is loaded even if it has the same words as
        // the last one; otherwise the editor would keep the old, perhaps edited, text.
        m_shownText.clear();
        m_faces->setCurrentIndex(int(Face::Ready));
    }
    m_record->setIcon(
        ui::symbolIcon(m_controller.isRecording() ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"),
            ui::CorvaneTheme::Text::primary().current(), 14));
    m_record->setText(
        m_controller.isRecording() ? QStringLiteral("Stop recording") : QStringLiteral("Start recording"));
    // Locked while recording, because toggleRecord() passes the language on the stopping press as
    // well as the starting one, and the two should agree.
    m_language->setEnabled(!m_controller.isRecording());
    // The controller's error comes first. An error from m_actions is shown only on the result page
    // and only if the controller has none. The page must be set before this point, since face()
    // reads it from the stack.
    const QString error = !m_controller.errorText().isEmpty() || face() != Face::Result ? m_controller.errorText()
                                                                                        : m_actions->errorText();
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

void TranscriptionWindow::toggleRecord()
{
    // Tested before the toggle, so that starting is recorded and stopping is not.
    if (!m_controller.isRecording()) {
        trackLog(QStringLiteral("Audio.Speaking"));
    }
    detach(m_controller.toggleRecord(languageCode()), QStringLiteral("dictation"));
}

void TranscriptionWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window also closes the controller, before QWidget handles the event.
    m_controller.close();
    QWidget::closeEvent(event);
}

void TranscriptionWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the first item counts: a drag of "a.wav" and "b.txt" is accepted, the same two in the
    // other order are refused.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile() && isSupportedFile(urls.first().toLocalFile())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TranscriptionWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Makes the same test as dragEnterEvent() on the data actually dropped. If several files are
    // dropped, the first one is transcribed and the others are left out.
    if (urls.isEmpty() || !urls.first().isLocalFile() || !isSupportedFile(urls.first().toLocalFile())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    trackLog(QStringLiteral("Audio.File.Dropped"));
    // Uses the language selected at the moment of the drop. The work goes on after this handler
    // returns, and its outcome arrives through the controller's changed signal.
    detach(m_controller.transcribeFile(urls.first().toLocalFile(), languageCode()),
        QStringLiteral("dropped file transcription"));
}

} // namespace corvane

#include "moc_TranscriptionWindow.cpp"
