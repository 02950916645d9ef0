/*
 * Shows the privacy settings and passes the user's choices to a borrowed NewPreferencesVM. The
 * pane loads the stored values first, then builds its widgets, then subscribes; after that
 * showState() redraws everything whenever a flag, the level, the stored storage place or the
 * appearance changes. The storage switch is different from the others: a click only requests a
 * move, showMigrationView opens the migration sheet through followSheet(), and the switch keeps
 * showing the stored place. The save and link handlers hold the view model in a QPointer and do
 * nothing once it is gone.
 */
#include "ui/prefs/PrivacyPane.h"

#include "foundation/BoolReadRules.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/SupportRows.h"
#include "redaction/RedactionSettings.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace privacy_pane_detail {

// Tells where brain data is now; true reads as the cloud folder. The pane reads this key and
// watches it for changes but does not write it itself.
const QString storageKey = QStringLiteral("brainStorage");

// Shared by the sheet's question and its progress text, so both name the target alike.
QString targetName(bool toCloud)
{
    return toCloud ? QStringLiteral("the cloud folder") : QStringLiteral("Local Storage");
}

// The label is 4 pixels larger than its symbol, so a 20 pixel symbol sits centred in a 24 by 24
// label. `parent` must not be null: its pixel ratio is read so the pixmap is sharp on dense
// screens.
QLabel* symbolLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size + 4, size + 4);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The style sheet removes border and padding so that the button reads as plain text. name()
// supplies the colour as #rrggbb, a form style sheets accept. The caller connects the click.
QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* link = new QPushButton(text, parent);
    link->setObjectName(QStringLiteral("privacyLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; font-size: 12px; }")
                            .arg(CorvaneLight::Text::link().name()));
    return link;
}

} // namespace privacy_pane_detail

using namespace privacy_pane_detail;

// ---- a card ----

SensitivityCard::SensitivityCard(DataSensitivityLevel level, QWidget* parent)
    : QAbstractButton(parent)
    , m_level(level)
{
    setObjectName(QStringLiteral("sensitivityCard"));
    setText(displayTitle(level));
    setAccessibleName(displayTitle(level));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// highlyConfidential leaves the switch for the last return, so a value outside the enum would get
// the strictest look too. tagline(), statusText() and statusIcon() are built the same way.
QColor SensitivityCard::accent(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QColor::fromRgbF(0.2f, 0.72f, 0.45f);
    case DataSensitivityLevel::professional:
        return QColor::fromRgbF(0.9f, 0.64f, 0.16f);
    case DataSensitivityLevel::highlyConfidential:
        break;
    }
    return QColor::fromRgbF(0.85f, 0.28f, 0.28f);
}

QString SensitivityCard::tagline(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QStringLiteral("Notes, articles, public content");
    case DataSensitivityLevel::professional:
        return QStringLiteral("Client docs, business data");
    case DataSensitivityLevel::highlyConfidential:
        break;
    }
    return QStringLiteral("Legal, financial, medical");
}

// An empty result means no badge. sizeHint() and paintEvent() both test for it, so the height and
// the drawing agree.
QString SensitivityCard::badge(DataSensitivityLevel level)
{
    return level == DataSensitivityLevel::professional ? QStringLiteral("Recommended") : QString();
}

QString SensitivityCard::statusText(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QStringLiteral("Smart Redaction is off. Corvane uses cloud AI normally for the fastest responses.");
    case DataSensitivityLevel::professional:
        return QStringLiteral(
            "Smart Redaction is on. Personal and business data is anonymized before it reaches cloud AI.");
    case DataSensitivityLevel::highlyConfidential:
        break;
    }
    return QStringLiteral(
        "Maximum protection: Smart Redaction on + zero-retention model for classification and summaries.");
}

QString SensitivityCard::statusIcon(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QStringLiteral("bolt.fill");
    case DataSensitivityLevel::professional:
        return QStringLiteral("checkmark.shield.fill");
    case DataSensitivityLevel::highlyConfidential:
        break;
    }
    return QStringLiteral("lock.shield.fill");
}

// The heights follow the fixed positions in paintEvent(): the tagline ends at 71 + 30 = 101,
// inside 104, and the badge ends at 100 + 18 = 118, inside 126. Moving something there means
// changing these numbers too.
QSize SensitivityCard::sizeHint() const
{
    return { 150, badge(m_level).isEmpty() ? 104 : 126 };
}

void SensitivityCard::setSelected(bool selected)
{
    // showState() calls this on every card at each refresh, so only a card whose state really
    // changes is repainted.
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void SensitivityCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = accent(m_level);
    const QColor text = AssetColor::nonActiveTextLumeno().current();
    // The pen is centred on the path, so the 1.5 wide outline reaches 0.75 beyond it. The inset of
    // 1 keeps that within the widget.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(area, 12, 12);
    if (m_selected) {
        painter.fillPath(shape, withOpacity(tint, 0.06));
        painter.setPen(QPen(tint, 1.5));
    } else {
        painter.setPen(QPen(AssetColor::selectedBGLumeno().current(), 1));
    }
    // No brush has been set, so this adds only the outline and leaves the fill made above as it
    // is.
    painter.drawPath(shape);

    const QRectF tile(13, 13, 30, 30);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 8, 8);
    painter.fillPath(tileShape, m_selected ? withOpacity(tint, 0.18) : withOpacity(text, 0.06));
    const QColor iconColor = m_selected ? tint : withOpacity(text, 0.55);
    // Chosen apart from statusIcon(): only the highlyConfidential card has the same symbol here
    // and in the status box.
    const QString icon = m_level == DataSensitivityLevel::general ? QStringLiteral("globe")
        : m_level == DataSensitivityLevel::professional           ? QStringLiteral("briefcase.fill")
                                                                  : QStringLiteral("lock.shield.fill");
    const qreal ratio = devicePixelRatioF();
    // The tile's centre is at 13 + 15 = 28, so the 16 pixel symbol starts at 20. The check mark
    // uses the same 20 as its top and lines up with it.
    painter.drawPixmap(QPointF(tile.center().x() - 8, tile.center().y() - 8), symbolPixmap(icon, iconColor, 16, ratio));
    if (m_selected) {
        // Keeps the margin of 13 on the right: on a 150 wide card the mark starts at 150 - 13 - 16
        // = 121 and ends at 137.
        painter.drawPixmap(
            QPointF(width() - 13 - 16, 20), symbolPixmap(QStringLiteral("checkmark.circle.fill"), tint, 16, ratio));
    }
    painter.setPen(text);
    painter.setFont(corvaneFont(TextStyleType::semiBold, 13));
    painter.drawText(QRectF(13, 51, width() - 26, 18), Qt::AlignLeft | Qt::AlignVCenter, displayTitle(m_level));
    painter.setPen(withOpacity(text, 0.55));
    painter.setFont(corvaneFont(TextStyleType::regularText, 11));
    painter.drawText(
        QRectF(13, 71, width() - 26, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tagline(m_level));
    if (const QString label = badge(m_level); !label.isEmpty()) {
        QFont font = corvaneFont(TextStyleType::semiBold, 10);
        painter.setFont(font);
        // Measured with the font the label is drawn in. The capsule adds 8 on either side, so a
        // text 70 wide gets one of 86, and the radius of 9 is half its height, which makes the
        // ends round.
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(label);
        const QRectF capsule(13, 100, textWidth + 16, 18);
        QPainterPath pill;
        pill.addRoundedRect(capsule, 9, 9);
        painter.fillPath(pill, withOpacity(tint, 0.14));
        painter.setPen(tint);
        painter.drawText(capsule, Qt::AlignCenter, label);
    }
}

// ---- the migration sheet ----

MigrationProcessView::MigrationProcessView(NewPreferencesVM& preferences, QWidget* parent)
    : QDialog(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("migrationSheet"));
    // Blocks the window the sheet belongs to, and not the program's other windows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Move brain data"));
    m_states = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(m_states);

    auto* asking = new QWidget(m_states);
    auto* column = new QVBoxLayout(asking);
    // While the sheet asks, this flag holds the wanted place, not the present one. It is copied
    // here and given to moveFolders() on Proceed, so a later change of the flag cannot reverse the
    // move the user agreed to.
    const bool toCloud = preferences.brainStorage.canSaveInIcloud.get();
    auto* icons = new QHBoxLayout;
    icons->setSpacing(15);
    icons->setContentsMargins(18, 18, 18, 18);
    icons->addStretch(1);
    const QColor tint = KitColor::iconFlush().current();
    const QString source = toCloud ? QStringLiteral("folder") : QStringLiteral("externaldrive.badge.timemachine");
    const QString target = toCloud ? QStringLiteral("externaldrive.badge.timemachine") : QStringLiteral("folder");
    // Drawn from left to right as source, shuffle, target. For a move to the cloud that is the
    // folder, the arrows and then the drive; for a move back the outer two change places.
    for (auto [symbol, size] :
        { std::pair { source, 20 }, std::pair { QStringLiteral("shuffle"), 15 }, std::pair { target, 20 } }) {
        icons->addWidget(symbolLabel(symbol, tint, size, asking));
    }
    icons->addStretch(1);
    column->addLayout(icons);
    m_text = new QLabel(message(), asking);
    m_text->setObjectName(QStringLiteral("migrationMessage"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setContentsMargins(50, 20, 50, 20);
    column->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = outlinedPaneButton(QStringLiteral("Cancel"), asking);
    m_cancel->setObjectName(QStringLiteral("migrationCancel"));
    m_cancel->setFixedWidth(150);
    m_proceed = new QPushButton(QStringLiteral("Proceed"), asking);
    m_proceed->setObjectName(QStringLiteral("migrationProceed"));
    m_proceed->setFixedWidth(150);
    m_proceed->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_proceed);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The first page added gets index 0 and is the one shown at the start. The progress label is
    // added second, and Proceed relies on it having index 1.
    m_states->addWidget(asking);

    m_progress = new QLabel(QStringLiteral("We are migrating all your brains to ") + targetName(toCloud), m_states);
    m_progress->setObjectName(QStringLiteral("migrationProgress"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setMinimumHeight(120);
    m_states->addWidget(m_progress);

    QPointer<NewPreferencesVM> vm(&preferences);
    connect(m_cancel, &QPushButton::clicked, this, [vm] {
        // Only the flag is cleared here. followSheet() reacts to it, closes the sheet and puts the
        // wanted place back to the stored one.
        if (vm) {
            vm->brainStorage.showMigrationView.set(false);
        }
    });
    connect(m_proceed, &QPushButton::clicked, this, [this, vm, toCloud] {
        // Set before the move starts, so a rejection from then on is no longer taken for Cancel.
        // The page shown next has no buttons, so Proceed cannot be clicked twice.
        m_running = true;
        m_states->setCurrentIndex(1);
        if (vm) {
            // "brainStorage" changes only once every entry has moved; the state closes the sheet.
            detach(vm->brainStorage.moveFolders(toCloud), QStringLiteral("Moving brain data"));
        }
    });
    // Escape or the window's close button count as Cancel while asking; a running move is not left.
    connect(this, &QDialog::rejected, this, [this, vm] {
        // Closing the dialog does not clear showMigrationView by itself. Setting it to false lets
        // followSheet() reset the wanted place, just as the Cancel button does.
        if (vm && !m_running) {
            vm->brainStorage.showMigrationView.set(false);
        }
    });
}

// Reads the flag at the time of the call. The constructor calls it right after taking toCloud from
// the same flag, so question and move name the same target.
QString MigrationProcessView::message() const
{
    return QStringLiteral("We need to migrate all your brains to ")
        + targetName(m_preferences->brainStorage.canSaveInIcloud.get());
}

// ---- the pane ----

PreferenceLumenoPrivacyView::PreferenceLumenoPrivacyView(
    const QString& heading, NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("privacyPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->setSpacing(20);
    column->addWidget(paneHeading(heading, this));

    // These loads come before the subscriptions further down, so a value they publish cannot call
    // showState() while m_shield, m_status and the switches do not exist yet.
    preferences.isPrivacyTrackingAllowed();
    preferences.loadSmartSearchRanking();
    preferences.loadSmartRedaction();
    preferences.loadDataSensitivityLevel();
    // Starts with the wanted place equal to the stored one, so a wish left over from an earlier
    // sheet is dropped.
    preferences.brainStorage.canSaveInIcloud.set(storedInCloud());

    m_storage = new ToggleSwitch(this);
    m_storage->setAccessibleName(QStringLiteral("Store Brain in the cloud folder"));
    connect(m_storage, &QAbstractButton::clicked, this, &PreferenceLumenoPrivacyView::storageClicked);
    column->addWidget(settingRow(QStringLiteral("Store Brain in the cloud folder"),
        QStringLiteral("Keep Brain files, prompts, workflows, and chats in the cloud folder of this computer. Turning "
                       "this off keeps everything in Corvane's folder on this device only."),
        m_storage, this));

    // The data-control section.
    auto* control = new QWidget(this);
    control->setObjectName(QStringLiteral("dataControl"));
    auto* controlColumn = new QVBoxLayout(control);
    controlColumn->setContentsMargins(0, 0, 0, 0);
    controlColumn->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    // Stays empty here, as do the status icon and text below: their content depends on the level,
    // and showState() fills them in.
    m_shield = new QLabel(control);
    m_shield->setFixedSize(20, 20);
    header->addWidget(m_shield, 0, Qt::AlignTop);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(4);
    headerTexts->addWidget(new CorvaneText(
        QStringLiteral("Data Control"), TextStyleType::semiBold, 14, AssetColor::nonActiveTextLumeno(), 1.0, control));
    auto* explain = new CorvaneText(
        QStringLiteral("Pick how sensitive your work is. Corvane adapts redaction and model routing to match."),
        TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.55, control);
    explain->setWordWrap(true);
    headerTexts->addWidget(explain);
    header->addLayout(headerTexts, 1);
    controlColumn->addLayout(header);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    for (DataSensitivityLevel level : { DataSensitivityLevel::general, DataSensitivityLevel::professional,
             DataSensitivityLevel::highlyConfidential }) {
        auto* card = new SensitivityCard(level, control);
        // Gives every card the height of the one with a badge; otherwise two would be 104 high
        // beside one of 126.
        card->setMinimumHeight(126);
        QPointer<NewPreferencesVM> vm(&preferences);
        // The click saves the level and does not mark the card. The selection follows from the
        // published level, so it is right for levels set elsewhere as well.
        connect(card, &QAbstractButton::clicked, this, [vm, level] {
            if (vm) {
                vm->saveDataSensitivityLevel(level);
            }
        });
        cards->addWidget(card, 1, Qt::AlignTop);
        m_cards.append(card);
    }
    controlColumn->addLayout(cards);
    m_statusBox = new QWidget(control);
    m_statusBox->setObjectName(QStringLiteral("sensitivityStatus"));
    // Makes Qt paint this widget's background from the style sheet that showState() sets.
    m_statusBox->setAttribute(Qt::WA_StyledBackground);
    auto* status = new QHBoxLayout(m_statusBox);
    status->setContentsMargins(12, 12, 12, 12);
    status->setSpacing(10);
    m_statusIcon = new QLabel(m_statusBox);
    m_statusIcon->setFixedSize(18, 18);
    status->addWidget(m_statusIcon, 0, Qt::AlignTop);
    m_status = new CorvaneText(
        QString(), TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.7, m_statusBox);
    m_status->setObjectName(QStringLiteral("sensitivityStatusText"));
    m_status->setWordWrap(true);
    status->addWidget(m_status, 1);
    auto* learnMore = linkButton(QStringLiteral("Learn more"), m_statusBox);
    learnMore->setIcon(symbolIcon(QStringLiteral("arrow.up.right"), CorvaneLight::Text::link(), 10));
    // A button puts its icon before the text; the reversed direction places the arrow after "Learn
    // more".
    learnMore->setLayoutDirection(Qt::RightToLeft);
    status->addWidget(learnMore, 0, Qt::AlignTop);
    controlColumn->addWidget(m_statusBox);
    column->addWidget(control);

    m_redaction = new ToggleSwitch(this);
    m_redaction->setAccessibleName(QStringLiteral("Smart Redaction"));
    column->addWidget(settingRow(QStringLiteral("Smart Redaction"),
        QStringLiteral("Automatically anonymize personal names, emails, phone numbers, and other PII before sending to "
                       "cloud AI providers. Data is restored locally in the response."),
        m_redaction, this));
    m_events = new ToggleSwitch(this);
    m_events->setAccessibleName(QStringLiteral("Send Anonymized Events"));
    column->addWidget(settingRow(QStringLiteral("Send Anonymized Events"),
        QStringLiteral(
            "To enhance the product, please share anonymous events with us. Rest assured that your text data "
            "will not be included."),
        m_events, this));
    m_ranking = new ToggleSwitch(this);
    m_ranking->setAccessibleName(QStringLiteral("Smart Search Ranking"));
    column->addWidget(settingRow(QStringLiteral("Smart Search Ranking"),
        QStringLiteral("Let Corvane improve search result accuracy. Disable for privacy when using your own API keys."),
        m_ranking, this));

    auto* statement = new CorvaneText(
        QStringLiteral(
            "We prioritize your privacy and security. Any content you type or interact with through our "
            "platform is not stored or analyzed on our servers. Refer to our Privacy Policy for more details."),
        TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5, this);
    statement->setWordWrap(true);
    column->addWidget(statement);
    auto* trust
        = new CorvaneText(QStringLiteral("Your trust is important to us, and we are committed to maintaining the "
                                         "confidentiality and integrity of your data."),
            TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5, this);
    trust->setWordWrap(true);
    column->addWidget(trust);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    auto* terms = linkButton(QStringLiteral("Terms of Use"), this);
    auto* policy = linkButton(QStringLiteral("Privacy Policy"), this);
    links->addWidget(terms);
    links->addWidget(policy);
    links->addStretch(1);
    column->addLayout(links);
    column->addStretch(1);

    QPointer<NewPreferencesVM> vm(&preferences);
    // Holds its own copy of the QPointer and is itself copied into the three connections below, so
    // nothing refers back to this constructor's locals.
    auto open = [vm](const QString& address) {
        if (vm) {
            vm->openUrl(address, PreferencesButtonType::openUrl);
        }
    };
    connect(learnMore, &QPushButton::clicked, this, [open] { open(preferenceLinks::dataProtection); });
    connect(terms, &QPushButton::clicked, this, [open] { open(preferenceLinks::termsOfUse); });
    connect(policy, &QPushButton::clicked, this, [open] { open(preferenceLinks::privacy); });
    // Only the user's clicks save: a level chosen elsewhere moves the redaction switch without a
    // "Settings.SmartRedaction.Toggled" the user did not cause.
    connect(m_redaction, &QAbstractButton::clicked, this, [vm](bool on) {
        if (vm) {
            vm->saveSmartRedaction(on);
        }
    });
    connect(m_events, &QAbstractButton::clicked, this, [vm](bool on) {
        if (vm) {
            vm->savePrivacyTrackingAllowed(on);
        }
    });
    connect(m_ranking, &QAbstractButton::clicked, this, [vm](bool on) {
        if (vm) {
            vm->saveSmartSearchRanking(on);
        }
    });

    // One full refresh serves every flag. showState() reads all values afresh, so it does not
    // matter which flag changed or in what order the reports arrive.
    for (Published<bool>* flag : { &preferences.smartRedactionEnabled, &preferences.privacyTrackingAllowed,
             &preferences.smartSearchRankingEnabled, &preferences.brainStorage.canSaveInIcloud }) {
        flag->subscribe(this, [this](bool) { showState(); });
    }
    preferences.dataSensitivityLevel.subscribe(this, [this](DataSensitivityLevel) { showState(); });
    preferences.brainStorage.showMigrationView.subscribe(this, [this](bool shown) { followSheet(shown); });
    // A level or a redaction switch set anywhere in the program (onboarding, the assistant, another
    // window) reaches the stored settings; the pane reads them again.
    connect(&preferences.services().defaults, &KeyValueStore::changed, this, [this, vm](const QString& key) {
        if (!vm) {
            return;
        }
        // The level key and the explicit choice key must match exactly, while enabledKey is
        // compared as a prefix, so longer keys that begin with it start a reload too.
        if (key == DataSensitivityStore::levelKey || key.startsWith(RedactionSettings::enabledKey)
            || key == RedactionSettings::explicitChoiceKey) {
            // A level is applied in several writes: read it back once they are all done.
            if (!m_reloadPending) {
                m_reloadPending = true;
                // A zero timer fires when control is back in the event loop, after the current run
                // of writes. Three writes in a row therefore cause one reload: the first queues it
                // and the others find m_reloadPending set. The view model is tested again because
                // it may go in the meantime.
                QTimer::singleShot(0, this, [this, vm] {
                    // Cleared before loading, so a write made during or after the load can queue
                    // another one.
                    m_reloadPending = false;
                    if (vm) {
                        vm->loadDataSensitivityLevel();
                        vm->loadSmartRedaction();
                    }
                });
            }
        } else if (key == storageKey) {
            // There is nothing to load for this key: storedInCloud() reads the setting directly
            // each time.
            showState();
        }
    });
    // showState() puts colours into pixmaps and a style sheet, and these do not change with the
    // theme unless they are made again.
    followAppearance(this, [this] { showState(); });
}

// Reads the stored setting and not canSaveInIcloud, which may hold a wish that has not been
// carried out.
bool PreferenceLumenoPrivacyView::storedInCloud() const
{
    return plainBoolValue(m_preferences->services().defaults, storageKey);
}

void PreferenceLumenoPrivacyView::storageClicked(bool on)
{
    // `on` is the state after the click. With local storage, a click to on gives true against
    // false and goes ahead; if both agree, the data is already where the user wants it.
    if (on == storedInCloud()) {
        return;
    }
    m_preferences->brainStorage.tiggerSaveIcloudAction();
    // The switch shows where brain data is: it moves only once the storage has really changed.
    showState();
}

// Copies state to the widgets and sets no published value itself, so subscribers can call it at
// any time and repeated calls give the same picture.
void PreferenceLumenoPrivacyView::showState()
{
    showSwitch(m_storage, storedInCloud());
    showSwitch(m_redaction, m_preferences->smartRedactionEnabled.get());
    showSwitch(m_events, m_preferences->privacyTrackingAllowed.get());
    showSwitch(m_ranking, m_preferences->smartSearchRankingEnabled.get());
    const DataSensitivityLevel level = m_preferences->dataSensitivityLevel.get();
    // Marks the card of the current level and unmarks the others in the same pass, so two are
    // never selected together.
    for (SensitivityCard* card : m_cards) {
        card->setSelected(card->level() == level);
    }
    const QColor tint = SensitivityCard::accent(level);
    m_shield->setPixmap(symbolPixmap(QStringLiteral("shield.lefthalf.filled"), tint, 18, devicePixelRatioF()));
    m_statusIcon->setPixmap(symbolPixmap(SensitivityCard::statusIcon(level), tint, 14, devicePixelRatioF()));
    m_status->setText(SensitivityCard::statusText(level));
    // The id selector keeps the background off the label and link inside the box. HexArgb is
    // needed because plain name() drops the alpha: 0.08 becomes a leading byte of about 20 out of
    // 255, without which the box would be solid.
    m_statusBox->setStyleSheet(QStringLiteral("QWidget#sensitivityStatus { background: %1; border-radius: 10px; }")
                                   .arg(withOpacity(tint, 0.08).name(QColor::HexArgb)));
}

void PreferenceLumenoPrivacyView::followSheet(bool shown)
{
    // A repeated true while a sheet is up passes both tests and changes nothing, so there is one
    // sheet at a time.
    if (shown && !m_sheet) {
        m_sheet = new MigrationProcessView(*m_preferences, this);
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once and the answer arrives through the flag, so no nested event loop
        // runs inside this subscription.
        m_sheet->open();
        return;
    }
    if (!shown) {
        if (m_sheet) {
            // Closed by its owner: the cancel reaction must not run again.
            m_sheet->blockSignals(true);
            // Closing a visible dialog goes through reject(), which would emit `rejected`. The
            // signals can stay blocked, because the sheet deletes itself on close.
            m_sheet->close();
        }
        // After Cancel this takes back the wish: a refused move to the cloud returns from true to
        // false. After a finished move the stored value is already the new one, so the flag keeps
        // it.
        m_preferences->brainStorage.canSaveInIcloud.set(storedInCloud());
        // Called directly, so the switch is put right even if the line above changed nothing and
        // no subscriber was told.
        showState();
    }
}

} // namespace corvane::ui

#include "moc_PrivacyPane.cpp"
