#include "ui/prefs/legacy/FirstGenerationPanes.h"

#include "foundation/KeyValueStore.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/SupportRows.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/prefs/legacy/LegacyPreferenceControls.h"
#include "ui/prefs/legacy/LegacyPreferenceRows.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::ui {

namespace first_generation_detail {

const QString openAIPrivacyPolicy = QStringLiteral("https://openai.com/policies/privacy-policy");
const QString makerProfile = QStringLiteral("https://twitter.com/corvaneapp");

CorvaneText* centred(const QString& text, TextStyleType style, int size, AdaptiveColor color, QWidget* parent)
{
    auto* label = new CorvaneText(text, style, size, color, 1.0, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace first_generation_detail

using namespace first_generation_detail;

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

// ---- the older mobile pane ----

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

// ---- the older privacy pane ----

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

// ---- the older general pane ----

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
    add(20, QStringLiteral("Apperance"), PreferencesInputType::apperance);
    divider();
    add(20, QStringLiteral("Chat Settings"), PreferencesInputType::text,
        text(QStringLiteral("Configure your default settings")));
    add(15, QStringLiteral("Chat Model"), PreferencesInputType::dropDown,
        dropDown(QStringLiteral("accuracyZazedEdod"), true));
    add(15, QStringLiteral("Default System Message"), PreferencesInputType::textView)->setContentsMargins(0, 0, 210, 0);
    PreferencesRowOptions storage
        = check(QStringLiteral("Store Brain data in iCloud (Multi device access requires iCloud Storage)"));
    if (preferences.canShowIcloudWarning()) {
        storage.bottomText = QStringLiteral("We could not migrate your old brains from iCloud, since Corvane does not "
                                            "have access to iCloud Drive now");
    }
    add(20, QStringLiteral("Brain Storage"), PreferencesInputType::checkBox, storage);
    divider();
    add(20, QStringLiteral("Cost & Accuracy"), PreferencesInputType::text,
        text(preferences.services().tovaloEdition
                ? QStringLiteral("Choose the accuracy level for each feature.")
                : QStringLiteral(
                    "Choose the accuracy level for each feature. Lower the accuracy, lower your OpenAl cost.")));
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
        check(QStringLiteral("Automatically launch Corvane when your Mac restarts")));
    add(20, QStringLiteral("Open Corvane Window"), PreferencesInputType::checkBox,
        check(QStringLiteral("Open Duzev Arizi Window on Start")));
    add(20, QStringLiteral("Dock Icon"), PreferencesInputType::checkBox,
        check(QStringLiteral("Show Corvane icon in the Dock")));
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

} // namespace corvane::ui

#include "moc_FirstGenerationPanes.cpp"
