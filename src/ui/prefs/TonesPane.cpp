/*
 * Lists the stored tones and edits one at a time in a modal sheet. The tone being edited is a
 * draft held by NewPreferencesVM, not by the sheet: the pane selects or creates the draft, the
 * sheet's fields write each edit into it, and save() checks and stores it. The draft therefore has
 * to be set before the sheet is built, and it is reset when the sheet ends. The pane never edits
 * its rows in place; it rebuilds the list when the view model's tones change.
 */
#include "ui/prefs/TonesPane.h"

#include "foundation/Graphemes.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/TitleOrder.h"
#include "ui/kit/BannerOverlay.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/prefs/PaneParts.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace tones_pane_detail {

// Keeps the state twice: as the border colour the user sees and as the "flagged" property that
// sampleEdited() and sampleFlagged() read back. Change the state through this function so that the
// two agree.
void frameSample(QPlainTextEdit* editor, bool flagged)
{
    const QColor border = flagged ? KitColor::alertColor().current() : KitColor::textFeildBorderColor().current();
    editor->setProperty("flagged", flagged);
    editor->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 6px; }")
                              .arg(border.name(QColor::HexArgb)));
}

// The pane pointer and id are taken by value, so the coroutine has its own copies once the row's
// callback has returned. The check that the pane still exists after the question is made in
// deleteTone().
QCoro::Task<void> deleteFromButton(QPointer<TonesPane> pane, QUuid id)
{
    auto deleting = pane->deleteTone(id);
    co_await std::move(deleting);
}

} // namespace tones_pane_detail

using namespace tones_pane_detail;

// ---- the editor ----

ToneEditorSheet::ToneEditorSheet(NewPreferencesVM& preferences, QWidget* parent)
    : QDialog(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("toneEditor"));
    setWindowTitle(QStringLiteral("Add Tone"));
    // Blocks the windows this sheet belongs to, not the other windows of the application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(624);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* header = new QHBoxLayout();
    header->addWidget(new CorvaneText(
        QStringLiteral("Add Tone"), TextStyleType::mediumText, 18, AssetColor::activeTextLumeno(), 1.0, this));
    header->addStretch(1);
    auto* close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    close->setObjectName(QStringLiteral("closeSheet"));
    m_close = close;
    // Closing stores nothing; the callback given in openEditor() then drops the draft.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    // Every line of the sheet below its heading is a field or its words: a refusal gets a line of
    // its own, under the heading it names.
    auto* bannerRoom = new QWidget(this);
    bannerRoom->setObjectName(QStringLiteral("toneBannerRoom"));
    markBannerRoom(bannerRoom);
    column->addWidget(bannerRoom);

    column->addWidget(new CorvaneText(
        QStringLiteral("Name"), TextStyleType::mediumText, 14, AssetColor::activeTextLumeno(), 1.0, this));
    m_name = new QLineEdit(preferences.selectedToneTitle.get(), this);
    m_name->setObjectName(QStringLiteral("toneName"));
    m_name->setPlaceholderText(QStringLiteral("Enter Name"));
    // textEdited reports typing but not text set by code, so just the user's changes go into the
    // draft.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_preferences->setToneTitle(text); });
    column->addWidget(m_name);
    column->addWidget(new CorvaneText(
        QStringLiteral("A unique name for this tone. Professional, Casual, and Friendly are reserved names."),
        TextStyleType::regularText, 11, AssetColor::secondaryTextLumeno(), 1.0, this));

    column->addWidget(new CorvaneText(
        QStringLiteral("Writing Examples"), TextStyleType::mediumText, 14, AssetColor::activeTextLumeno(), 1.0, this));
    column->addWidget(new CorvaneText(QStringLiteral("Provide some samples of the writing for tone"),
        TextStyleType::regularText, 12, AssetColor::secondaryTextLumeno(), 1.0, this));
    const QString hint = QStringLiteral("Each example needs ") + toneRules::sampleLengthWords() + u'.';
    // The order matters: index 0 is example one and 1 is example two, here as in sampleEdited(),
    // setToneExample() and the member pairs below.
    const QString texts[] = { preferences.selectedExampleOne.get(), preferences.selectedExampleTwo.get() };
    for (int index = 0; index < 2; ++index) {
        auto* editor = new QPlainTextEdit(texts[index], this);
        // Tab moves on to the next field instead of being typed into the sample, so the sheet can
        // be used from the keyboard.
        editor->setTabChangesFocus(true);
        editor->setObjectName(index == 0 ? QStringLiteral("sampleOne") : QStringLiteral("sampleTwo"));
        editor->setPlaceholderText(QStringLiteral("Sample of the writing for the tone"));
        editor->setFixedHeight(125);
        // The editor got its text in its constructor, before this connection. sampleEdited() uses
        // the editor and counter members, which are set at the end of this loop pass, so nothing
        // above that point may change the text.
        connect(editor, &QPlainTextEdit::textChanged, this, [this, index] { sampleEdited(index); });
        column->addWidget(editor);
        auto* row = new QHBoxLayout();
        row->addWidget(new CorvaneText(hint, TextStyleType::regularText, 11, KitColor::webLinkText(), 1.0, this));
        row->addStretch(1);
        auto* count = new CorvaneText(QString(), TextStyleType::regularText, 11, KitColor::webLinkText(), 1.0, this);
        count->setObjectName(QStringLiteral("sampleCount"));
        row->addWidget(count);
        column->addLayout(row);
        (index == 0 ? m_first : m_second) = editor;
        (index == 0 ? m_firstCount : m_secondCount) = count;
    }

    auto* bottom = new QHBoxLayout();
    m_rewrite = new QCheckBox(QStringLiteral("Show as Rewrite"), this);
    m_rewrite->setObjectName(QStringLiteral("showAsRewrite"));
    m_rewrite->setCursor(Qt::PointingHandCursor);
    // Set before the connection, so showing the draft's value does not write it back.
    m_rewrite->setChecked(preferences.showAsRewriteTone.get());
    connect(m_rewrite, &QCheckBox::toggled, this, [this](bool on) { m_preferences->setToneShowAsRewrite(on); });
    bottom->addWidget(m_rewrite);
    bottom->addStretch(1);
    auto* save = new LumenoMainButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    m_save = save;
    // The local variable named save hides the method, hence the explicit this.
    connect(save, &QAbstractButton::clicked, this, [this] { this->save(); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // The shortcut clicks the button instead of calling save(), so both take one path and a
    // disabled button would stop the shortcut too.
    connect(shortcut, &QShortcut::activated, save, &QAbstractButton::click);
    bottom->addWidget(save);
    column->addLayout(bottom);
    m_banners = new BannerOverlay(preferences.services().clock, this);
    // Fills the counters and draws the first borders, which would otherwise wait for the first
    // edit. Both editors and counters must exist by now.
    sampleEdited(0);
    sampleEdited(1);
}

ToneEditorSheet::~ToneEditorSheet() = default;

// Brings the draft, the counter and the border in line with one editor's text. It runs on every
// text change and once per sample from the constructor.
void ToneEditorSheet::sampleEdited(int index)
{
    QPlainTextEdit* editor = sample(index);
    const QString text = editor->toPlainText();
    const QString shown
        = index == 0 ? m_preferences->selectedExampleOne.get() : m_preferences->selectedExampleTwo.get();
    // The constructor's calls normally find the text equal to the draft, so opening the sheet does
    // not count as an edit.
    if (text != shown) {
        m_preferences->setToneExample(index, text);
    }
    (index == 0 ? m_firstCount : m_secondCount)
        ->setText(QStringLiteral("Your character count: ") + QString::number(graphemeCount(text)));
    // The property is null until the first call, which always draws a border. After that the style
    // sheet is set again just when the sample starts or stops fitting, not on every key press.
    if (editor->property("flagged").isNull() || editor->property("flagged").toBool() != !toneRules::sampleFits(text)) {
        frameSample(editor, !toneRules::sampleFits(text));
    }
}

// Gives the whole label, words included, not the bare number.
QString ToneEditorSheet::counterText(int index) const
{
    return (index == 0 ? m_firstCount : m_secondCount)->text();
}

// The constructor has framed both samples, so the property is set whenever this is asked.
bool ToneEditorSheet::sampleFlagged(int index) const
{
    return sample(index)->property("flagged").toBool();
}

// Checks the draft, not the widgets, which works because each edit is written through at once.
// Returns true just when the tone was stored and the sheet accepted.
bool ToneEditorSheet::save()
{
    QString refusal;
    // The first failing test decides the message: with name and examples all empty, the banner
    // asks for the name alone. The rules in toneRefusal() are consulted once none of the three is
    // empty, and its empty answer means there is no objection.
    if (m_preferences->selectedToneTitle.get().isEmpty()) {
        refusal = QStringLiteral("Enter a name.");
    } else if (m_preferences->selectedExampleOne.get().isEmpty()) {
        refusal = QStringLiteral("Enter Example One.");
    } else if (m_preferences->selectedExampleTwo.get().isEmpty()) {
        refusal = QStringLiteral("Enter Example Two.");
    } else {
        refusal = m_preferences->toneRefusal();
    }
    if (!refusal.isEmpty()) {
        m_banners->showError(refusal);
        return false;
    }
    // On failure the sheet stays open and the draft is untouched, so the user can try again
    // without typing anything anew.
    if (!m_preferences->saveTone()) {
        m_banners->showError(QStringLiteral("The tone could not be saved. Try again."));
        return false;
    }
    accept();
    return true;
}

// ---- the pane ----

TonesPane::TonesPane(NewPreferencesVM& preferences, QWidget* parent)
    : EditableListPane(
        Texts {
            .paneName = QStringLiteral("tonesPane"),
            .heading = QStringLiteral("Tone"),
            .addTitle = QStringLiteral("Add Tone"),
            .addName = QStringLiteral("addTone"),
            .introduction = QStringLiteral("Tones elevate Corvane by allowing it to write in your unique style. "
                                           "Simply provide two examples to create a custom tone. Use different "
                                           "tones for business and personal writing, ensuring every piece "
                                           "matches your voice and communication needs effortlessly."),
            .rowsName = QStringLiteral("toneRows"),
            .rowTitleName = QStringLiteral("toneTitle"),
            .emptyHint = QStringLiteral("Create new tone by clicking on \"Add Tone\" "),
            .emptyName = QStringLiteral("emptyTones"),
            .rowMargins = QMargins(0, 10, 0, 10),
        },
        [this] { addTone(); }, parent)
    , m_preferences(&preferences)
{
    // The subscription comes last: what getTones() changes is covered by the one rebuild() here,
    // and later changes arrive through the subscription.
    preferences.getTones();
    rebuild();
    preferences.tones.subscribe(this, [this](const QList<ToneItem>&) { rebuild(); });
}

QStringList TonesPane::sortedTitles(QStringList titles)
{
    // The namespace is needed: without it the name would find this method and call itself without
    // end.
    return corvane::sortedTitles(std::move(titles));
}

void TonesPane::rebuild()
{
    // Only stored tones are listed: a tone being added shows once it is saved.
    QList<ToneItem> stored;
    for (const ToneItem& tone : m_preferences->tones.get()) {
        const std::optional<ToneItem>& draft = m_preferences->selectedtone();
        // Just a new tone's own entry is left out. While a stored tone is edited, isNewTone() is
        // false and its row stays.
        if (!(draft && m_preferences->isNewTone() && draft->objectId == tone.objectId)) {
            stored.append(tone);
        }
    }
    QStringList titles;
    for (const ToneItem& tone : stored) {
        titles << tone.title.value_or(QString());
    }
    const QStringList order = sortedTitles(titles);
    // The sort returns titles, not tones, so each title is matched back to a tone, and placed
    // marks those already used. With two tones titled "Work", the first "Work" takes one and the
    // second skips it and takes the other. Without the marks one tone would be listed twice and
    // the other not at all.
    QList<bool> placed(stored.size(), false);
    QList<Row> rows;
    for (const QString& title : order) {
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (placed[i] || stored[i].title.value_or(QString()) != title) {
                continue;
            }
            placed[i] = true;
            // The callbacks keep the id, not the index or the tone, because stored is gone by the
            // time a row is clicked.
            const QUuid id = stored[i].objectId;
            QPointer<TonesPane> self(this);
            // A recorded shortcut is bound when the tone menus are rebuilt (rewrite tones only).
            auto* recorder = new ShortcutRecorder(m_preferences->services().shortcuts, toneRules::shortcutName(title));
            PreferencesShell* shell = &m_preferences->services().shell;
            connect(recorder, &ShortcutRecorder::changed, this, [shell] { shell->rebuildTones(); });
            rows.append(Row { title, QString(), [this, id] { editTone(id); },
                [self, id] { detach(deleteFromButton(self, id), QStringLiteral("Tone delete")); }, recorder });
            // One title stands for one row, so the search ends at the first unused match.
            break;
        }
    }
    showRows(rows);
}

void TonesPane::addTone()
{
    // The draft must exist before openEditor(), because the sheet reads its starting texts from it
    // while being built. editTone() keeps the same order.
    m_preferences->addNewTone();
    openEditor();
}

void TonesPane::editTone(const QUuid& id)
{
    m_preferences->selectTone(id);
    openEditor();
}

// The callback also follows a successful save; the tone is stored by then, so resetting the draft
// loses nothing.
void TonesPane::openEditor()
{
    // Whatever the sheet did not save is dropped: the draft ends with it.
    openSheet(m_editor, new ToneEditorSheet(*m_preferences, this), [this] { m_preferences->resetTone(); });
}

QCoro::Task<void> TonesPane::deleteTone(QUuid id)
{
    // The pane can be destroyed while the question is open. This pointer, unlike this, shows that
    // after the wait.
    QPointer<TonesPane> self(this);
    auto asking = confirmDeletion(
        m_preferences->services().alerts, QStringLiteral("Are you sure you want to delete this tone?"));
    const bool confirmed = co_await std::move(asking);
    // The pane is tested before m_preferences is read, since that member would be gone with it.
    // The list is not rebuilt here; it follows the change in the tones.
    if (self && confirmed) {
        m_preferences->deleteTone(id);
    }
}

} // namespace corvane::ui

#include "moc_TonesPane.cpp"
