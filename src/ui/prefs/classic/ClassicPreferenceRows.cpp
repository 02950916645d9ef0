#include "ui/prefs/classic/ClassicPreferenceRows.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/classic/ClassicPreferenceControls.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace classic_rows_detail {

const QString superCommandLabel = QStringLiteral("Show Zudav Adiduda on click");
const QString cloudLabel
    = QStringLiteral("Store Brain data in the cloud folder (access from other devices needs a folder they share)");
const QString systemMessageKey = QStringLiteral("systemMessageDefault");

/// The 15 px box: rounded, bordered, with a check mark while checked.
class CheckSquare : public QToolButton
{
public:
    explicit CheckSquare(QWidget* parent)
        : QToolButton(parent)
    {
        setCheckable(true);
        setFixedSize(15, 15);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColor::borderColor().current(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        if (isChecked()) {
            painter.drawPixmap(QRect(3, 3, 9, 9),
                symbolPixmap(
                    QStringLiteral("checkmark"), KitColor::checkMarkColor().current(), 9, devicePixelRatioF()));
        }
    }
};

bool checkedFor(const NewPreferencesVM& preferences, const QString& label)
{
    if (label == superCommandLabel) {
        return true;
    }
    if (label == u"Show floater icon on text selection") {
        return preferences.floaterIconEnabled.get();
    }
    if (label == u"Automatically launch Corvane when you log in") {
        return preferences.launchAtLogin.get();
    }
    if (label == cloudLabel) {
        return preferences.brainStorage.canSaveInIcloud.get();
    }
    if (label == u"Open Duzev Arizi Window on Start") {
        return preferences.canOpenCorvaneLogin.get();
    }
    if (label == u"Auto refresh") {
        return preferences.autoSyncBrain.get();
    }
    if (label == u"Show as Rewrite") {
        return preferences.showAsRewriteTone.get();
    }
    return preferences.privacyTrackingAllowed.get();
}

} // namespace classic_rows_detail

using namespace classic_rows_detail;

std::optional<CheckAction> checkActionFor(const QString& label)
{
    static const QList<std::pair<QString, CheckAction>> table {
        { superCommandLabel, CheckAction::superCommand },
        { QStringLiteral("Show floater icon on text selection"), CheckAction::floaterIcon },
        { QStringLiteral("Auto refresh"), CheckAction::autoRefresh },
        { QStringLiteral("Show as Rewrite"), CheckAction::showAsRewrite },
        { QStringLiteral("Automatically launch Corvane when you log in"), CheckAction::launchAtLogin },
        { QStringLiteral("Send Anonymized Events"), CheckAction::anonymousEvents },
        { cloudLabel, CheckAction::cloudStorage },
        { QStringLiteral("Open Duzev Arizi Window on Start"), CheckAction::openWindowOnStart },
    };
    for (const auto& [text, action] : table) {
        if (text == label) {
            return action;
        }
    }
    return std::nullopt;
}

// ---- check box ----

checkBoxView::checkBoxView(
    NewPreferencesVM& preferences, const QString& text, std::optional<QString> bottomText, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_text(text)
    , m_action(checkActionFor(text))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_box = new CheckSquare(this);
    row->addWidget(m_box, 0, Qt::AlignTop);
    auto* labels = new QVBoxLayout();
    labels->setSpacing(2);
    m_label = new CorvaneText(text, TextStyleType::regularText, 12, KitColor::rightColorText(), 1.0, this);
    m_label->setWordWrap(true);
    // A long label takes the lines it needs in the control's column rather than being cut.
    m_label->setMaximumWidth(412);
    m_label->setMinimumHeight(m_label->heightForWidth(std::min(412, m_label->sizeHint().width())));
    labels->addWidget(m_label);
    if (bottomText) {
        labels->addWidget(new CorvaneText(*bottomText, TextStyleType::regularText, 10, KitColor::error(), 1.0, this));
    }
    row->addLayout(labels, 1);
    if (!m_action) {
        print("A check box has a label no setting answers to; it stays inert");
    }
    m_box->setEnabled(m_action && *m_action != CheckAction::superCommand);
    // The box shows the setting, never its own state: a click asks the preferences to change.
    connect(m_box, &QToolButton::clicked, this, [this] { clicked(); });
    followPreferences(this, preferences, [this] { refresh(); });
    refresh();
}

bool checkBoxView::isChecked() const
{
    return m_box->isChecked();
}

void checkBoxView::refresh()
{
    m_box->setChecked(checkedFor(*m_preferences, m_text));
    m_box->update();
}

void checkBoxView::clicked()
{
    const bool value = !checkedFor(*m_preferences, m_text);
    NewPreferencesVM& preferences = *m_preferences;
    switch (m_action.value_or(CheckAction::superCommand)) {
    case CheckAction::superCommand:
        break;
    case CheckAction::floaterIcon:
        preferences.saveFloaterIcon(value);
        break;
    case CheckAction::autoRefresh:
        preferences.setAutoSyncBrain(value);
        break;
    case CheckAction::showAsRewrite:
        preferences.setToneShowAsRewrite(value);
        break;
    case CheckAction::launchAtLogin:
        preferences.saveLaunchAtLogin(!preferences.launchAtLogin.get());
        preferences.launchAtLogin.set(!preferences.launchAtLogin.get());
        break;
    case CheckAction::anonymousEvents:
        preferences.savePrivacyTrackingAllowed(value);
        break;
    case CheckAction::cloudStorage:
        preferences.brainStorage.tiggerSaveIcloudAction();
        break;
    case CheckAction::openWindowOnStart:
        preferences.canOpenCorvaneLogin.set(!preferences.canOpenCorvaneLogin.get());
        preferences.saveOpenCorvaneLogin(preferences.canOpenCorvaneLogin.get());
        break;
    }
    refresh();
}

// ---- appearance ----

apperanceView::apperanceView(NewPreferencesVM& preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(25);
    m_group->setExclusive(true);
    const QList<std::pair<QString, int>> options { { QStringLiteral("Light"), 1 }, { QStringLiteral("Dark"), 2 },
        { QStringLiteral("System"), 0 } };
    for (const auto& [name, value] : options) {
        auto* option = new QToolButton(this);
        option->setText(name);
        option->setCheckable(true);
        option->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        option->setAutoRaise(true);
        option->setIconSize(QSize(36, 24));
        option->setCursor(Qt::PointingHandCursor);
        m_group->addButton(option, value);
        row->addWidget(option);
        m_options << option;
        connect(option, &QToolButton::clicked, this, [this, value] { m_preferences->saveColorCode(value); });
    }
    row->addStretch(1);
    followPreferences(this, preferences, [this] { refresh(); });
    refresh();
}

void apperanceView::refresh()
{
    const int code = m_preferences->colorCode.get();
    const QStringList symbols { QStringLiteral("sun.max"), QStringLiteral("moon"),
        QStringLiteral("circle.lefthalf.filled") };
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        QToolButton* option = m_options[i];
        const bool chosen = m_group->id(option) == code || (i == 2 && code != 1 && code != 2);
        option->setChecked(chosen);
        const QColor text = (chosen ? KitColor::selectedTabBarColor() : KitColor::unSelectedtabBarColor()).current();
        option->setIcon(symbolIcon(symbols[i], text, 24));
        option->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; padding: 5px; border: none; border-radius: 12px; "
                           "background: %2; }")
                .arg(text.name(QColor::HexArgb),
                    chosen ? KitColor::gray4().current().name(QColor::HexArgb) : QStringLiteral("transparent")));
    }
}

// ---- system message ----

SystemMessageEditor::SystemMessageEditor(KeyValueStore& defaults, QString initial, QWidget* parent)
    : QWidget(parent)
    , m_defaults(&defaults)
    , m_editor(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setPlainText(initial);
    m_editor->setMinimumSize(412, 80);
    m_editor->setTabChangesFocus(true);
    m_editor->setMaximumHeight(120);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // Showing the stored text is not an edit: only the user's changes are written.
        if (!m_loading) {
            m_defaults->setValue(systemMessageKey, m_editor->toPlainText());
        }
    });
}

void SystemMessageEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const ReadResult<QString> stored = m_defaults->read<QString>(systemMessageKey);
    if (stored.found() && stored.valueOr(QString()) != m_editor->toPlainText()) {
        m_loading = true;
        m_editor->setPlainText(stored.valueOr(QString()));
        m_loading = false;
    }
}

// ---- the row ----

PreferncesCenterView::PreferncesCenterView(NewPreferencesVM& preferences, KeyValueStore& defaults,
    const QString& leftString, PreferencesInputType type, PreferencesRowOptions options, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(200, 0, 0, 0);
    row->setSpacing(0);
    m_title = new CorvaneText(leftString, TextStyleType::mediumText, 12, KitColor::generalLeftText(), 1.0, this);
    m_title->setFixedWidth(120);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addSpacing(15);
    switch (type) {
    case PreferencesInputType::checkBox:
        m_control = new checkBoxView(preferences, options.rightString.value_or(QString()),
            options.rightString == cloudLabel ? options.bottomText : std::nullopt, this);
        break;
    case PreferencesInputType::dropDown:
        m_control = new dropDownView(preferences, options.userDefalutString.value_or(QString()), options.isChatModel,
            options.isIndexingModel, QStringLiteral("GPT-3.5 Turbo Instruct"), this);
        break;
    case PreferencesInputType::textFeild: {
        // The key box, and under it the way to every other provider's key.
        auto* engine = new QWidget(this);
        auto* column = new QVBoxLayout(engine);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(new textBoxView(preferences, false, engine));
        column->addWidget(new AiEngineOptionView(preferences, engine), 0, Qt::AlignLeft);
        m_control = engine;
        break;
    }
    case PreferencesInputType::text: {
        const AdaptiveColor color = options.rightStringColorCode
            ? namedColor(*options.rightStringColorCode).value_or(KitColor::rightColorText())
            : KitColor::rightColorText();
        auto* text = new CorvaneText(
            options.rightString.value_or(QString()), TextStyleType::regularText, 12, color, 1.0, this);
        text->setWordWrap(true);
        text->setFixedWidth(412);
        text->setMinimumHeight(text->heightForWidth(412));
        m_control = text;
        break;
    }
    case PreferencesInputType::apperance:
        m_control = new apperanceView(preferences, this);
        break;
    case PreferencesInputType::sliderView:
        m_control = new SliderView(defaults, this);
        break;
    case PreferencesInputType::boldTextView: {
        auto* notice = new QLabel(this);
        notice->setTextFormat(Qt::RichText);
        notice->setWordWrap(true);
        notice->setText(
            QStringLiteral("We<b> don't store </b>or analyse the content you type on our servers. What you ask goes "
                           "to the AI provider you chose, whose privacy policy says how it is handled (OpenAI's "
                           "is below)."));
        notice->setStyleSheet(
            QStringLiteral("color: %1;").arg(KitColor::rightColorText().current().name(QColor::HexArgb)));
        // As wide as the other controls of the column: at the narrow width a left-aligned label
        // would pick for itself, the row keeps too few lines of the notice.
        notice->setFixedWidth(412);
        // Aligned in its row, the label would get the height of one guessed width, not of its
        // lines at 412: the sentence would stop half way.
        notice->setMinimumHeight(notice->heightForWidth(412));
        m_control = notice;
        break;
    }
    case PreferencesInputType::textView:
        m_control = new SystemMessageEditor(defaults, options.defaultSystemMessage, this);
        break;
    }
    row->addWidget(m_control, 1, Qt::AlignVCenter | Qt::AlignLeft);
}

} // namespace corvane::ui

#include "moc_ClassicPreferenceRows.cpp"
