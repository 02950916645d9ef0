/*
 * Lets the user pick the colour theme from a popup and the window background from a row of
 * buttons, and keeps both in the settings. The pane shows what the preferences' colour code and
 * the shared theme style hold, and subscribes to both, so changes made elsewhere reach its buttons
 * too. Colours are written into style sheets and icons as fixed values, so they have to be built
 * again when the appearance changes. The theme style belongs to another object, whose lifetime is
 * checked before each later use.
 */
#include "ui/prefs/AppearancePane.h"

#include "foundation/KeyValueStore.h"
#include "prefs/NewPreferencesVM.h"
#include "ui/kit/AnchoredPopup.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/PaneParts.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace appearance_pane_detail {

// Both variants have the same border width, radius and padding, so a button keeps its size when
// the selection moves. HexArgb keeps the opacity of a theme colour: white at half opacity is
// written as #80ffffff.
QString optionStyle(bool selected)
{
    const QString border = AssetColor::selectedBGLumeno().current().name(QColor::HexArgb);
    if (selected) {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; "
                              "padding: 5px 10px; }")
            .arg(AssetColor::activeTextLumeno().current().name(QColor::HexArgb),
                AssetColor::contentCardLumeno().current().name(QColor::HexArgb), border);
    }
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px; "
                          "padding: 5px 10px; }")
        .arg(AssetColor::activeIconLumeno().current().name(QColor::HexArgb), border);
}

} // namespace appearance_pane_detail

using namespace appearance_pane_detail;

LumenoApperancePopUpView::LumenoApperancePopUpView(NewPreferencesVM& preferences, QWidget* anchor)
    : AnchoredPopup(anchor)
{
    setObjectName(QStringLiteral("themePopup"));
    setFixedSize(150, 110);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(5);
    // Read once: the marked row and its colours are settled when the popup is built and do not
    // follow later changes.
    const int current = preferences.colorCode.get();
    for (int code : { 1, 2, 0 }) {
        // At most one row is marked, and none if the stored code is not among the three offered.
        const bool marked = code == current;
        auto* choice = new QPushButton(themeName(code), this);
        choice->setObjectName(QStringLiteral("themeChoice"));
        choice->setCheckable(true);
        choice->setChecked(marked);
        choice->setFlat(true);
        choice->setCursor(Qt::PointingHandCursor);
        const QColor color = (marked ? AssetColor::activeIconLumeno() : AssetColor::nonActiveIconLumeno()).current();
        choice->setIcon(symbolIcon(themeIcon(code), color, 18));
        choice->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; color: %1; border: none; "
                           "border-radius: 6px; background: %2; } QPushButton:hover { background: %3; }")
                .arg(color.name(QColor::HexArgb),
                    marked ? AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)
                           : QStringLiteral("transparent"),
                    AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)));
        // The preferences may go away while the popup is up. A click then saves nothing and still
        // closes it.
        QPointer<NewPreferencesVM> vm(&preferences);
        connect(choice, &QPushButton::clicked, this, [this, vm, code] {
            if (vm) {
                vm->saveColorCode(code);
            }
            close();
        });
        column->addWidget(choice);
        m_choices.append(choice);
    }
}

LumenoFontSizePopUpView::LumenoFontSizePopUpView(
    AppearancePreferencesLumenoEnum row, KeyValueStore& defaults, QWidget* anchor)
    : AnchoredPopup(anchor)
{
    setObjectName(QStringLiteral("optionPopup"));
    setFixedSize(100, 100);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    KeyValueStore* store = &defaults;
    for (const QString& option : optionList(row)) {
        auto* button = new QPushButton(option, this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, store, row, option] {
            // A slot connected directly to this signal runs before the store is written, so it
            // should take the option it is handed and not read the setting back.
            Q_EMIT chosen(option);
            close();
            // The theme row is stored as a number, 1 for "Light" and 2 for any other option, while
            // the other rows store the option's text as it stands.
            if (row == AppearancePreferencesLumenoEnum::theme) {
                store->setValue(appearanceKey(row), qint64(option == u"Light" ? 1 : 2));
            } else {
                store->setValue(appearanceKey(row), option);
            }
        });
        column->addWidget(button);
        m_options.append(button);
    }
}

// The theme style comes as a plain reference, and themeOwner is the object whose life it shares.
// The owner is held by QPointer, which tells later code whether m_themeStyle may still be used.
PreferenceLumenoAppearanceView::PreferenceLumenoAppearanceView(
    NewPreferencesVM& preferences, Published<QString>& themeStyle, QPointer<QObject> themeOwner, QWidget* parent)
    : QWidget(parent)
    , m_preferences(&preferences)
    , m_themeStyle(&themeStyle)
    , m_themeOwner(std::move(themeOwner))
{
    setObjectName(QStringLiteral("appearancePane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 2, 20, 10);
    column->addWidget(paneHeading(QStringLiteral("Appearance"), this));

    // Another writer (the assistant's theme action) may have changed the code since: read it again.
    preferences.getColorCode();
    m_theme = outlinedPaneButton(QString(), this);
    m_theme->setObjectName(QStringLiteral("themeButton"));
    connect(m_theme, &QPushButton::clicked, this, &PreferenceLumenoAppearanceView::toggleThemePopup);
    column->addWidget(settingRow(title(AppearancePreferencesLumenoEnum::theme),
        description(AppearancePreferencesLumenoEnum::theme), m_theme, this));
    // The button was created without text, and this gives it its first name and icon, from the
    // code just read again.
    showTheme(preferences.colorCode.get());
    preferences.colorCode.subscribe(this, [this](int code) { showTheme(code); });

    auto* options = new QWidget(this);
    auto* pair = new QHBoxLayout(options);
    pair->setContentsMargins(0, 0, 5, 0);
    for (const QString& option : optionList(AppearancePreferencesLumenoEnum::interfaceTheme)) {
        auto* button = new QPushButton(option, options);
        button->setObjectName(QStringLiteral("backgroundOption"));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, option] { chooseBackground(option); });
        pair->addWidget(button);
        m_backgrounds.append(button);
    }
    column->addWidget(settingRow(title(AppearancePreferencesLumenoEnum::interfaceTheme),
        description(AppearancePreferencesLumenoEnum::interfaceTheme), options, this));
    m_note = new CorvaneText(QStringLiteral("This desktop blends no window with what lies behind it: \"Transparent\" "
                                            "shows a lighter solid background."),
        TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5, this);
    m_note->setObjectName(QStringLiteral("backgroundNote"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    column->addStretch(1);
    // Repeats both displays with the values unchanged, because the colours in their style sheets
    // and icon belong to the previous appearance. m_themeStyle is read only while its owner
    // exists.
    followAppearance(this, [this] {
        showBackground(m_themeOwner ? m_themeStyle->get() : QString());
        showTheme(m_preferences->colorCode.get());
    });
    // Subscribed after the option buttons and the note are in place, since showBackground() writes
    // to both.
    themeStyle.subscribe(this, [this](const QString& style) { showBackground(style); });
}

void PreferenceLumenoAppearanceView::toggleThemePopup()
{
    // The same button opens and closes the popup. Each opening builds a new one, so its marked row
    // and colours match the present state.
    if (m_popup) {
        m_popup->close();
        return;
    }
    m_popup = new LumenoApperancePopUpView(*m_preferences, m_theme);
    m_popup->popUp();
}

void PreferenceLumenoAppearanceView::showTheme(int code)
{
    m_theme->setText(themeName(code));
    // The icon is drawn in the colour of the moment, which is why a change of appearance has to
    // call this again even with the same code.
    m_theme->setIcon(symbolIcon(themeIcon(code), KitColor::primary4().current(), 18));
}

void PreferenceLumenoAppearanceView::showBackground(const QString& style)
{
    // A stored style that is neither option fills neither half.
    for (QPushButton* button : m_backgrounds) {
        // The button's text doubles as the stored value. Rewording or translating an option would
        // change what is saved, and styles stored earlier would no longer match.
        const bool selected = button->text() == style;
        // Undoes the button's own toggling: clicking the option already chosen unchecks it, and
        // this checks it again.
        button->setChecked(selected);
        button->setStyleSheet(optionStyle(selected));
    }
    m_note->setVisible(style != solidBackground);
}

void PreferenceLumenoAppearanceView::chooseBackground(const QString& style)
{
    // Applies the style to the running program if the owner is still there; the choice is saved
    // below in either case.
    if (m_themeOwner) {
        m_themeStyle->set(style);
    }
    m_preferences->services().defaults.setValue(appearanceKey(AppearancePreferencesLumenoEnum::interfaceTheme), style);
    // Called directly so that the buttons are right even when the owner is gone and no
    // notification comes from the theme style.
    showBackground(style);
}

} // namespace corvane::ui

#include "moc_AppearancePane.cpp"
