#include "ui/prefs/classic/ClassicPanes.h"

#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/ProviderConnectionModel.h"
#include "prefs/SupportRows.h"
#include "prefs/TitleOrder.h"
#include "prefs/ToneEditing.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/kit/LinkTextButton.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/prefs/PaneParts.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/prefs/classic/ClassicPreferenceControls.h"
#include "ui/prefs/classic/ClassicPreferenceRows.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSysInfo>
#include <QVBoxLayout>

namespace corvane::ui {

namespace classic_panes_detail {

const QString openAIPrivacyPolicy = QStringLiteral("https://openai.com/policies/privacy-policy");
const QString makerProfile = QStringLiteral("https://twitter.com/corvaneapp");

CorvaneText* centred(const QString& text, TextStyleType style, int size, AdaptiveColor color, QWidget* parent)
{
    auto* label = new CorvaneText(text, style, size, color, 1.0, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace classic_panes_detail

using namespace classic_panes_detail;

textButton::textButton(NewPreferencesVM& preferences, const QString& urlString, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_url(urlString)
{
    setObjectName(QStringLiteral("textButton"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    paint(false);
    QPointer<NewPreferencesVM> vm(&preferences);
    connect(this, &QPushButton::clicked, this, [this, vm] {
        if (vm) {
            vm->openUrl(m_url, PreferencesButtonType::openUrl);
        }
    });
}

void textButton::paint(bool hovered)
{
    const QColor color = (hovered ? KitColor::checkMarkColor() : KitColor::generalLeftText()).current();
    setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-size: 14px; padding: 0; }")
                      .arg(color.name(QColor::HexArgb)));
}

void textButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    paint(true);
}

void textButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    paint(false);
}

// ---- about ----

AboutPreferncesCallerView::AboutPreferncesCallerView(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutPane"));
    const bool tovalo = preferences.services().tovaloEdition;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(0);
    auto* logo = new QLabel(this);
    logo->setPixmap(
        symbolPixmap(QStringLiteral("sparkles"), AssetColor::darkPurple().current(), 80, devicePixelRatioF()));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    column->addSpacing(8);
    column->addWidget(
        centred(QStringLiteral("Corvane"), TextStyleType::semiBold, 28, KitColor::rightColorText(), this));
    column->addSpacing(4);
    column->addWidget(centred(
        QStringLiteral("Personal AI Writing Assistant for Linux") + (tovalo ? QStringLiteral(" - Tovalo") : QString()),
        TextStyleType::regularText, 18, KitColor::generalLeftText(), this));
    column->addSpacing(10);
    column->addWidget(centred(QStringLiteral("Version ") + NewPreferencesVM::getVersionString(),
        TextStyleType::regularText, 18, KitColor::generalLeftText(), this));
    column->addSpacing(10);
    auto* identifier = centred(QStringLiteral("Anonymous Support ID: ")
            + preferences.services().defaults.stringValue(QStringLiteral("anonymousId")),
        TextStyleType::regularText, 16, KitColor::generalLeftText(), this);
    identifier->setObjectName(QStringLiteral("supportIdentifier"));
    identifier->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(identifier);
    if (preferences.useriCloudID) {
        column->addSpacing(10);
        auto* cloud = centred(QStringLiteral("iCloud ID: ") + *preferences.useriCloudID, TextStyleType::regularText, 16,
            KitColor::generalLeftText(), this);
        cloud->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(cloud);
    }
    column->addSpacing(26);
    auto* credit = new QHBoxLayout;
    credit->addStretch(1);
    credit->addWidget(new CorvaneText(
        QStringLiteral("Made with"), TextStyleType::lightText, 16, KitColor::generalLeftText(), 1.0, this));
    auto* heart = new QLabel(this);
    heart->setPixmap(symbolPixmap(QStringLiteral("heart"), KitColor::alertColor().current(), 16, devicePixelRatioF()));
    credit->addWidget(heart);
    credit->addWidget(
        new CorvaneText(QStringLiteral("by"), TextStyleType::lightText, 16, KitColor::generalLeftText(), 1.0, this));
    credit->addWidget(new textButton(preferences, makerProfile, QStringLiteral("@corvaneapp"), this));
    credit->addStretch(1);
    column->addLayout(credit);
    column->addSpacing(26);
    m_linkRow = new QWidget(this);
    auto* links = new QHBoxLayout(m_linkRow);
    links->setSpacing(32);
    links->addStretch(1);
    for (qsizetype index = 0; index < preferences.supportArray.size(); ++index) {
        const NewPreferencesVM::Row& row = preferences.supportArray[index];
        auto* link = new textButton(preferences, row.value, row.title, m_linkRow);
        links->addWidget(link);
        m_links.append(link);
        if (index + 1 < preferences.supportArray.size()) {
            links->addWidget(new CorvaneText(
                QStringLiteral("|"), TextStyleType::regularText, 14, KitColor::generalLeftText(), 1.0, m_linkRow));
        }
    }
    links->addStretch(1);
    column->addWidget(m_linkRow);
    column->addStretch(1);
    column->addSpacing(20);
    column->addWidget(new lineView(this));
    column->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 40, 0);
    buttons->addWidget(new PreferncesButtonView(
        preferences, QStringLiteral("Onboarding Videos"), PreferencesButtonType::openOnboarding));
    buttons->addStretch(1);
    buttons->addWidget(new PreferncesButtonView(
        preferences, QStringLiteral("Support Docs"), PreferencesButtonType::openUrl, preferenceLinks::supportSite));
    buttons->addSpacing(15);
    buttons->addWidget(new PreferncesButtonView(
        preferences, QStringLiteral("Send Feedback"), PreferencesButtonType::openUrl, preferenceLinks::supportMail));
    column->addLayout(buttons);
}

QStringList AboutPreferncesCallerView::linkRowTexts() const
{
    QStringList texts;
    for (QWidget* item : m_linkRow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* link = qobject_cast<QPushButton*>(item)) {
            texts << link->text();
        } else if (auto* label = qobject_cast<QLabel*>(item)) {
            texts << label->text();
        }
    }
    return texts;
}

// ---- the classic mobile pane ----

iOSPreferencesCallerView::iOSPreferencesCallerView(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("olderMobilePane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(20);
    column->addSpacing(40);
    column->addWidget(
        centred(QStringLiteral("Try Corvane on iOS"), TextStyleType::mediumText, 22, KitColor::rightColorText(), this));
    if (preferences.services().tovaloEdition) {
        column->addWidget(centred(QStringLiteral("Write, rewrite, and translate across your iOS devices"),
            TextStyleType::regularText, 18, KitColor::generalLeftText(), this));
        column->addWidget(centred(QStringLiteral("Available as a part of your Tovalo subscription!"),
            TextStyleType::lightText, 14, KitColor::generalLeftText(), this));
        column->addWidget(centred(QStringLiteral("Open Tovalo desktop app -> find Corvane in there -> click the button "
                                                 "\u201CGet on iOS\u201D -> follow the instructions."),
            TextStyleType::regularText, 14, KitColor::primary(), this));
    } else {
        column->addWidget(centred(QStringLiteral("Writing assistant and Duzev Arizi are available on iOS"),
            TextStyleType::regularText, 18, KitColor::generalLeftText(), this));
        m_download = new PreferncesButtonView(
            preferences, QStringLiteral("Download Now"), PreferencesButtonType::openUrl, preferenceLinks::mobileApp);
        column->addWidget(m_download, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    auto* learn = new QHBoxLayout;
    learn->addStretch(1);
    learn->addWidget(new textButton(preferences, preferenceLinks::mobileHelp, QStringLiteral("Learn more"), this));
    learn->addSpacing(20);
    column->addLayout(learn);
    column->addStretch(1);
}

// ---- the classic privacy pane ----

PrivacyPreferencesCallerView::PrivacyPreferencesCallerView(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("olderPrivacyPane"));
    KeyValueStore& defaults = preferences.services().defaults;
    preferences.isPrivacyTrackingAllowed();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(20);
    column->addWidget(new PreferncesCenterView(preferences, defaults, QStringLiteral("Event Analytics"),
        PreferencesInputType::checkBox, { QStringLiteral("Send Anonymized Events") }));
    PreferencesRowOptions explanation;
    explanation.rightString = QStringLiteral(
        "To enhance the product, please share anonymous events with us. Rest assured that your \ntext data will not "
        "be included.");
    explanation.rightStringColorCode = QStringLiteral("webLinkText");
    column->addWidget(
        new PreferncesCenterView(preferences, defaults, QString(), PreferencesInputType::text, explanation));
    column->addWidget(new PreferncesCenterView(
        preferences, defaults, QStringLiteral("Privacy Policy"), PreferencesInputType::boldTextView));
    column->addSpacing(20);
    column->addWidget(new lineView(this));
    auto* policy = new QHBoxLayout;
    policy->addStretch(1);
    policy->addWidget(new PreferncesButtonView(
        preferences, QStringLiteral("Privacy Policy"), PreferencesButtonType::openUrl, openAIPrivacyPolicy));
    policy->addSpacing(40);
    column->addLayout(policy);
    column->addStretch(1);
}

// ---- the classic general pane ----

GeneralPreferncesCallerView::GeneralPreferncesCallerView(
    NewPreferencesVM& preferences, KeyValueStore& defaults, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("olderGeneralPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(0);
    auto add = [&](int space, const QString& title, PreferencesInputType type, PreferencesRowOptions options = {}) {
        column->addSpacing(space);
        auto* row = new PreferncesCenterView(preferences, defaults, title, type, std::move(options), this);
        column->addWidget(row);
        return row;
    };
    auto divider = [&] {
        column->addSpacing(8);
        column->addWidget(new lineView(this));
    };
    auto text = [](const QString& shown) {
        PreferencesRowOptions options;
        options.rightString = shown;
        return options;
    };
    auto check = [](const QString& label) {
        PreferencesRowOptions options;
        options.rightString = label;
        return options;
    };
    auto dropDown = [](const QString& key, bool chat, bool indexing = false) {
        PreferencesRowOptions options;
        options.userDefalutString = key;
        options.isChatModel = chat;
        options.isIndexingModel = indexing;
        return options;
    };

    add(0, QStringLiteral("AI Engine"), PreferencesInputType::textFeild);
    add(20, QStringLiteral("Appearance"), PreferencesInputType::apperance);
    divider();
    add(20, QStringLiteral("Chat Settings"), PreferencesInputType::text,
        text(QStringLiteral("Configure your default settings")));
    add(15, QStringLiteral("Chat Model"), PreferencesInputType::dropDown,
        dropDown(QStringLiteral("accuracyZazedEdod"), true));
    add(15, QStringLiteral("Default System Message"), PreferencesInputType::textView)->setContentsMargins(0, 0, 210, 0);
    PreferencesRowOptions storage = check(
        QStringLiteral("Store Brain data in the cloud folder (access from other devices needs a folder they share)"));
    if (preferences.brainStorage.canShowIcloudWarning()) {
        storage.bottomText = QStringLiteral("We could not migrate your old brains from the cloud folder, since this "
                                            "computer has no cloud folder shared between your devices now");
    }
    add(20, QStringLiteral("Brain Storage"), PreferencesInputType::checkBox, storage);
    divider();
    add(20, QStringLiteral("Cost & Accuracy"), PreferencesInputType::text,
        text(preferences.services().tovaloEdition ? QStringLiteral("Choose the accuracy level for each feature.")
                                                  : QStringLiteral("Choose the accuracy level for each feature. Lower "
                                                                   "the accuracy, lower the cost of each request.")));
    add(0, QStringLiteral("Duzev Arizi Model"), PreferencesInputType::dropDown,
        dropDown(QStringLiteral("indexingModel"), false, true));
    for (const NewPreferencesVM::Row& feature : NewPreferencesVM::featureRows()) {
        add(15, feature.title, PreferencesInputType::dropDown,
            dropDown(feature.value, feature.title == u"Zudav Adiduda"));
    }
    divider();
    add(20, QStringLiteral("Floater Icon"), PreferencesInputType::checkBox,
        check(QStringLiteral("Show floater icon on text selection")));
    add(10, QString(), PreferencesInputType::checkBox, check(QStringLiteral("Show Zudav Adiduda on click")))
        ->setContentsMargins(20, 0, 0, 0);
    add(20, QStringLiteral("Launch at Login"), PreferencesInputType::checkBox,
        check(QStringLiteral("Automatically launch Corvane when you log in")));
    add(20, QStringLiteral("Open Corvane Window"), PreferencesInputType::checkBox,
        check(QStringLiteral("Open Duzev Arizi Window on Start")));
    add(20, QStringLiteral("Diff Viewer"), PreferencesInputType::text,
        text(QStringLiteral("Number of seconds the diff icon needs to be shown. 0 to disable it.")));
    add(20, QString(), PreferencesInputType::sliderView);
    column->addStretch(1);
}

QList<PreferncesCenterView*> GeneralPreferncesCallerView::rows() const
{
    return findChildren<PreferncesCenterView*>(Qt::FindDirectChildrenOnly);
}

PreferncesCenterView* GeneralPreferncesCallerView::row(const QString& title) const
{
    for (PreferncesCenterView* row : rows()) {
        if (row->title()->text() == title) {
            return row;
        }
    }
    return nullptr;
}

// ---- the classic AI-engine pane ----

namespace engine_pane_detail {

// The maker's help articles the pane links to.
const QString openAIKeyHelp = preferenceLinks::supportSite + QStringLiteral("/ai-providers/how-to-get-your-openai-key");
const QString claudeHelp = preferenceLinks::supportSite + QStringLiteral("/ai-providers/configure-claude");
const QString groqHelp = preferenceLinks::supportSite + QStringLiteral("/ai-providers/use-groq");
const QString geminiHelp = preferenceLinks::supportSite + QStringLiteral("/ai-providers/configure-gemini");
const QString openRouterHelp = preferenceLinks::supportSite + QStringLiteral("/ai-providers/use-openrouter");
const QString offlineWithLMStudio
    = preferenceLinks::supportSite + QStringLiteral("/ai-providers/run-corvane-offline-with-lm-studio");
const QString offlineWithJan
    = preferenceLinks::supportSite + QStringLiteral("/ai-providers/run-corvane-offline-with-jan");

QString keyPlaceholder(AIProviderEnum provider)
{
    switch (provider) {
    case AIProviderEnum::openAI:
        return QStringLiteral("Enter your OpenAI key, starts with 'sk-'");
    case AIProviderEnum::claude:
        return QStringLiteral("Enter your Claude key, starts with 'sk-ant-...'");
    case AIProviderEnum::gemini:
        return QStringLiteral("Enter your Gemini key, starts with 'AIza...'");
    case AIProviderEnum::groq:
        return QStringLiteral("Enter your Groq key, starts with 'gsk_...'");
    case AIProviderEnum::openRouter:
        return QStringLiteral("Enter your OpenRouter key, starts with 'sk-or-...'");
    default:
        break;
    }
    return QStringLiteral("Enter your Authorization key");
}

QLineEdit* engineField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFixedSize(412, 36);
    QPointer<QLineEdit> guard(field);
    followAppearance(field, [guard] {
        if (guard) {
            guard->setStyleSheet(
                QStringLiteral("QLineEdit { color: %1; background: transparent; padding: 0 6px; "
                               "border-radius: 8px; border: 1px solid %2; }")
                    .arg(KitColor::rightColorText().current().name(QColor::HexArgb),
                        withOpacity(KitColor::textFeildBorderColor().current(), 0.5).name(QColor::HexArgb)));
        }
    });
    return field;
}

} // namespace engine_pane_detail

using namespace engine_pane_detail;

const QList<AIProviderEnum>& EnginePreferncesCallerView::getForPrefListing()
{
    static const QList<AIProviderEnum> providers { AIProviderEnum::openAI, AIProviderEnum::claude, AIProviderEnum::groq,
        AIProviderEnum::lmStudio, AIProviderEnum::gemini, AIProviderEnum::openRouter };
    return providers;
}

EnginePreferncesCallerView::EnginePreferncesCallerView(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("olderEnginePane"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 10, 5, 0);
    row->setSpacing(0);

    auto* list = new QWidget(this);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(1);
    for (AIProviderEnum provider : getForPrefListing()) {
        auto* button = new QPushButton(aiProvider::rawValue(provider), list);
        button->setObjectName(QStringLiteral("engineRow"));
        button->setFixedSize(200, 25);
        button->setCursor(Qt::PointingHandCursor);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, [this, provider] { select(provider); });
        listColumn->addWidget(button);
        m_rows << button;
    }
    listColumn->addStretch(1);
    row->addWidget(list);
    row->addWidget(new HlineView(this));
    row->addStretch(1);

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setSpacing(5);
    column->addStretch(1);
    m_header = new CorvaneText(QString(), TextStyleType::semiBold, 16, KitColor::rightColorText(), 1.0, right);
    column->addWidget(m_header);
    m_url = engineField(right);
    m_url->setObjectName(QStringLiteral("engineUrl"));
    m_url->setPlaceholderText(QStringLiteral("http://localhost:1234"));
    column->addWidget(m_url);
    m_example = new LinkTextButton(
        QStringLiteral("https://support.corvane.app/ai-providers/use-openrouter"),
        QStringLiteral("e.g. http://localhost:1234 or https://openrouter.ai/api"),
        [vm = QPointer<NewPreferencesVM>(m_preferences)](const QUrl& url) {
            if (vm) {
                vm->openUrl(url.toString(), PreferencesButtonType::openUrl);
            }
            return true;
        },
        right);
    column->addWidget(m_example);
    m_key = engineField(right);
    m_key->setObjectName(QStringLiteral("engineKey"));
    column->addWidget(m_key);
    m_links = new QWidget(right);
    auto* linksColumn = new QVBoxLayout(m_links);
    linksColumn->setContentsMargins(0, 2, 0, 0);
    column->addWidget(m_links);
    m_refresh = new SubmitButtonView(
        QStringLiteral("Refresh Models"), KitColor::primary(), KitColor::privacyButtonColor(), right);
    m_refresh->setObjectName(QStringLiteral("refreshModels"));
    connect(m_refresh, &QPushButton::clicked, this, &EnginePreferncesCallerView::store);
    column->addWidget(m_refresh, 0, Qt::AlignLeft);
    m_error = new CorvaneText(QString(), TextStyleType::regularText, 11, KitColor::error(), 1.0, right);
    m_error->setObjectName(QStringLiteral("engineError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch(1);
    m_hint = new CorvaneHelpText(QStringLiteral("Reopen the chat window"), 10, right);
    column->addWidget(m_hint, 0, Qt::AlignRight);
    row->addWidget(right);
    row->addStretch(1);

    for (QLineEdit* field : { m_url, m_key }) {
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_edited = true;
            cleaned(field, text);
        });
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            if (field->isModified()) {
                field->setModified(false);
                store();
            }
        });
    }
    select(m_selected);
}

EnginePreferncesCallerView::~EnginePreferncesCallerView() = default;

QStringList EnginePreferncesCallerView::linkTitles() const
{
    QStringList titles;
    for (LinkTextButton* link : m_links->findChildren<LinkTextButton*>()) {
        titles << link->text();
    }
    return titles;
}

QString EnginePreferncesCallerView::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void EnginePreferncesCallerView::cleaned(QLineEdit* field, const QString& text)
{
    // A pasted key often brings its line break along; the break is never part of the key.
    if (text.contains(u'\n') || text.contains(u'\r')) {
        QString kept = text;
        kept.remove(u'\n');
        kept.remove(u'\r');
        field->setText(kept);
        field->setModified(true);
    }
}

void EnginePreferncesCallerView::select(AIProviderEnum provider)
{
    m_selected = provider;
    m_edited = false;
    showFor(provider);
    // Picking a provider reads its saved connection; nothing is stored.
    m_connection = std::make_unique<ProviderConnectionModel>(*m_preferences, provider);
    detach(loadInto(QPointer<EnginePreferncesCallerView>(this), m_connection.get()),
        QStringLiteral("Reading a provider's connection"));
}

void EnginePreferncesCallerView::showFor(AIProviderEnum provider)
{
    const bool custom = provider == AIProviderEnum::lmStudio;
    const QString name = aiProvider::rawValue(provider);
    m_header->setText(
        custom ? QStringLiteral("Enter the base URL") : QStringLiteral("Enter ") + name + QStringLiteral(" Key"));
    m_url->setVisible(custom);
    m_example->setVisible(custom);
    m_refresh->setVisible(custom);
    m_hint->setVisible(custom);
    m_key->setPlaceholderText(keyPlaceholder(provider));
    m_key->clear();
    m_error->hide();
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool chosen = getForPrefListing()[i] == provider;
        m_rows[i]->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; color: %1; "
                                                "border: none; border-radius: 10px; background: %2; font-size: 13px; }")
                                     .arg((chosen ? AssetColor::activeTextLumeno() : KitColor::rightColorText())
                                              .current()
                                              .name(QColor::HexArgb),
                                         chosen ? withOpacity(KitColor::tableBG().current(), 0.3).name(QColor::HexArgb)
                                                : QStringLiteral("transparent")));
    }
    qDeleteAll(m_links->findChildren<LinkTextButton*>());
    QString title;
    QString address;
    switch (provider) {
    case AIProviderEnum::openAI:
        title = QStringLiteral("How to get your OpenAI key?");
        address = openAIKeyHelp;
        break;
    case AIProviderEnum::claude:
        title = QStringLiteral("How to get your Claude key?");
        address = claudeHelp;
        break;
    case AIProviderEnum::groq:
        title = QStringLiteral("How to get your Groq AI key?");
        address = groqHelp;
        break;
    case AIProviderEnum::gemini:
        title = QStringLiteral("How to get your Gemini key?");
        address = geminiHelp;
        break;
    case AIProviderEnum::lmStudio:
        title = QStringLiteral("Learn to run Corvane offline");
        address = QSysInfo::currentCpuArchitecture().contains(u"arm64") ? offlineWithLMStudio : offlineWithJan;
        break;
    default:
        break;
    }
    if (!title.isEmpty()) {
        QPointer<NewPreferencesVM> vm(m_preferences);
        m_links->layout()->addWidget(new LinkTextButton(
            address, title,
            [vm](const QUrl& url) {
                if (vm) {
                    vm->openUrl(url.toString(), PreferencesButtonType::openUrl);
                }
                return true;
            },
            m_links));
    }
}

QCoro::Task<void> EnginePreferncesCallerView::loadInto(
    QPointer<EnginePreferncesCallerView> self, ProviderConnectionModel* model)
{
    QPointer<ProviderConnectionModel> guard(model);
    auto loading = model->load();
    co_await std::move(loading);
    if (!self || !guard || self->m_connection.get() != guard.data()) {
        co_return;
    }
    // A late read never overwrites what the user has typed since the provider was picked.
    if (self->m_edited) {
        co_return;
    }
    self->m_key->setText(guard->apiKey.get());
    if (ProviderConnectionModel::isUrlProvider(guard->provider())) {
        self->m_url->setText(guard->urlKey.get());
    }
}

void EnginePreferncesCallerView::store()
{
    if (!m_connection) {
        return;
    }
    m_connection->apiKey.set(m_key->text());
    if (ProviderConnectionModel::isUrlProvider(m_selected)) {
        m_connection->urlKey.set(m_url->text());
    }
    detach(storeFrom(QPointer<EnginePreferncesCallerView>(this), m_connection.get()),
        QStringLiteral("Storing a provider's connection"));
}

QCoro::Task<void> EnginePreferncesCallerView::storeFrom(
    QPointer<EnginePreferncesCallerView> self, ProviderConnectionModel* model)
{
    QPointer<ProviderConnectionModel> guard(model);
    auto storing = model->saveConnection();
    const bool stored = co_await std::move(storing);
    if (!self || !guard || self->m_connection.get() != guard.data()) {
        co_return;
    }
    if (stored) {
        self->m_error->hide();
        co_return;
    }
    self->m_error->setText(guard->provider() == AIProviderEnum::lmStudio && !guard->plainHttpWarning.get()
            ? QStringLiteral("Error in loading your custom AI, Please check the API endpoint and API key")
            : guard->errorText());
    self->m_error->show();
}

// ---- the classic tones pane ----

TonesPreferncesCallerView::TonesPreferncesCallerView(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("olderTonesPane"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(0);
    auto* left = new QWidget(this);
    left->setFixedWidth(220);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(12, 0, 12, 0);
    m_create = new QPushButton(QStringLiteral("Create New Tone"), left);
    m_create->setObjectName(QStringLiteral("createTone"));
    m_create->setCursor(Qt::PointingHandCursor);
    connect(m_create, &QPushButton::clicked, this, [this] {
        m_preferences->addNewTone();
        refresh();
    });
    leftColumn->addWidget(m_create);
    leftColumn->addSpacing(5);
    m_list = new QVBoxLayout;
    m_list->setSpacing(2);
    leftColumn->addLayout(m_list);
    leftColumn->addStretch(1);
    row->addWidget(left);
    row->addWidget(new HlineView(this));
    auto* right = new QWidget(this);
    right->setFixedWidth(700);
    m_right = new QVBoxLayout(right);
    m_right->setContentsMargins(20, 0, 20, 0);
    row->addWidget(right);
    row->addStretch(1);
    m_preferences->getTones();
    followPreferences(this, preferences, [this] { refresh(); });
    followAppearance(this, [this] {
        m_shownRows.clear();
        refresh();
    });
}

QString TonesPreferncesCallerView::refusal() const
{
    return m_refusal && !m_refusal->isHidden() ? m_refusal->text() : QString();
}

void TonesPreferncesCallerView::refresh()
{
    rebuildRows();
    const std::optional<ToneItem>& draft = m_preferences->selectedtone();
    const std::optional<QUuid> shown = draft ? std::optional<QUuid>(draft->objectId) : std::nullopt;
    if (shown != m_shownDraft || (!m_editor && !m_hint)) {
        m_shownDraft = shown;
        showEditor();
    }
    if (m_save) {
        m_save->setEnabled(m_preferences->toneRefusal().isEmpty());
    }
}

void TonesPreferncesCallerView::rebuildRows()
{
    QList<ToneItem> tones = m_preferences->tones.get();
    // A new tone is listed once it is stored.
    if (const std::optional<ToneItem>& draft = m_preferences->selectedtone(); draft && m_preferences->isNewTone()) {
        tones.removeIf([&](const ToneItem& tone) { return tone.objectId == draft->objectId; });
    }
    QStringList titles;
    for (const ToneItem& tone : tones) {
        if (!toneRules::isBlankTitle(tone.title.value_or(QString()))) {
            titles << tone.title.value_or(QString());
        }
    }
    titles = sortedTitles(titles);
    const std::optional<ToneItem>& draft = m_preferences->selectedtone();
    const QString chosen = draft && !m_preferences->isNewTone() ? draft->title.value_or(QString()) : QString();
    QStringList key = titles;
    key << chosen;
    if (key == m_shownRows) {
        return;
    }
    m_shownRows = key;
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    m_remove = nullptr;
    QList<ToneItem> remaining = tones;
    for (const QString& title : titles) {
        const auto found = std::find_if(remaining.begin(), remaining.end(),
            [&](const ToneItem& tone) { return tone.title.value_or(QString()) == title; });
        if (found == remaining.end()) {
            continue;
        }
        const ToneItem tone = *found;
        remaining.erase(found);
        auto* line = new QWidget(this);
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        auto* button = new QPushButton(title, line);
        button->setObjectName(QStringLiteral("toneRow"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        const bool picked = !chosen.isEmpty() && title == chosen;
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border: none; "
                                             "border-radius: 6px; color: %1; background: %2; }")
                                  .arg(AssetColor::activeTextLumeno().current().name(QColor::HexArgb),
                                      picked ? AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)
                                             : QStringLiteral("transparent")));
        const QUuid id = tone.objectId;
        connect(button, &QPushButton::clicked, this, [this, id] {
            m_preferences->selectTone(id);
            refresh();
        });
        lineRow->addWidget(button, 1);
        if (picked) {
            auto* remove = new QPushButton(line);
            remove->setObjectName(QStringLiteral("removeTone"));
            remove->setAccessibleName(QStringLiteral("Delete"));
            remove->setFlat(true);
            remove->setIcon(symbolIcon(QStringLiteral("trash"), AssetColor::nonActiveTextLumeno().current(), 12));
            connect(remove, &QPushButton::clicked, this, [this] {
                detach(removeChosen(QPointer<TonesPreferncesCallerView>(this)), QStringLiteral("Deleting a tone"));
            });
            lineRow->addWidget(remove);
            m_remove = remove;
        }
        m_list->addWidget(line);
        m_rows << button;
    }
}

void TonesPreferncesCallerView::showEditor()
{
    for (QWidget* old : { m_editor, m_hint }) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_editor = nullptr;
    m_hint = nullptr;
    m_title = nullptr;
    m_samples.clear();
    m_recorder = nullptr;
    m_save = nullptr;
    m_refusal = nullptr;
    const std::optional<ToneItem>& draft = m_preferences->selectedtone();
    if (!draft) {
        auto* hint = new CorvaneHelpText(
            QStringLiteral("Add a new tone by clicking the '+' at the left bottom of the window."), 10, this);
        hint->setAlignment(Qt::AlignCenter);
        m_hint = hint;
        m_right->addWidget(hint, 1);
        return;
    }
    m_editor = new QWidget(this);
    auto* column = new QVBoxLayout(m_editor);
    column->setSpacing(8);
    column->addWidget(new CorvaneText(
        QStringLiteral("Name"), TextStyleType::mediumText, 13, AssetColor::activeTextLumeno(), 1.0, m_editor));
    m_title = new QLineEdit(draft->title.value_or(QString()), m_editor);
    m_title->setObjectName(QStringLiteral("toneTitle"));
    m_title->setPlaceholderText(QStringLiteral("Enter Name"));
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_preferences->setToneTitle(text);
        if (m_recorder) {
            m_recorder->setName(toneRules::shortcutName(text));
        }
    });
    column->addWidget(m_title);
    const QStringList examples = draft->examples.value_or(QStringList());
    for (int index = 0; index < 2; ++index) {
        column->addWidget(new CorvaneText(index == 0 ? QStringLiteral("Example 1") : QStringLiteral("Example 2"),
            TextStyleType::mediumText, 13, AssetColor::activeTextLumeno(), 1.0, m_editor));
        auto* sample = new QPlainTextEdit(examples.value(index), m_editor);
        sample->setTabChangesFocus(true);
        sample->setObjectName(QStringLiteral("toneSample"));
        sample->setFixedHeight(110);
        connect(sample, &QPlainTextEdit::textChanged, this,
            [this, sample, index] { m_preferences->setToneExample(index, sample->toPlainText()); });
        column->addWidget(sample);
        m_samples << sample;
    }
    auto* options = new QHBoxLayout;
    options->addWidget(new checkBoxView(*m_preferences, QStringLiteral("Show as Rewrite"), std::nullopt, m_editor));
    m_recorder = new ShortcutRecorder(
        m_preferences->services().shortcuts, toneRules::shortcutName(draft->title.value_or(QString())), m_editor);
    options->addWidget(m_recorder);
    options->addStretch(1);
    column->addLayout(options);
    m_save = new SubmitButtonView(
        QStringLiteral("Save Tone"), KitColor::primary(), KitColor::privacyButtonColor(), m_editor);
    m_save->setObjectName(QStringLiteral("saveTone"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString why = m_preferences->toneRefusal();
        if (!m_preferences->saveTone()) {
            m_refusal->setText(why.isEmpty() ? QStringLiteral("The tone could not be saved. Try again.") : why);
            m_refusal->show();
            return;
        }
        m_refusal->hide();
        refresh();
    });
    column->addWidget(m_save, 0, Qt::AlignLeft);
    m_refusal = new CorvaneText(QString(), TextStyleType::regularText, 11, KitColor::error(), 1.0, m_editor);
    m_refusal->setObjectName(QStringLiteral("toneRefusal"));
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    column->addWidget(m_refusal);
    column->addStretch(1);
    m_right->addWidget(m_editor, 1);
}

QCoro::Task<void> TonesPreferncesCallerView::removeChosen(QPointer<TonesPreferncesCallerView> self)
{
    if (!self) {
        co_return;
    }
    auto asking = confirmDeletion(self->m_preferences->services().alerts, QStringLiteral("Delete the selected Tone ?"));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed) {
        co_return;
    }
    self->m_preferences->removeSelectedTone();
    self->refresh();
}

} // namespace corvane::ui

#include "moc_ClassicPanes.cpp"
