#include "ui/prefs/classic/ClassicPreferenceControls.h"

#include "foundation/KeyValueStore.h"
#include "prefs/AiEngineVM.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace corvane::ui {

namespace classic_controls_detail {

const QString diffTimeoutKey = QStringLiteral("diffTimeout");

} // namespace classic_controls_detail

void followPreferences(QWidget* view, NewPreferencesVM& preferences, std::function<void()> refresh)
{
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&preferences, &ObservableObject::objectWillChange, view, [view, pending, refresh] {
        if (*pending) {
            return;
        }
        *pending = true;
        // The announcement comes before the value is written: read it on the next turn.
        QTimer::singleShot(0, view, [pending, refresh] {
            *pending = false;
            refresh();
        });
    });
}

// ---- the list ----

popUpView::popUpView(const ModelsByProvider& models, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("modelPopUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 20);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(20, 5, 0, 5);
    rows->setSpacing(0);
    for (const auto& [provider, names] : models) {
        auto* header = new QLabel(provider, column);
        header->setTextFormat(Qt::PlainText);
        header->setForegroundRole(QPalette::PlaceholderText);
        rows->addWidget(header);
        m_sections << provider;
        for (const QString& model : names) {
            const QString label = model + QStringLiteral(" (") + provider + u')';
            auto* row = new QPushButton(label, column);
            row->setFlat(true);
            row->setFixedSize(390, 25);
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; border: none; "
                                              "border-radius: 8px; color: %1; }"
                                              "QPushButton:hover { background: %2; }")
                                   .arg(KitColor::rightColorText().current().name(QColor::HexArgb),
                                       KitColor::textFeildBorderColor().current().name(QColor::HexArgb)));
            connect(row, &QPushButton::clicked, this, [this, provider, model] { choose(provider, model); });
            rows->addWidget(row);
            m_rows << label;
        }
    }
    rows->addStretch(1);
    scroll->setWidget(column);
    outer->addWidget(scroll);
    setFixedWidth(412);
    setMaximumHeight(360);
}

QStringList popUpView::rowLabels() const
{
    return m_rows;
}

QStringList popUpView::sectionTitles() const
{
    return m_sections;
}

void popUpView::choose(const QString& provider, const QString& model)
{
    Q_EMIT chosen(provider, model);
    close();
}

// ---- the drop-down ----

dropDownView::dropDownView(NewPreferencesVM& preferences, QString key, bool isChatModel, bool isIndexingProvider,
    QString text, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_key(std::move(key))
    , m_isChatModel(isChatModel)
    , m_isIndexingProvider(isIndexingProvider)
    , m_text(std::move(text))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("modelDropDown"));
    m_button->setFixedSize(412, 36);
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(m_button);
    row->setContentsMargins(10, 0, 10, 0);
    m_label = new CorvaneText(m_text, TextStyleType::regularText, 13, KitColor::rightColorText(), 1.0, m_button);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chevron = new QToolButton(m_button);
    m_chevron->setAutoRaise(true);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_chevron);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { setOpen(!m_popup); });
    setOpen(false);
}

dropDownView::~dropDownView()
{
    // The open list is a child: it must not tell a half-destroyed drop-down that it closed.
    if (m_popup) {
        disconnect(m_popup, nullptr, this, nullptr);
        delete m_popup;
    }
}

void dropDownView::setText(const QString& text)
{
    m_text = text;
    m_label->setText(text);
}

void dropDownView::showStoredChoice()
{
    const ModelPreference stored = m_preferences->getEngine(m_key);
    if (!stored.model.isEmpty()) {
        setText(label(stored));
    }
}

void dropDownView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showStoredChoice();
    m_preferences->isFloaterIconEnabled();
}

void dropDownView::showOpen(bool open)
{
    const QColor border = open ? KitColor::selectedTabBarColor().current() : KitColor::textFeildBorderColor().current();
    m_button->setStyleSheet(QStringLiteral("QPushButton#modelDropDown { border: 1px solid %1; border-radius: 6px; }")
                                .arg(border.name(QColor::HexArgb)));
    m_chevron->setIcon(symbolIcon(open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
        KitColor::textFeildBorderColor().current(), 13));
}

void dropDownView::setOpen(bool open)
{
    if (!open) {
        if (m_popup) {
            m_popup->close();
        }
        showOpen(false);
        return;
    }
    if (m_popup) {
        return;
    }
    const ModelsByProvider models
        = m_preferences->modelList(m_isChatModel ? ModelType::chatModel : ModelType::allModel, m_isIndexingProvider);
    m_popup = new popUpView(models, this);
    connect(m_popup, &popUpView::chosen, this, [this](const QString& provider, const QString& model) {
        setText(model + QStringLiteral(" (") + provider + u')');
        m_preferences->saveEngineForFeature(m_key, provider, model);
    });
    // A click elsewhere closes (and deletes) the popup; the drop-down then shows itself closed.
    connect(m_popup, &QObject::destroyed, this, [this] { showOpen(false); });
    m_popup->move(m_button->mapToGlobal(QPoint(0, m_button->height())));
    m_popup->show();
    showOpen(true);
}

// ---- the slider ----

SliderView::SliderView(KeyValueStore& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(&defaults)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal, this);
    // Continuous in effect: a thousand steps over ten seconds.
    m_slider->setRange(0, 1000);
    m_slider->setFixedWidth(412);
    m_slider->setValue(
        int(std::clamp(defaults.doubleValue(classic_controls_detail::diffTimeoutKey, 0), 0.0, 10.0) * 100));
    connect(m_slider, &QSlider::valueChanged, this,
        [this] { m_defaults->setValue(classic_controls_detail::diffTimeoutKey, seconds()); });
    column->addWidget(m_slider);
    auto* ticks = new QHBoxLayout();
    ticks->setContentsMargins(0, 0, 0, 0);
    for (int tick = 0; tick <= 10; ++tick) {
        const QString text = tick % 2 == 0 ? QString::number(tick) : QString();
        m_ticks << text;
        ticks->addWidget(new CorvaneText(text, TextStyleType::lightText, 12, KitColor::webLinkText(), 1.0, this));
        if (tick < 10) {
            ticks->addStretch(1);
        }
    }
    auto* tickRow = new QWidget(this);
    tickRow->setLayout(ticks);
    tickRow->setFixedWidth(412);
    column->addWidget(tickRow);
}

double SliderView::seconds() const
{
    return m_slider->value() / 100.0;
}

QStringList SliderView::tickLabels() const
{
    return m_ticks;
}

// ---- the button ----

std::optional<int> PreferncesButtonView::seriesFor(const QString& label)
{
    if (label == u"Chat with Brain" || label == u"Send Feedback" || label == u"Onboarding Videos") {
        return std::nullopt;
    }
    return 0;
}

QString PreferncesButtonView::iconFor(const QString& label)
{
    if (label == u"Chat with Brain") {
        return QStringLiteral("ellipsis.message");
    }
    if (label == u"Send Feedback") {
        return QStringLiteral("envelope");
    }
    if (label == u"Onboarding Videos") {
        return QStringLiteral("video");
    }
    return {};
}

PreferncesButtonView::PreferncesButtonView(NewPreferencesVM& preferences, const QString& text,
    PreferencesButtonType buttonType, std::optional<QString> urlString, QWidget* parent)
    : SubmitButtonView(text, KitColor::primary(), KitColor::privacyButtonColor(), parent)
{
    setSystemIcon(iconFor(text));
    QPointer<NewPreferencesVM> target(&preferences);
    connect(this, &QPushButton::clicked, this, [target, text, buttonType, urlString] {
        if (target) {
            target->openUrl(urlString, buttonType, seriesFor(text));
        }
    });
}

// ---- the tab bar ----

std::optional<qint64> readTag(const QString& tag)
{
    qsizetype at = 0;
    const bool negative = !tag.isEmpty() && tag[0] == u'-';
    if (!tag.isEmpty() && (tag[0] == u'+' || tag[0] == u'-')) {
        at = 1;
    }
    if (at >= tag.size()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, whose range is the larger one.
    qint64 value = 0;
    for (; at < tag.size(); ++at) {
        const QChar c = tag[at];
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const int digit = c.unicode() - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min()) {
            return std::nullopt;
        }
        return -value;
    }
    return value;
}

preferencesTabBarView::preferencesTabBarView(
    NewPreferencesVM& preferences, QList<NewPreferencesVM::Tab> tabs, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_tabs(std::move(tabs))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    for (const NewPreferencesVM::Tab& tab : m_tabs) {
        auto* button = new QToolButton(this);
        button->setText(tab.title);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        // 70 wide, wider only where a title would not fit ("AI Providers" in this font).
        button->setFixedSize(std::max(70, button->fontMetrics().horizontalAdvance(tab.title) + 16), 48);
        button->setCursor(Qt::PointingHandCursor);
        const qint64 tag = readTag(tab.tag).value_or(0);
        connect(button, &QToolButton::clicked, this, [this, tag] {
            m_preferences->setTabCount(int(tag));
            m_preferences->updateHeight();
            refresh();
        });
        row->addWidget(button);
        m_buttons << button;
    }
    row->addStretch(1);
    followPreferences(this, preferences, [this] { refresh(); });
    refresh();
}

void preferencesTabBarView::refresh()
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const std::optional<qint64> tag = readTag(m_tabs[i].tag);
        const bool selected = tag && *tag == m_preferences->tabCount.get();
        QToolButton* button = m_buttons[i];
        button->setChecked(selected);
        const QColor color = (selected ? KitColor::selectedTabBarColor() : KitColor::unSelectedtabBarColor()).current();
        // The tag-7 tab shows the program's own picture; the others their symbol.
        const QString symbol = tag == 7 ? QStringLiteral("corvaneIcon") : m_tabs[i].symbol;
        button->setIcon(symbolIcon(symbol, color, 16));
        QColor selectedFill = KitColor::selectedTabBarColor().current();
        selectedFill.setAlphaF(0.16);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; border-radius: 6px; }"
                                             "QToolButton:checked { background: %2; }"
                                             "QToolButton:hover:!checked { background: %3; }")
                                  .arg(color.name(QColor::HexArgb), selectedFill.name(QColor::HexArgb),
                                      KitColor::gray4().current().name(QColor::HexArgb)));
    }
}

// ---- the key box and the engine row ----

textBoxView::textBoxView(NewPreferencesVM& preferences, bool isOnboarding, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
{
    setObjectName(QStringLiteral("openAIKeyBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    m_field = new QLineEdit(keyPrefix, this);
    m_field->setObjectName(QStringLiteral("openAIKeyField"));
    m_field->setPlaceholderText(QStringLiteral("Enter your OpenAI key, starts with '") + keyPrefix + u'\'');
    m_field->setFixedSize(isOnboarding ? QSize(560, 50) : QSize(412, 36));
    m_field->setAttribute(Qt::WA_Hover);
    const AdaptiveColor fill = isOnboarding ? KitColor::textBG() : AdaptiveColor::fixed(Qt::transparent);
    QPointer<QLineEdit> field(m_field);
    auto restyle = [field, fill] {
        if (!field) {
            return;
        }
        field->setStyleSheet(
            QStringLiteral("QLineEdit { color: %1; background: %2; padding: 0 6px; border-radius: 8px; "
                           "border: 1px solid %3; } QLineEdit:hover { border-color: %4; }")
                .arg(KitColor::rightColorText().current().name(QColor::HexArgb), fill.current().name(QColor::HexArgb),
                    withOpacity(KitColor::textFeildBorderColor().current(), 0.2).name(QColor::HexArgb),
                    KitColor::secondary04().current().name(QColor::HexArgb)));
    };
    followAppearance(this, restyle);
    column->addWidget(m_field);
    connect(m_field, &QLineEdit::textEdited, this, &textBoxView::edited);
    connect(m_field, &QLineEdit::editingFinished, this, &textBoxView::finished);
}

void textBoxView::edited(const QString& text)
{
    m_newline = text.contains(u'\n') || text.contains(u'\r');
    if (m_newline) {
        QString cleaned = text;
        cleaned.remove(u'\n');
        cleaned.remove(u'\r');
        m_field->setText(cleaned);
        m_field->setModified(true);
    }
}

void textBoxView::finished()
{
    if (!m_field->isModified()) {
        return;
    }
    m_field->setModified(false);
    const QString key = m_field->text();
    if (key.trimmed().isEmpty() || key == keyPrefix) {
        return;
    }
    const PreferencesServices& services = m_preferences->services();
    AiEngineVM(services.defaults, services.shell, services.tovaloEdition).textFeildChanged(key);
}

AiEngineOptionView::AiEngineOptionView(NewPreferencesVM& preferences, QWidget* parent)
    : SubmitButtonView(QStringLiteral("AI providers"), KitColor::primary(), KitColor::privacyButtonColor(), parent)
{
    setObjectName(QStringLiteral("aiProvidersButton"));
    QPointer<NewPreferencesVM> target(&preferences);
    connect(this, &QPushButton::clicked, this, [target] {
        if (target) {
            target->setTabCount(aiProvidersTab);
            target->updateHeight();
        }
    });
}

} // namespace corvane::ui

#include "moc_ClassicPreferenceControls.cpp"
