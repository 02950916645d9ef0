/*
 * Builds the settings dialog of one AI provider around a ProviderConnectionModel that the dialog
 * owns. Typing and clicks go from the widgets to the model; the model's values come back through
 * subscriptions that refill the fields, the model list and the error line. The constructor creates
 * only the widgets that suit the provider, so the methods that refresh them have to cope with null
 * members. Saving is a coroutine that can outlive the dialog, so it holds a guarded pointer and
 * checks it after each wait before touching members again.
 */
#include "ui/prefs/ProviderConnectionSheet.h"

#include "foundation/Tasks.h"
#include "prefs/NewPreferencesVM.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/LinkTextButton.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/prefs/ProviderLogo.h"
#include "ui/theme/NamedColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace connection_sheet_detail {

// Only shown, in the disabled version field; the sheet does not hand it to the model.
const QString azureVersion = QStringLiteral("2023-03-15-preview");

CorvaneText* label(const QString& text, QWidget* parent)
{
    return new CorvaneText(text, TextStyleType::regularText, 12, AssetColor::secondaryTextLumeno(), 1.0, parent);
}

QLineEdit* field(const QString& name, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setFixedHeight(30);
    return edit;
}

// Drops the bool of save(), which closes the sheet itself on success. A QCoro task runs at once up
// to its first suspension, so the sheet still exists when save() is called here.
QCoro::Task<void> saveFromButton(QPointer<ProviderConnectionSheet> sheet)
{
    auto saving = sheet->save();
    co_await std::move(saving);
}

} // namespace connection_sheet_detail

using namespace connection_sheet_detail;

// The order matters: widgets first, then the subscriptions that write to them, then a first fill,
// and the load last. Both the sheet and its model use the preferences object without owning it, so
// it must outlive them.
ProviderConnectionSheet::ProviderConnectionSheet(
    NewPreferencesVM& preferences, AIProviderEnum provider, QWidget* parent)
    : QDialog(parent)
    , m_preferences(&preferences)
    , m_model(std::make_unique<ProviderConnectionModel>(preferences, provider))
{
    setObjectName(QStringLiteral("providerConnectionSheet"));
    setWindowTitle(aiProvider::title(provider));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(500);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);

    auto* header = new QHBoxLayout();
    header->addWidget(new ProviderLogo(provider, this));
    header->addWidget(new CorvaneText(
        aiProvider::title(provider), TextStyleType::regularText, 12, CorvaneTheme::Text::primary(), 1.0, this));
    header->addStretch(1);
    auto* close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    close->setObjectName(QStringLiteral("closeSheet"));
    m_close = close;
    // Escape also ends in reject() but does not emit closedByUser, so a listener can tell the
    // close button from other ways out. The signal goes out while the sheet is still open.
    connect(close, &QAbstractButton::clicked, this, [this] {
        Q_EMIT closedByUser();
        reject();
    });
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new lineView(this));

    // Ollama's title is the fallback: a URL provider other than the two tested here gets it too.
    // For providers without an address m_url stays null.
    if (ProviderConnectionModel::isUrlProvider(provider)) {
        const QString title = provider == AIProviderEnum::lmStudio ? QStringLiteral("API URL")
            : provider == AIProviderEnum::openAIAzure              ? QStringLiteral("API Endpoint")
                                                                   : QStringLiteral("Ollama API URL");
        column->addWidget(label(title, this));
        m_url = field(QStringLiteral("urlField"), urlPlaceholder(provider), this);
        connect(m_url, &QLineEdit::textEdited, m_model.get(), &ProviderConnectionModel::editUrl);
        column->addWidget(m_url);
    }
    if (provider == AIProviderEnum::openAIAzure) {
        column->addWidget(label(QStringLiteral("API Version"), this));
        m_version = field(QStringLiteral("versionField"), QStringLiteral("e.g. 2023-03-15-preview"), this);
        m_version->setText(azureVersion);
        m_version->setEnabled(false);
        column->addWidget(m_version);
    }
    if (ProviderConnectionModel::isKeyProvider(provider)) {
        column->addWidget(label(QStringLiteral("API Key"), this));
        auto* row = new QHBoxLayout();
        m_key = field(QStringLiteral("keyField"), keyPlaceholder(provider), this);
        m_key->setEchoMode(QLineEdit::Password);
        connect(m_key, &QLineEdit::textEdited, m_model.get(), &ProviderConnectionModel::editKey);
        row->addWidget(m_key, 1);
        m_eye = new QToolButton(this);
        m_eye->setObjectName(QStringLiteral("keyVisibility"));
        m_eye->setText(QStringLiteral("Show"));
        m_eye->setCursor(Qt::PointingHandCursor);
        m_eye->setAutoRaise(true);
        connect(m_eye, &QToolButton::clicked, this, [this] {
            // The state being switched to, not the present one: with the key masked, visible
            // becomes true, the echo mode turns Normal and the button then reads "Hide".
            const bool visible = m_key->echoMode() == QLineEdit::Password;
            m_key->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
            m_eye->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
        });
        row->addWidget(m_eye);
        column->addLayout(row);
        column->addWidget(new LinkTextButton(
                              aiProvider::helpUrl(provider), QStringLiteral("How to get your API key?"),
                              [&preferences](const QUrl& url) {
                                  preferences.openUrl(url.toString(), PreferencesButtonType::openUrl);
                                  return true;
                              },
                              this),
            0, Qt::AlignLeft);
    }

    // Read once, while the sheet is built. When the notice takes the place of the list,
    // m_selectAll, m_modelList and m_modelRows all stay null, and rebuildModels() and modelRows()
    // test m_modelRows for that case.
    if (m_model->runtimeMissing.get()) {
        auto* notice = new CorvaneText(QStringLiteral("Corvane Offline runs AI models within Corvane and needs its "
                                                      "on-device engine, which is not installed on this computer. ")
                + u'\n' + QStringLiteral("You can use Ollama tool to run otherwise."),
            TextStyleType::regularText, 12, CorvaneTheme::Text::primary(), 1.0, this);
        notice->setObjectName(QStringLiteral("runtimeNotice"));
        notice->setWordWrap(true);
        notice->setContentsMargins(10, 10, 10, 10);
        column->addWidget(notice);
    } else {
        column->addWidget(new CorvaneText(
            QStringLiteral("Select Models"), TextStyleType::mediumText, 12, CorvaneTheme::Text::primary(), 1.0, this));
        column->addWidget(new CorvaneText(QStringLiteral("Choose the models you want to use with Corvane"),
            TextStyleType::regularText, 11, CorvaneTheme::Text::tertiary(), 1.0, this));
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("modelArea"));
        scroll->setFixedHeight(220);
        scroll->setWidgetResizable(true);
        m_modelList = new QWidget(scroll);
        auto* list = new QVBoxLayout(m_modelList);
        list->setSpacing(12);
        m_selectAll = new QCheckBox(QStringLiteral("Select All"), m_modelList);
        m_selectAll->setObjectName(QStringLiteral("selectAll"));
        m_selectAll->setCursor(Qt::PointingHandCursor);
        // Connected to clicked, which setChecked() does not emit, so ticking the box from
        // rebuildModels() does not toggle the selection.
        connect(m_selectAll, &QCheckBox::clicked, m_model.get(), &ProviderConnectionModel::toggleSelectAll);
        list->addWidget(m_selectAll);
        list->addWidget(new lineView(m_modelList));
        // The rows have a layout of their own, so rebuilding them leaves "Select All" and the line
        // above alone, and modelRows() finds just the rows in it.
        m_modelRows = new QVBoxLayout();
        m_modelRows->setSpacing(12);
        list->addLayout(m_modelRows);
        list->addStretch(1);
        scroll->setWidget(m_modelList);
        column->addWidget(scroll);
    }

    m_sessionOnly
        = new CorvaneText(QStringLiteral("No keyring answered: keys saved here are kept only until you quit Corvane."),
            TextStyleType::regularText, 12, KitColor::gray(), 1.0, this);
    m_sessionOnly->setObjectName(QStringLiteral("sessionOnlyNote"));
    m_sessionOnly->setWordWrap(true);
    column->addWidget(m_sessionOnly);
    auto* bottom = new QHBoxLayout();
    m_error = new CorvaneText(QString(), TextStyleType::regularText, 12, KitColor::error(), 1.0, this);
    m_error->setObjectName(QStringLiteral("errorText"));
    // The longer reasons (a check that got no answer) take two lines beside Save rather than being cut.
    m_error->setWordWrap(true);
    bottom->addWidget(m_error, 1);
    AddNewButtonLumeno::Options saveLook;
    auto* save = new AddNewButtonLumeno(QStringLiteral("Save"), saveLook, this);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setFixedWidth(100);
    m_save = save;
    connect(save, &QAbstractButton::clicked, this,
        [this] { detach(saveFromButton(QPointer<ProviderConnectionSheet>(this)), QStringLiteral("Provider save")); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // Goes through click(), which does nothing on a disabled button, so Ctrl+Return has no effect
    // while a save is running.
    connect(shortcut, &QShortcut::activated, save, &QAbstractButton::click);
    bottom->addWidget(save);
    column->addLayout(bottom);

    // Apart from the session-only note, the handlers ignore their argument and read the model
    // afresh, so the order in which several values change does not affect the final picture.
    m_model->apiKey.subscribe(this, [this](const QString&) { fillFields(); });
    m_model->urlKey.subscribe(this, [this](const QString&) { fillFields(); });
    m_model->allModels.subscribe(this, [this](const QStringList&) { rebuildModels(); });
    m_model->selectedModels.subscribe(this, [this](const QStringList&) { rebuildModels(); });
    m_model->isSelectedAll.subscribe(this, [this](bool) { rebuildModels(); });
    m_model->showErrorMessage.subscribe(this, [this](bool) { showError(); });
    // This value and checkGotNoAnswer do not decide whether the error line shows; their
    // subscriptions make a visible line read errorText() again.
    m_model->keyNotKept.subscribe(this, [this](bool) { showError(); });
    m_model->checkGotNoAnswer.subscribe(this, [this](bool) { showError(); });
    m_model->keysForSessionOnly.subscribe(this, [this](bool only) { m_sessionOnly->setVisible(only); });
    m_sessionOnly->setVisible(m_model->keysForSessionOnly.get());
    m_model->plainHttpWarning.subscribe(this, [this](bool) { showError(); });
    fillFields();
    rebuildModels();
    showError();
    // Started last because the task runs at once up to its first suspension: whatever it publishes
    // finds the widgets and subscriptions in place.
    detach(m_model->load(), QStringLiteral("Provider sheet load"));
}

ProviderConnectionSheet::~ProviderConnectionSheet() = default;

QString ProviderConnectionSheet::urlPlaceholder(AIProviderEnum provider)
{
    return provider == AIProviderEnum::lmStudio ? aiProvider::placeholder(AIProviderEnum::lmStudio)
                                                : QStringLiteral("Enter URL");
}

QString ProviderConnectionSheet::keyPlaceholder(AIProviderEnum provider)
{
    // The provider's placeholder for Custom AI is its server's address, which belongs in the
    // address field above: in the key field it reads as the key to type.
    return provider == AIProviderEnum::lmStudio ? QStringLiteral("Enter API Key, if your server asks for one")
                                                : aiProvider::placeholder(provider);
}

void ProviderConnectionSheet::showEvent(QShowEvent* event)
{
    // The base class goes first: it may still place the dialog over its parent, and keepOnScreen()
    // has to work on the final position.
    QDialog::showEvent(event);
    keepOnScreen(this);
}

// The model list arrives after the sheet shows and makes it taller: its foot stays on screen.
void ProviderConnectionSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Sizes set before the sheet is visible are left to showEvent().
    if (isVisible()) {
        keepOnScreen(this);
    }
}

// Runs whenever the key or address in the model changes, including after the user's own typing.
// The text is compared first because setText() moves the cursor to the end, which would disturb
// someone typing in the middle.
void ProviderConnectionSheet::fillFields()
{
    // What the model holds is shown without counting as typing: only `textEdited` reaches it.
    if (m_url && m_url->text() != m_model->urlKey.get()) {
        const QSignalBlocker quiet(m_url);
        m_url->setText(m_model->urlKey.get());
    }
    if (m_key && m_key->text() != m_model->apiKey.get()) {
        const QSignalBlocker quiet(m_key);
        m_key->setText(m_model->apiKey.get());
    }
}

// Brings the rows in line with the model. Rows are replaced only if the ids or their order differ:
// with "a, b" shown, "a, b" keeps them and "b, a" rebuilds them. Ticks are refreshed in both
// cases. A click on a row can lead back here through selectedModels, and keeping the rows then
// avoids deleting the one that is still emitting.
void ProviderConnectionSheet::rebuildModels()
{
    if (!m_modelRows) {
        return;
    }
    {
        const QSignalBlocker quiet(m_selectAll);
        m_selectAll->setChecked(m_model->isSelectedAll.get());
    }
    const QStringList all = m_model->allModels.get();
    const QList<QCheckBox*> rows = modelRows();
    QStringList shown;
    for (QCheckBox* row : rows) {
        shown << row->text();
    }
    if (shown != all) {
        for (QCheckBox* row : rows) {
            m_modelRows->removeWidget(row);
            // Deleted at once rather than later, so the local list "rows" holds dangling pointers
            // from here on and must not be used again.
            delete row;
        }
        for (const QString& id : all) {
            auto* row = new QCheckBox(id, m_modelList);
            row->setObjectName(QStringLiteral("modelRow"));
            row->setCursor(Qt::PointingHandCursor);
            // The lambda keeps its own copy of the id, since "all" is gone once this function
            // returns.
            connect(row, &QCheckBox::clicked, this, [this, id] { m_model->toggleModelSelection(id); });
            m_modelRows->addWidget(row);
        }
    }
    // Asks for the rows again, because they may have just been replaced. A row's text is its model
    // id, which is what the selection is matched against.
    for (QCheckBox* row : modelRows()) {
        const QSignalBlocker quiet(row);
        row->setChecked(m_model->selectedModels.get().contains(row->text()));
    }
}

// The layout is the only record of the rows, so there is no second list to keep in step. Returns
// an empty list when the sheet has no model area.
QList<QCheckBox*> ProviderConnectionSheet::modelRows() const
{
    QList<QCheckBox*> rows;
    if (!m_modelRows) {
        return rows;
    }
    for (int i = 0; i < m_modelRows->count(); ++i) {
        if (auto* row = qobject_cast<QCheckBox*>(m_modelRows->itemAt(i)->widget())) {
            rows << row;
        }
    }
    return rows;
}

// Either flag is enough: a plain HTTP warning shows even when showErrorMessage is false. The line
// is blanked rather than hidden, so it keeps its place beside Save.
void ProviderConnectionSheet::showError()
{
    const bool shown = m_model->showErrorMessage.get() || m_model->plainHttpWarning.get();
    m_error->setText(shown ? m_model->errorText() : QString());
}

QString ProviderConnectionSheet::shownError() const
{
    return m_error->text();
}

// accept() and reject() both end here, so this covers a finished save, the close button and
// Escape.
void ProviderConnectionSheet::done(int result)
{
    // The sheet hands the keyboard back to the window it lay over, as the desktop's window manager
    // does for it where it has one: without one the program would be left with no window active.
    // With none active (a question over the sheet just closed), the sheet was the user's too.
    const QWidget* active = QApplication::activeWindow();
    // Worked out before QDialog::done(), which hides the sheet and so changes the active window.
    // If the user is in another window of the program, this is false and the focus is not pulled
    // away from it.
    const bool ours = !active || active == this || isAncestorOf(active);
    QWidget* under = ours && parentWidget() ? parentWidget()->window() : nullptr;
    QDialog::done(result);
    if (under && under->isVisible()) {
        under->activateWindow();
    }
}

// Returns whether the model saved, even if the sheet has gone meanwhile. A call made while another
// is running returns false at once and starts nothing.
QCoro::Task<bool> ProviderConnectionSheet::save()
{
    if (m_saving) {
        co_return false;
    }
    // Lives in the coroutine's frame and turns null if the sheet is destroyed during a wait; after
    // that only locals such as "done" may be used.
    QPointer<ProviderConnectionSheet> self(this);
    m_saving = true;
    m_save->setEnabled(false);
    auto saving = m_model->save();
    const bool done = co_await std::move(saving);
    if (!self) {
        co_return done;
    }
    if (done) {
        // Awaited before saved() and accept(), so the offer is settled while the sheet is still
        // open. Save stays disabled until then.
        auto offering = m_preferences->offerProviderModels(aiProvider::rawValue(m_model->provider()));
        co_await std::move(offering);
        if (!self) {
            co_return done;
        }
    }
    // Reached after a failed save too: the sheet then stays open with Save enabled for another
    // try.
    m_saving = false;
    m_save->setEnabled(true);
    if (done) {
        Q_EMIT saved();
        accept();
    }
    co_return done;
}

} // namespace corvane::ui

#include "moc_ProviderConnectionSheet.cpp"
