#include "ui/classic/SettingsView.h"

#include "ai/settings/LaunchSettings.h"
#include "ui/classic/Tutorial.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/settings/LegacyKeyMigration.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "platform/SecretStore.h"
#include "prefs/PrivacySetting.h"
#include "process/AppState.h"
#include "text/AppURLs.h"
#include "ui/classic/ClassicControls.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/IconTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::ui {

namespace settings_view_detail {

QString setting(const KeyValueStore& defaults, const QString& key, const QString& fallback)
{
    const QString value = defaults.stringValue(key);
    return value.isEmpty() ? fallback : value;
}

QWidget* row(QWidget* parent, const QList<QWidget*>& widgets, bool stretchLast = true)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        widget->setParent(holder);
        layout->addWidget(widget);
    }
    if (stretchLast) {
        layout->addStretch(1);
    }
    return holder;
}

} // namespace settings_view_detail

using namespace settings_view_detail;

namespace settingsTabs {

const QList<Tab>& tabs()
{
    static const QList<Tab> list {
        { 1, QStringLiteral("Keys"), QStringLiteral("key") },
        { 8, QStringLiteral("Brains"), QString() },
        { 2, QStringLiteral("Cost & Accuracy"), QStringLiteral("book") },
        { 5, QStringLiteral("Hotkeys & Floater"), QStringLiteral("keyboard.macwindow") },
        { 6, QStringLiteral("Tones"), QString() },
        { 7, QStringLiteral("Advanced"), QString() },
        { 3, QStringLiteral("Support"), QStringLiteral("book") },
        { 4, QStringLiteral("Privacy"), QStringLiteral("hand.raised") },
    };
    return list;
}

} // namespace settingsTabs

SettingsView::SettingsView(int tabParent, const QHash<int, QWidget*>& pages, QWidget* parent)
    : QTabWidget(parent)
    , m_tabParent(tabParent)
{
    setObjectName(QStringLiteral("classicSettings"));
    setMinimumHeight(600);
    setDocumentMode(true);
    print("Opening 3");
    for (const settingsTabs::Tab& tab : settingsTabs::tabs()) {
        QWidget* page = pages.value(tab.tag);
        if (!page) {
            page = new QWidget;
        }
        const QIcon icon = tab.icon.isEmpty() || iconResourcePath(tab.icon).isEmpty()
            ? QIcon()
            : symbolIcon(tab.icon, KitColor::primary().current(), 14);
        // "&" would underline the next letter of the label.
        addTab(page, icon, QString(tab.label).replace(u'&', QStringLiteral("&&")));
    }
    selectTag(1);
}

int SettingsView::tabSelection() const
{
    const int index = currentIndex();
    return index >= 0 && index < settingsTabs::tabs().size() ? settingsTabs::tabs()[index].tag : 1;
}

void SettingsView::selectTag(int tag)
{
    const QList<settingsTabs::Tab>& list = settingsTabs::tabs();
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (list[index].tag == tag) {
            setCurrentIndex(int(index));
            return;
        }
    }
    // A tag no tab carries shows the first tab.
    setCurrentIndex(0);
}

void SettingsView::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    // A window restored from the task bar was never closed: the user's tab stays.
    if (event->spontaneous()) {
        return;
    }
    print("ON appear tab", m_tabParent);
    selectTag(m_tabParent);
}

// ---- Keys ----

ProfileSettingsView::ProfileSettingsView(AppState& state, std::shared_ptr<SecretStore> secrets,
    std::function<void(const QString&)> changeOpenAIKey, UrlOpener openUrl, std::function<QWidget*()> makeKeyStep,
    QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_secrets(std::move(secrets))
    , m_changeOpenAIKey(std::move(changeOpenAIKey))
    , m_makeKeyStep(std::move(makeKeyStep))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("OpenAI API key"), this));
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("openAIKeyField"));
    m_key->setPlaceholderText(QStringLiteral("Enter your OpenAI key"));
    m_key->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    m_key->setMinimumWidth(320);
    m_tick = new TickView(this);
    column->addWidget(row(this, { m_key, m_tick }));
    CorvaneText* help = makeKitText(KitTextStyle::light, QStringLiteral("Get your OpenAI key accessing"), this);
    QPushButton* page = classic::linkButton(QStringLiteral("the page"), this);
    CorvaneText* account = makeKitText(KitTextStyle::light, QStringLiteral(". Requires an OpenAI account."), this);
    column->addWidget(row(this, { help, page, account }));
    if (m_makeKeyStep) {
        QPushButton* step = classic::linkButton(QStringLiteral("Enter it step by step"), this);
        step->setObjectName(QStringLiteral("keyStep"));
        m_keyStepLink = step;
        column->addWidget(row(this, { step }));
        connect(step, &QPushButton::clicked, this, &ProfileSettingsView::openKeyStep);
    }
    column->addSpacing(20);
    m_save = new SubmitButtonView(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("saveKey"));
    column->addWidget(row(this, { m_save }));
    column->addStretch(1);
    connect(page, &QPushButton::clicked, this, [openUrl] { classic::openAddress(openUrl, keysPageUrl); });
    connect(m_save, &QPushButton::clicked, this, &ProfileSettingsView::save);
    connect(&m_state, &AppState::changed, this, [this](const QString& name) {
        if (name == u"activeOpenKey") {
            showVerdict();
        }
    });
    showVerdict();
    // The key is read once, from the secret store only (clear copies were moved at launch).
    classic::readOpenAIKey(this, m_secrets, [this](const QString& key) {
        if (m_key->text().isEmpty()) {
            m_key->setText(key);
        }
        m_loaded = true;
    });
}

QString ProfileSettingsView::verdict() const
{
    return m_state.activeOpenKey() ? QStringLiteral("accepted") : QStringLiteral("rejected");
}

void ProfileSettingsView::showVerdict()
{
    const bool accepted = m_state.activeOpenKey();
    m_tick->setError(!accepted);
    m_key->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; padding: 6px; }")
                             .arg(cssColor((accepted ? KitColor::checkMarkColor() : KitColor::error()).current())));
}

void ProfileSettingsView::save()
{
    print("save save");
    classic::saveOpenAIKey(this, m_secrets, m_key->text(), m_changeOpenAIKey);
}

void ProfileSettingsView::openKeyStep()
{
    if (m_keyStep) {
        m_keyStep->raise();
        return;
    }
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("keyStepDialog"));
    dialog->setWindowTitle(QStringLiteral("Enter Your OpenAI Key"));
    dialog->setWindowModality(Qt::WindowModal);
    // The step's help text runs 600 wide.
    dialog->setMinimumWidth(640);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(m_makeKeyStep());
    // The step stores the key itself: this tab shows what it stored, so a later "Save" here does
    // not put back the key the step replaced.
    connect(dialog, &QDialog::finished, this,
        [this] { classic::readOpenAIKey(this, m_secrets, [this](const QString& key) { m_key->setText(key); }); });
    m_keyStep = dialog;
    dialog->open();
}

// ---- Advanced ----

AdvancedView::AdvancedView(KeyValueStore& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
{
    const ReadResult<double> stored = m_defaults.read<double>(key);
    m_timeout = stored.valueOr(0.0);
    auto* column = new QVBoxLayout(this);
    column->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Diff viewer"), this));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("diffTimeoutSlider"));
    m_slider->setRange(0, 10 * scale);
    m_slider->setMaximumWidth(250);
    m_label = makeKitText(KitTextStyle::light, labelFor(m_timeout), this);
    m_label->setObjectName(QStringLiteral("diffTimeoutLabel"));
    column->addWidget(row(this, { m_slider, m_label }));
    column->addWidget(makeKitText(KitTextStyle::light,
        QStringLiteral("Number of seconds the diff icon needs to be shown. 0 to disable it."), this));
    column->addStretch(1);
    m_syncing = true;
    m_slider->setValue(std::isfinite(m_timeout) ? int(std::lround(std::clamp(m_timeout, 0.0, 10.0) * scale)) : 0);
    m_syncing = false;
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_syncing) {
            return;
        }
        m_timeout = double(value) / scale;
        m_label->setText(labelFor(m_timeout));
        store();
    });
}

QString AdvancedView::labelFor(double seconds)
{
    // A value the label cannot hold as a whole number reads as 0.
    const double whole = std::trunc(seconds);
    const bool fits = std::isfinite(whole) && std::abs(whole) < double(std::numeric_limits<int>::max());
    return QStringLiteral("(") + QString::number(fits ? int(whole) : 0) + QStringLiteral(" seconds)");
}

QString AdvancedView::secondsLabel() const
{
    return m_label->text();
}

void AdvancedView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store();
}

void AdvancedView::store()
{
    m_defaults.setValue(key, m_timeout);
    print("REWRITE", m_timeout);
}

// ---- Cost & Accuracy ----

const QList<CostView::Row>& CostView::rows()
{
    static const QList<Row> list {
        { QStringLiteral("Rewrite"), QStringLiteral("accuracyRewrite") },
        { QStringLiteral("Continue writing"), QStringLiteral("accuracyContinue") },
        { QStringLiteral("Grammar"), QStringLiteral("accuracyGrammar") },
        { QStringLiteral("Smart write"), QStringLiteral("accuracySmart") },
        { QStringLiteral("Content"), QStringLiteral("accuracyContent") },
        { QStringLiteral("Snippets"), QStringLiteral("accuracySnippet") },
        { QStringLiteral("Zazed Edod"), QStringLiteral("accuracyZazedEdod") },
        { QStringLiteral("Utility"), QStringLiteral("accuracyUtility") },
        { QStringLiteral("Translate"), QStringLiteral("accuracyTranslate") },
    };
    return list;
}

CostView::CostView(KeyValueStore& defaults, bool tovaloEdition, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
{
    const LegacyModelTables models(tovaloEdition);
    // Sorted, so the options keep one order.
    QStringList labels = models.accuracies();
    labels.sort();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 20, 10, 10);
    CorvaneText* intro = makeKitText(KitTextStyle::regular,
        QStringLiteral(
            "Choose the accuracy level for each feature. Lower the accuracy, lower the cost of each request. Read "
            "more"),
        this);
    intro->setWordWrap(true);
    QPushButton* here = classic::linkButton(QStringLiteral("here"), this);
    column->addWidget(row(this, { intro, here }));
    column->addSpacing(10);
    auto* form = new QFormLayout;
    for (const Row& entry : rows()) {
        auto* picker = new QComboBox(this);
        picker->setObjectName(entry.key);
        picker->addItems(labels);
        picker->setCurrentText(models.accuracyLabel(m_defaults, entry.key));
        const QString key = entry.key;
        connect(picker, &QComboBox::currentTextChanged, this, [this, key](const QString& label) {
            m_defaults.setValue(key, label);
            print(key, label);
        });
        m_pickers.insert(entry.key, picker);
        CorvaneText* name = makeKitText(KitTextStyle::regular, entry.label, this);
        name->setFixedWidth(100);
        form->addRow(name, picker);
    }
    column->addLayout(form);
    column->addStretch(1);
    const QString costHelp = setting(m_defaults, QStringLiteral("costHelpURL"),
        QString::fromUtf16(AppURLs::supportSite) + QStringLiteral("/articles/manage-ai-cost"));
    connect(here, &QPushButton::clicked, this, [openUrl, costHelp] { classic::openAddress(openUrl, costHelp); });
}

void CostView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    for (const Row& entry : rows()) {
        m_defaults.setValue(entry.key, m_pickers.value(entry.key)->currentText());
    }
}

// ---- Support ----

SupportSettingsView::SupportSettingsView(KeyValueStore& defaults, UrlOpener openUrl,
    std::function<void()> openOnboardingVideos, std::function<Tutorial*()> makeTutorial, QWidget* parent)
    : QWidget(parent)
    , m_makeTutorial(std::move(makeTutorial))
{
    QString site = launchSettings::supportSiteAddress(defaults);
    if (site.isEmpty()) {
        site = QString::fromUtf16(AppURLs::supportSite);
    }
    const QString twitter
        = setting(defaults, QStringLiteral("makerTwitterURL"), QStringLiteral("https://twitter.com/corvaneapp"));
    const QString handle = setting(defaults, QStringLiteral("makerTwitterHandle"), QStringLiteral("@corvaneapp"));
    const QString mail
        = setting(defaults, QStringLiteral("supportEmailAddress"), QString::fromUtf16(AppURLs::supportEmail));
    const QString discord
        = setting(defaults, QStringLiteral("communityInviteURL"), QStringLiteral("https://discord.gg/corvane"));
    const QString affiliate
        = setting(defaults, QStringLiteral("affiliateProgramURL"), QStringLiteral("https://corvane.app/affiliates"));

    auto* column = new QVBoxLayout(this);
    CorvaneText* version = makeKitText(
        KitTextStyle::regular, QStringLiteral("Your app version: ") + QCoreApplication::applicationVersion(), this);
    version->setObjectName(QStringLiteral("versionLine"));
    column->addWidget(version);
    QPushButton* supportPage = classic::linkButton(QStringLiteral("our support page"), this);
    supportPage->setObjectName(QStringLiteral("supportPage"));
    QPushButton* videos = classic::linkButton(QStringLiteral("onboarding videos"), this);
    videos->setObjectName(QStringLiteral("onboardingVideos"));
    QList<QWidget*> watchRow { makeKitText(KitTextStyle::regular, QStringLiteral("Check out"), this), supportPage,
        new QWidget(this), makeKitText(KitTextStyle::regular, QStringLiteral("Watch the"), this), videos };
    if (m_makeTutorial) {
        QPushButton* tutorial = classic::linkButton(QStringLiteral("2 mins tutorial"), this);
        tutorial->setObjectName(QStringLiteral("tutorial"));
        watchRow << makeKitText(KitTextStyle::regular, QStringLiteral("or the"), this) << tutorial;
        connect(tutorial, &QPushButton::clicked, this, &SupportSettingsView::openTutorial);
    }
    column->addWidget(row(this, watchRow));
    QPushButton* twitterLink = classic::linkButton(handle, this);
    twitterLink->setObjectName(QStringLiteral("twitter"));
    QPushButton* mailLink = classic::linkButton(mail, this);
    mailLink->setObjectName(QStringLiteral("supportMail"));
    column->addWidget(row(this,
        { makeKitText(KitTextStyle::regular, QStringLiteral("Contact me on Twitter"), this), twitterLink,
            makeKitText(KitTextStyle::regular, QStringLiteral("Email me:"), this), mailLink }));
    column->addSpacing(10);
    auto* join = new SubmitButtonView(QStringLiteral("Join our Discord"));
    join->setObjectName(QStringLiteral("joinDiscord"));
    auto* become = new SubmitButtonView(QStringLiteral("Become an Affiliate"));
    become->setObjectName(QStringLiteral("becomeAffiliate"));
    column->addWidget(row(this, { join, become }));
    column->addStretch(1);
    connect(supportPage, &QPushButton::clicked, this, [openUrl, site] { classic::openAddress(openUrl, site); });
    connect(twitterLink, &QPushButton::clicked, this, [openUrl, twitter] { classic::openAddress(openUrl, twitter); });
    connect(mailLink, &QPushButton::clicked, this,
        [openUrl, mail] { classic::openAddress(openUrl, QStringLiteral("mailto:") + mail); });
    connect(join, &QPushButton::clicked, this, [openUrl, discord] { classic::openAddress(openUrl, discord); });
    connect(become, &QPushButton::clicked, this, [openUrl, affiliate] { classic::openAddress(openUrl, affiliate); });
    connect(videos, &QPushButton::clicked, this, [openOnboardingVideos] {
        if (openOnboardingVideos) {
            openOnboardingVideos();
        }
    });
}

void SupportSettingsView::openTutorial()
{
    if (m_tutorial) {
        m_tutorial->raise();
        return;
    }
    Tutorial* tutorial = m_makeTutorial();
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("tutorialDialog"));
    dialog->setWindowTitle(QStringLiteral("2 Mins Tutorial"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(tutorial);
    // The video starts over each time it ends while the dialog is open; closing it stops the video.
    tutorial->addObserver();
    connect(dialog, &QDialog::finished, tutorial, &Tutorial::removeObserver);
    m_tutorial = dialog;
    dialog->open();
}

QString SupportSettingsView::versionLine() const
{
    return findChild<QLabel*>(QStringLiteral("versionLine"))->text();
}

QAbstractButton* SupportSettingsView::button(const QString& objectName) const
{
    return findChild<QAbstractButton*>(objectName);
}

// ---- Privacy ----

PrivacySettingsView::PrivacySettingsView(KeyValueStore& defaults, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 20, 10, 10);
    CorvaneText* statement = makeKitText(KitTextStyle::regular,
        QStringLiteral("We don't store or analyze the content you type on our servers. What you ask goes to the "
                       "AI provider you chose; for OpenAI, read its"),
        this);
    statement->setWordWrap(true);
    QPushButton* policy = classic::linkButton(QStringLiteral("privacy policy"), this);
    column->addWidget(statement);
    column->addWidget(
        row(this, { policy, makeKitText(KitTextStyle::regular, QStringLiteral("for more information."), this) }));
    column->addSpacing(10);
    m_switch = new QCheckBox(QStringLiteral("Send Anonymized Events"), this);
    m_switch->setObjectName(QStringLiteral("sendAnonymizedEvents"));
    m_switch->setChecked(privacySetting::isAllowed(defaults));
    column->addWidget(m_switch);
    auto* explanation = new QLabel(this);
    explanation->setTextFormat(Qt::RichText);
    explanation->setText(QStringLiteral("Help us improve the product by sharing anonymized events. It <b>does not</b> "
                                        "include your text data."));
    explanation->setFont(corvaneFont(TextStyleType::lightText, 12));
    column->addWidget(explanation);
    column->addStretch(1);
    KeyValueStore* store = &defaults;
    connect(m_switch, &QCheckBox::toggled, this, [store](bool on) { privacySetting::setAllowed(*store, on); });
    const QString address = setting(defaults, QStringLiteral("openAIPrivacyPolicyURL"),
        QStringLiteral("https://openai.com/policies/api-data-usage-policies"));
    connect(policy, &QPushButton::clicked, this, [openUrl, address] { classic::openAddress(openUrl, address); });
}

// ---- Brains ----

BrainsSettingsView::BrainsSettingsView(std::function<void()> openBrains, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    CorvaneText* note = makeKitText(
        KitTextStyle::regular, QStringLiteral("Your brains are created, filled and shared in the main window."), this);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    auto* open = new SubmitButtonView(QStringLiteral("Open Brains"));
    open->setObjectName(QStringLiteral("openBrains"));
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(open, &QPushButton::clicked, this, [openBrains] {
        if (openBrains) {
            openBrains();
        }
    });
}

} // namespace corvane::ui

#include "moc_SettingsView.cpp"
