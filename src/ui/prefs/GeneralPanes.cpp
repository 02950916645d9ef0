/*
 * Builds the General and Audio panes out of setting rows whose control is chosen by the setting's
 * type: a switch, a seconds field or a language picker. Each control is loaded from the key-value
 * store under the row's key and writes back when the user acts on it. Switches write through the
 * preferences state, while the language and the seconds go straight to the store. A language
 * choice is also announced, which lets the Audio pane refresh its note about languages that cannot
 * be transcribed.
 */
#include "ui/prefs/GeneralPanes.h"

#include "audio/SpeechModelCatalogue.h"
#include "foundation/KeyValueStore.h"
#include "prefs/NewPreferencesVM.h"
#include "ui/audio/SpeechModelListView.h"
#include "ui/kit/AnchoredPopup.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

using GeneralCase = GeneralPreferncesLumenoEnum;

// ---- the language picker ----

LumenoLanguageActionView::LumenoLanguageActionView(NewPreferencesVM& preferences, GeneralCase row, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_row(row)
{
    setObjectName(QStringLiteral("languagePicker"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    m_button = outlinedPaneButton(rawValue(storedLanguage(preferences.services().defaults, generalRowKey(row))), this);
    m_button->setObjectName(QStringLiteral("languageButton"));
    // The reversed layout direction puts the chevron after the text, at the button's right edge.
    m_button->setLayoutDirection(Qt::RightToLeft);
    m_button->setIcon(symbolIcon(QStringLiteral("chevron.down"), KitColor::primary4().current(), 12));
    connect(m_button, &QPushButton::clicked, this, &LumenoLanguageActionView::toggle);
    line->addWidget(m_button);
}

QString LumenoLanguageActionView::displayText() const
{
    return m_button->text();
}

// A new pop-up is built for each opening, so the list starts without a selection. Both members
// that refer to it are guarded pointers and turn null once the pop-up is destroyed; isOpen() also
// asks for visibility, so a pop-up that is closed but still alive counts as closed and the next
// click opens another.
void LumenoLanguageActionView::toggle()
{
    if (isOpen()) {
        m_popup->close();
        return;
    }
    auto* popup = new AnchoredPopup(m_button);
    popup->setObjectName(QStringLiteral("languagePopup"));
    popup->setFixedSize(160, 300);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 10, 0, 10);
    auto* list = new QListWidget(popup);
    list->setObjectName(QStringLiteral("languageList"));
    list->setFrameShape(QFrame::NoFrame);
    for (LanguageType language : languagesByName()) {
        auto* item = new QListWidgetItem(rawValue(language), list);
        // The language travels with the item as its enum value, so a click is resolved without
        // relying on the item's position or its displayed text. itemClicked below casts the same
        // number back.
        item->setData(Qt::UserRole, int(language));
        item->setForeground(KitColor::gray().current());
    }
    connect(list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(LanguageType(item->data(Qt::UserRole).toInt())); });
    column->addWidget(list);
    m_popup = popup;
    m_list = list;
    popup->popUp();
}

// Works with or without an open pop-up. The signal goes out last, so whoever listens finds the
// store and the button already holding the new language.
void LumenoLanguageActionView::choose(LanguageType language)
{
    m_preferences->services().defaults.setValue(generalRowKey(m_row), rawValue(language));
    m_button->setText(rawValue(language));
    if (m_popup) {
        m_popup->close();
    }
    Q_EMIT chosen(language);
}

// ---- a row ----

LumenoGeneralActionView::LumenoGeneralActionView(GeneralCase row, NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("generalRow"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    // Without a status area the status menu's entries are the main window's ☰ menu: the switch
    // thins that one out, and says so.
    const bool menuInWindow = row == GeneralCase::Modern && !preferences.services().shell.hasStatusArea();
    QWidget* texts = menuInWindow
        ? settingTextColumn(QStringLiteral("Hide Writing Features from the ☰ Menu"),
            QStringLiteral("Hide fix grammar, continue writing, smart write, utility, translate, content, snippets "
                           "from the main window's ☰ menu"),
            this, 500)
        : settingTextColumn(title(row), description(row), this, 500);
    // The column takes its full width before the gap beside the control grows: left to its size hint,
    // a wrapping text breaks after a few words.
    line->addWidget(texts, 1);
    line->addStretch(0);
    const KeyValueStore& defaults = preferences.services().defaults;
    // A switch for what this desktop cannot do says so beside it and does not claim to be on; the
    // stored choice stays for a desktop that can.
    const bool unavailable
        = row == GeneralCase::browserURLReading && !preferences.services().shell.canReadBrowserAddresses();
    // The note joins the text column's own layout, so it sits under the description and not beside
    // the switch.
    if (unavailable) {
        m_unavailable = new CorvaneText(browserAddressesUnavailableNote(), TextStyleType::regularText, 12,
            AssetColor::nonActiveTextLumeno(), 0.8, texts);
        m_unavailable->setObjectName(QStringLiteral("unavailableNote"));
        m_unavailable->setWordWrap(true);
        texts->layout()->addWidget(m_unavailable);
    }
    // Just one kind of control is created per row, so the accessors for the others keep returning
    // null. Callers must know the row's type or check the pointer.
    switch (generalType(row)) {
    case PreferencesInputType::checkBox:
        m_switch = new ToggleSwitch(this);
        m_switch->setObjectName(QStringLiteral("generalSwitch"));
        m_switch->setAccessibleName(title(row));
        // With true stored on a desktop that cannot read browser addresses, this gives !true &&
        // true, so the switch shows off while the store still holds true. A key that was never
        // stored reads as false.
        showSwitch(m_switch, !unavailable && defaults.boolValue(generalRowKey(row), false));
        m_switch->setEnabled(!unavailable);
        // Only the user's click writes: loading the stored value above announced nothing.
        connect(m_switch, &QAbstractButton::clicked, this, &LumenoGeneralActionView::switched);
        line->addWidget(m_switch);
        break;
    case PreferencesInputType::sliderView: {
        m_seconds = new QLineEdit(this);
        m_seconds->setObjectName(QStringLiteral("diffSeconds"));
        m_seconds->setAccessibleName(title(row));
        m_seconds->setFixedSize(45, 30);
        m_seconds->setAlignment(Qt::AlignCenter);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(16);
        m_seconds->setFont(mono);
        // Remembers the last accepted text, which is what secondsEdited puts back after an edit it
        // does not take.
        m_shownSeconds = QString::number(readDiffTimeout(defaults));
        m_seconds->setText(m_shownSeconds);
        // textEdited reports the user's typing alone; text set by the program, as just above, does
        // not reach the handler.
        connect(m_seconds, &QLineEdit::textEdited, this, &LumenoGeneralActionView::secondsEdited);
        line->addWidget(m_seconds);
        break;
    }
    case PreferencesInputType::dropDown:
        m_language = new LumenoLanguageActionView(preferences, row, this);
        line->addWidget(m_language);
        break;
    default:
        break;
    }
}

// A missing value counts as false here just as it did when the row was loaded, so a click that
// ends at off on a never stored setting writes nothing. A real change goes through update() and
// not directly into the store, because update() is where the setting's follow-ups are run.
void LumenoGeneralActionView::switched(bool on)
{
    const KeyValueStore& defaults = m_preferences->services().defaults;
    const bool stored = defaults.boolValue(generalRowKey(m_row), false);
    // Notifications need no permission on this desktop: switching them on only stores the choice.
    if (stored == on) {
        return;
    }
    m_preferences->update(on, m_row);
}

// Runs on each keystroke and sorts the new text into three outcomes. Clearing removes the key, so
// the next load gets whatever readDiffTimeout gives without one. Storing saves the number and
// keeps the filter's own spelling of it. Ignoring changes neither the store nor m_shownSeconds, so
// the comparison at the end returns the field to its previous text: if it showed 5 and the edit to
// 5x is ignored, it shows 5 again.
void LumenoGeneralActionView::secondsEdited(const QString& text)
{
    KeyValueStore& defaults = m_preferences->services().defaults;
    const QString key = generalRowKey(m_row);
    const DiffTimeoutEdit edit = filterDiffTimeout(text);
    switch (edit.kind) {
    case DiffTimeoutEdit::Kind::clear:
        defaults.remove(key);
        m_shownSeconds.clear();
        break;
    case DiffTimeoutEdit::Kind::store:
        defaults.setValue(key, qint64(edit.seconds));
        m_shownSeconds = edit.shown;
        break;
    case DiffTimeoutEdit::Kind::ignore:
        break;
    }
    // Text that already matches is left alone, since setText would move the cursor to the end
    // while the user types in the middle. The blocker keeps the correction from being signalled as
    // a change of its own.
    if (m_seconds->text() != m_shownSeconds) {
        const QSignalBlocker quiet(m_seconds);
        m_seconds->setText(m_shownSeconds);
    }
}

// ---- the General pane ----

PreferenceLumenoGeneralView::PreferenceLumenoGeneralView(
    const QString& heading, NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("generalPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->addWidget(paneHeading(heading, this));
    column->addSpacing(5);
    for (GeneralCase row : allGeneralPreferences()) {
        // The audio language has its own pane. A Linux desktop has no dock to keep the program's
        // icon in: its windows are in the window list while they are open, whatever a switch says.
        if (row != GeneralCase::audioLanguage && row != GeneralCase::dockIcon) {
            column->addWidget(new LumenoGeneralActionView(row, preferences, this));
        }
    }
    column->addStretch(1);
}

// The pane keeps no list of its rows; they are found as its child widgets, so a row must be
// created with the pane as its parent to be listed here.
QList<LumenoGeneralActionView*> PreferenceLumenoGeneralView::rows() const
{
    return findChildren<LumenoGeneralActionView*>();
}

// Null for a setting the pane leaves out, which includes the audio language and the dock icon.
LumenoGeneralActionView* PreferenceLumenoGeneralView::row(GeneralCase which) const
{
    for (LumenoGeneralActionView* view : rows()) {
        if (view->row() == which) {
            return view;
        }
    }
    return nullptr;
}

// ---- the Audio pane ----

PreferenceLumenoAudioView::PreferenceLumenoAudioView(
    const QString& heading, NewPreferencesVM& preferences, SpeechModelCatalogue& models, QWidget* parent)
    : QWidget(parent)
    , m_models(&models)
{
    setObjectName(QStringLiteral("audioPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 0);
    column->addWidget(paneHeading(heading, this));
    column->addSpacing(5);
    // This setting has to be of the drop-down type: that is the one case in which the row creates
    // the language picker that the connection below listens to.
    m_language = new LumenoGeneralActionView(GeneralCase::audioLanguage, preferences, this);
    column->addWidget(m_language);
    // Said as the language is chosen, not first when a recording is refused in it.
    m_languageNote = new CorvaneText(QString(), TextStyleType::regularText, 12, KitColor::error(), 1.0, this);
    m_languageNote->setObjectName(QStringLiteral("languageNote"));
    m_languageNote->setWordWrap(true);
    column->addWidget(m_languageNote);
    connect(m_language->languagePicker(), &LumenoLanguageActionView::chosen, this,
        &PreferenceLumenoAudioView::showLanguageProblem);
    // Loading the stored language emits no signal, so the note is brought up to date by hand once.
    // Otherwise a language refused since an earlier session would go unmentioned until the next
    // choice.
    showLanguageProblem(storedLanguage(preferences.services().defaults, generalRowKey(GeneralCase::audioLanguage)));
    column->addWidget(new SpeechModelListView(models, preferences.services().alerts, this));
    column->addStretch(1);
    auto* note = new CorvaneText(
        engineNote(models.chosenModel()), TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5, this);
    note->setObjectName(QStringLiteral("engineNote"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
}

// The catalogue is asked by language code, not by the display name that is stored. No problem
// empties and hides the note; a problem shows its message, with the hint to download added when
// the list offers a model that can help.
void PreferenceLumenoAudioView::showLanguageProblem(LanguageType language)
{
    const std::optional<AppError> problem = m_models->languageProblem(languageCode(language));
    // The refusal names the way on where there is one: a whisper model of the list below hears
    // every language of the picker.
    const bool whisperRunsHere = std::any_of(m_models->models().begin(), m_models->models().end(),
        [](const SpeechModelEntry& entry) { return !entry.builtIn && entry.runsHere && entry.hasDownload(); });
    m_languageNote->setText(!problem ? QString()
            : whisperRunsHere ? problem->message() + QStringLiteral(" Download a whisper model below to transcribe it.")
                              : problem->message());
    // A hidden widget takes no room in the layout, so the model list moves up under the language
    // row when there is nothing to say.
    m_languageNote->setVisible(problem.has_value());
}

QString PreferenceLumenoAudioView::engineNote(const QString& chosenModel)
{
    return QStringLiteral("Speech is transcribed on this computer by the speech model \"") + chosenModel
        + QStringLiteral("\". Audio transcription will be done locally at no cost.");
}

} // namespace corvane::ui

#include "moc_GeneralPanes.cpp"
