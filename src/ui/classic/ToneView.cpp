/*
 * Draws an editor for tones: a list on the left and, on the right, a stack with either a note or
 * the form for the tone being edited. The draft held by m_editing is the state that counts; the
 * widgets write into it and are redrawn from it. reloadList() rebuilds the rows, showEditor()
 * picks the page and rebuilds the form, and updateState() refreshes colours, counters and the Save
 * button without rebuilding. m_syncing is set during rebuilds so that signals they cause are not
 * taken for user input. Showing the widget reloads the tones, and hiding it drops the draft.
 */
#include "ui/classic/ToneView.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "ui/classic/ClassicControls.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace tone_view_detail {

// Item data role under which a row keeps its tone's objectId. Rows are matched by id because the
// title changes while the user types.
constexpr int toneIdRole = Qt::UserRole + 2;

QString toneHelpAddress()
{
    return QStringLiteral("https://help.corvane.app/articles/write-in-your-own-style");
}

} // namespace tone_view_detail

ToneView::ToneView(StoreContext& context, ToneShortcuts& shortcuts, std::function<void()> tonesChanged,
    UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
    , m_editing(context, shortcuts, ToneRules::classic())
    , m_tonesChanged(std::move(tonesChanged))
{
    setObjectName(QStringLiteral("toneView"));
    auto* root = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    left->setFixedWidth(200);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(left);
    m_list->setObjectName(QStringLiteral("toneList"));
    leftColumn->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(left);
    add->setObjectName(QStringLiteral("addTone"));
    add->setFlat(true);
    add->setToolTip(QStringLiteral("Add"));
    add->setIcon(symbolIcon(QStringLiteral("plus"), KitColor::primary().current(), 14));
    m_add = add;
    auto* remove = new QPushButton(left);
    remove->setObjectName(QStringLiteral("removeTone"));
    remove->setFlat(true);
    remove->setToolTip(QStringLiteral("Remove"));
    remove->setText(QStringLiteral("\u2212"));
    m_remove = remove;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    leftColumn->addLayout(buttons);
    root->addWidget(left);

    m_right = new QStackedWidget(this);
    auto* notePage = new QWidget(m_right);
    auto* noteColumn = new QVBoxLayout(notePage);
    noteColumn->addStretch(1);
    m_note = new QLabel(notePage);
    m_note->setObjectName(QStringLiteral("toneNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    noteColumn->addWidget(m_note);
    QPushButton* learnMore = classic::linkButton(QStringLiteral("Learn more"), notePage);
    m_learnMore = learnMore;
    noteColumn->addWidget(learnMore, 0, Qt::AlignHCenter);
    noteColumn->addStretch(1);
    // Added first, so the note is page 0 and the form page 1; showEditor() and emptyNote() rely on
    // these indexes.
    m_right->addWidget(notePage);

    const classic::TitledEditorPage page = classic::addTitledEditorPage(m_right, QStringLiteral("Name"));
    QWidget* editor = page.page;
    QVBoxLayout* column = page.column;
    QPushButton* help = page.help;
    m_title = page.title;
    m_title->setObjectName(QStringLiteral("toneTitle"));
    CorvaneText* reserved = makeKitText(KitTextStyle::light,
        QStringLiteral("A unique name for this tone. Professional, Casual, and Friendly are reserved names."), editor);
    reserved->setWordWrap(true);
    column->addWidget(reserved);
    column->addSpacing(10);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Writing examples"), editor));
    column->addWidget(
        makeKitText(KitTextStyle::light, QStringLiteral("It could be your recent email or a LinkedIn reply."), editor));
    // The example editors get a layout of their own, so showEditor() can replace them in place,
    // above the Save row, without touching the rest of the form.
    m_examplesColumn = new QVBoxLayout;
    column->addLayout(m_examplesColumn);
    column->addSpacing(40);
    auto* saveRow = new QHBoxLayout;
    m_save = new SubmitButtonView(QStringLiteral("Save Tone"));
    m_save->setObjectName(QStringLiteral("saveTone"));
    saveRow->addWidget(m_save);
    m_tick = new TickView(editor);
    m_tick->setFixedSize(24, 24);
    m_tick->hide();
    saveRow->addWidget(m_tick);
    saveRow->addStretch(1);
    column->addLayout(saveRow);
    column->addStretch(1);
    root->addWidget(m_right, 1);

    auto openHelp = [openUrl] {
        classic::openAddress(openUrl, tone_view_detail::toneHelpAddress());
    };
    connect(learnMore, &QPushButton::clicked, this, openHelp);
    connect(help, &QPushButton::clicked, this, openHelp);
    // A selection, not the current row: a list that takes the focus makes a row current by itself.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // value(0) gives null for an empty selection, which is ignored: losing the selection does
        // not close the draft.
        QListWidgetItem* item = m_list->selectedItems().value(0);
        if (m_syncing || !item) {
            return;
        }
        // Copied out of the row first, because reloadList() below deletes the items.
        const QUuid id = item->data(tone_view_detail::toneIdRole).toUuid();
        // Selecting the tone that is already open must not begin it again, as that would replace
        // the unsaved text with the stored one.
        if (m_editing.draft() && m_editing.draft()->objectId == id) {
            return;
        }
        // Another tone: what was not saved of this one goes.
        for (const ToneItem& tone : m_editing.tones()) {
            if (tone.objectId == id) {
                m_editing.begin(tone);
            }
        }
        reloadList();
        showEditor();
    });
    connect(add, &QPushButton::clicked, this, [this] {
        m_editing.beginNew();
        reloadList();
        showEditor();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!m_editing.draft()) {
            return;
        }
        // The id is copied before the draft is changed by cancel() or remove().
        const QUuid id = m_editing.draft()->objectId;
        // A new tone has not been stored, so cancelling the draft is enough and m_tonesChanged is
        // not called. For a stored tone a failed removal shows the red tick and leaves the list
        // and the form as they are.
        if (m_editing.isNew()) {
            m_editing.cancel();
        } else if (Result<void> removed = m_editing.remove(id); !removed) {
            showTick(true);
            return;
        } else if (m_tonesChanged) {
            m_tonesChanged();
        }
        reloadList();
        showEditor();
    });
    // textEdited comes from user edits alone, so the setText() in showEditor() does not write back
    // into the draft. The current row is the draft's, since reloadList() makes it current, and its
    // text is changed directly to spare a rebuild on each keystroke.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editing.setTitle(text);
        if (QListWidgetItem* item = m_list->currentItem()) {
            item->setText(text);
        }
        updateState();
    });
    connect(m_save, &QPushButton::clicked, this, &ToneView::save);
    // Fills the list and picks a page at once, so the accessors have something to report before
    // the first show. The result is dropped; the list is drawn from whatever tones() holds.
    static_cast<void>(m_editing.reload());
    reloadList();
    showEditor();
}

// Rebuilds the rows from the tones and the draft. clear() and setCurrentItem() can both change the
// selection, and without m_syncing the selection handler would answer by calling back into this
// method.
void ToneView::reloadList()
{
    m_syncing = true;
    m_list->clear();
    const std::optional<ToneItem>& draft = m_editing.draft();
    QList<ToneItem> rows = m_editing.tones();
    // An unsaved new tone is not among the stored ones, so it gets a last row of its own. With two
    // stored tones and a new draft the list has three rows.
    if (draft && m_editing.isNew()) {
        rows.append(*draft);
    }
    for (const ToneItem& tone : rows) {
        const bool edited = draft && draft->objectId == tone.objectId;
        // The edited tone's row takes its title from the draft, so an unsaved rename survives the
        // rebuild.
        auto* item = new QListWidgetItem((edited ? *draft : tone).title.value_or(QString()), m_list);
        item->setData(tone_view_detail::toneIdRole, tone.objectId);
        if (edited) {
            m_list->setCurrentItem(item);
        }
    }
    m_syncing = false;
}

// Shows the note when there is no draft, otherwise fills the form from it. Call it when another
// draft is opened or the draft is dropped; for a change within the same draft updateState() is
// enough and keeps the example editors, with their cursors, in place.
void ToneView::showEditor()
{
    const std::optional<ToneItem>& draft = m_editing.draft();
    m_remove->setEnabled(draft.has_value());
    if (!draft) {
        m_note->setText(m_editing.tones().isEmpty()
                ? QStringLiteral("Add a new tone by clicking the '+' at the left bottom of the window.\n\nTones allow "
                                 "you to configure your own writing style.")
                : QStringLiteral("Select a tone from the left side bar."));
        m_learnMore->setVisible(m_editing.tones().isEmpty());
        m_right->setCurrentIndex(0);
        return;
    }
    m_syncing = true;
    m_title->setText(draft->title.value_or(QString()));
    // deleteLater() lets the old widgets live until control returns to the event loop, so this can
    // run from a signal handler. The three lists are cleared together because one index must name
    // the editor, counter and hint of the same example.
    for (TextEditorView* editor : m_examples) {
        editor->deleteLater();
    }
    for (QLabel* label : m_counters + m_hints) {
        label->deleteLater();
    }
    m_examples.clear();
    m_counters.clear();
    m_hints.clear();
    const QStringList examples = draft->examples.value_or(QStringList());
    const ToneRules& rules = m_editing.rules();
    for (int index = 0; index < examples.size(); ++index) {
        auto* hint = new QLabel(QStringLiteral("Example ") + QString::number(index + 1) + QStringLiteral("\n(Min ")
                + QString::number(rules.minSampleGraphemes) + QStringLiteral(" characters, max ")
                + QString::number(rules.maxSampleGraphemes) + QStringLiteral(" characters)"),
            m_right);
        hint->setObjectName(QStringLiteral("exampleHint"));
        hint->setFont(corvaneFont(TextStyleType::lightText, 12));
        m_examplesColumn->addWidget(hint);
        auto* editor = new TextEditorView(examples[index], QString(), true, m_right);
        editor->setFixedHeight(125);
        m_examplesColumn->addWidget(editor);
        auto* counter = new QLabel(m_right);
        counter->setAlignment(Qt::AlignRight);
        m_examplesColumn->addWidget(counter);
        m_examples.append(editor);
        m_counters.append(counter);
        m_hints.append(hint);
        // The captured index ties the editor to its place in the draft's examples. It stays right
        // because the editors are rebuilt whenever the form is filled for a draft.
        connect(editor, &TextEditorLumenoView::stringEdited, this, [this, index](const QString& text) {
            if (!m_syncing) {
                m_editing.setSample(index, text);
                updateState();
            }
        });
    }
    m_syncing = false;
    m_right->setCurrentIndex(1);
    updateState();
}

// Derives everything that depends on the current text from the draft, so the setters must have
// written to m_editing before this is called.
void ToneView::updateState()
{
    const std::optional<ToneItem>& draft = m_editing.draft();
    if (!draft) {
        return;
    }
    const ToneRules& rules = m_editing.rules();
    const QString title = draft->title.value_or(QString());
    m_titleRed = rules.reservedTitles.contains(title);
    m_title->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 6px; }")
            .arg(cssColor(m_titleRed ? KitColor::error().current() : withOpacity(KitColor::gray().current(), 0.2))));
    const QStringList examples = draft->examples.value_or(QStringList());
    // Bounded by both lists, so a difference in length between the counters and the draft's
    // examples cannot index past either end.
    for (int index = 0; index < m_counters.size() && index < examples.size(); ++index) {
        const qsizetype count = graphemeCount(examples[index]);
        const bool red = !rules.sampleFits(examples[index]);
        m_counters[index]->setText(
            QString::number(count) + QStringLiteral(" chars of ") + QString::number(rules.maxSampleGraphemes));
        // Kept as a property too, so counterIsRed() can answer without parsing the style sheet.
        m_counters[index]->setProperty("red", red);
        m_counters[index]->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(cssColor((red ? KitColor::error() : KitColor::checkMarkColor()).current())));
        // The hint with the length limits stands over an empty example and goes with the first
        // character typed.
        m_hints[index]->setVisible(examples[index].isEmpty());
    }
    // The title is trimmed for this test alone: three spaces disable the button, while the draft
    // keeps the text as typed.
    m_save->setActionDisabled(title.trimmed().isEmpty() || !m_editing.canSave());
}

// Checks the title, commits the draft and reopens the saved tone. Each failure shows the red tick
// and returns with the draft still open, so the user can correct it and try again.
void ToneView::save()
{
    const std::optional<ToneItem>& draft = m_editing.draft();
    if (!draft) {
        return;
    }
    if (m_editing.rules().reservedTitles.contains(draft->title.value_or(QString()))) {
        print("Reserved names can not be taken");
        showTick(true);
        return;
    }
    if (!m_editing.titleIsFree()) {
        print("Error dup");
        showTick(true);
        return;
    }
    Result<ToneItem> saved = m_editing.commit();
    if (!saved) {
        showTick(true);
        return;
    }
    showTick(false);
    // Called after the commit has succeeded, so listeners are not told of a change that was not
    // stored.
    if (m_tonesChanged) {
        m_tonesChanged();
    }
    // The saved tone stays open in the editor.
    m_editing.begin(*saved);
    // The rows are rebuilt because a tone that was new is now a stored one. The form is not: its
    // editors already hold the text, and the cursor stays where it was.
    reloadList();
    updateState();
}

void ToneView::showTick(bool error)
{
    m_tick->setError(error);
    m_tick->show();
    // m_tick is the timer's context object, so the call is dropped if the tick is destroyed before
    // the time is up.
    QTimer::singleShot(tickMilliseconds, m_tick, &QWidget::hide);
}

QString ToneView::counterText(int index) const
{
    // value() gives null for an index outside the list, so such an index yields an empty text, not
    // a crash.
    return m_counters.value(index) ? m_counters[index]->text() : QString();
}

bool ToneView::counterIsRed(int index) const
{
    return m_counters.value(index) && m_counters[index]->property("red").toBool();
}

QString ToneView::exampleHint(int index) const
{
    // isHidden() tells whether the hint itself was hidden; isVisible() would also be false
    // whenever the window is not on screen.
    return m_hints.value(index) && !m_hints[index]->isHidden() ? m_hints[index]->text() : QString();
}

bool ToneView::titleIsRed() const
{
    return m_titleRed;
}

bool ToneView::tickShown() const
{
    return !m_tick->isHidden();
}

bool ToneView::tickIsRed() const
{
    return m_tick->isError();
}

QString ToneView::emptyNote() const
{
    return m_right->currentIndex() == 0 ? m_note->text() : QString();
}

void ToneView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restored from minimised: the edit in progress is still the user's.
    if (event->spontaneous()) {
        return;
    }
    // Runs when the program shows the widget, for example on a tab change, and picks up tones
    // changed elsewhere in the meantime.
    static_cast<void>(m_editing.reload());
    reloadList();
    showEditor();
}

void ToneView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Leaving the tab or closing the window drops what was not saved; minimising is neither.
    if (event->spontaneous()) {
        return;
    }
    // The list and the form are not redrawn here; showEvent() does that before the user sees them
    // again.
    m_editing.cancel();
}

} // namespace corvane::ui

#include "moc_ToneView.cpp"
