/*
 * Shows the settings as a tab bar over one scrollable pane and swaps that pane when the chosen tab
 * changes. The constructor creates the preferences object, lays out the bar and a line, and calls
 * showPane with the current tabCount; later changes of tabCount reach showPane through the
 * subscription. The builder functions return a column of rows without a parent, and showPane hands
 * it to a new scroll area that owns it from then on. Panes are built afresh on each switch, so
 * nothing held only in a widget survives a change of tab.
 */
#include "ui/prefs/legacy/LegacyPreferencesPane.h"

#include "ui/kit/HelpAndRules.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/ModelSettingsPane.h"
#include "ui/prefs/SnippetsPane.h"
#include "ui/prefs/TonesPane.h"
#include "ui/prefs/legacy/LegacyPreferenceControls.h"
#include "ui/prefs/legacy/LegacyPreferenceRows.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

namespace legacy_pane_detail {

// Rows appear in the order they are added here. The caller must give the returned widget an owner,
// since it has no parent.
QWidget* generalRows(NewPreferencesVM& vm, KeyValueStore& defaults)
{
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setSpacing(20);
    // The label fills the first field of the row's options. No userDefalutString is set, so title
    // and label are all that tells one of these check boxes from another: look at how the row
    // class uses them before rewording either.
    auto check = [&](const QString& title, const QString& label) {
        column->addWidget(new PreferncesCenterView(vm, defaults, title, PreferencesInputType::checkBox, { label }));
    };
    check(QStringLiteral("Launch at Login"), QStringLiteral("Automatically launch Corvane when your Mac restarts"));
    check(QStringLiteral("Dock Icon"), QStringLiteral("Show Corvane icon in the Dock"));
    check(QStringLiteral("Floater Icon"), QStringLiteral("Show floater icon on text selection"));
    check(QStringLiteral("Zudav Adiduda"), QStringLiteral("Show Zudav Adiduda on click"));
    check(QStringLiteral("Duzev Arizi"), QStringLiteral("Open Duzev Arizi Window on Start"));
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Appearance"), PreferencesInputType::apperance));
    PreferencesRowOptions chat;
    chat.isChatModel = true;
    chat.userDefalutString = QStringLiteral("accuracyZazedEdod");
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Chat Model"), PreferencesInputType::dropDown, chat));
    PreferencesRowOptions indexing;
    indexing.isIndexingModel = true;
    indexing.userDefalutString = QStringLiteral("indexingModel");
    column->addWidget(new PreferncesCenterView(
        vm, defaults, QStringLiteral("Duzev Arizi Model"), PreferencesInputType::dropDown, indexing));
    // The value of each feature goes into userDefalutString, and isChatModel is true for one value
    // only: a row with "accuracySuperCommand" gets true, a row with any other value gets false.
    for (const NewPreferencesVM::Row& feature : NewPreferencesVM::featureRows()) {
        PreferencesRowOptions options;
        options.isChatModel = feature.value == u"accuracySuperCommand";
        options.userDefalutString = feature.value;
        column->addWidget(
            new PreferncesCenterView(vm, defaults, feature.title, PreferencesInputType::dropDown, options));
    }
    PreferencesRowOptions diff;
    diff.rightString = QStringLiteral("Number of seconds the diff icon needs to be shown. 0 to disable it.");
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Diff Viewer"), PreferencesInputType::text, diff));
    column->addWidget(new PreferncesCenterView(vm, defaults, QString(), PreferencesInputType::sliderView));
    // The stretch takes the height left over, so the rows stay together at the top when the pane
    // is taller than they are.
    column->addStretch(1);
    return rows;
}

QWidget* privacyRows(NewPreferencesVM& vm, KeyValueStore& defaults)
{
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setSpacing(20);
    column->addWidget(
        new PreferncesCenterView(vm, defaults, QStringLiteral("Privacy"), PreferencesInputType::boldTextView));
    column->addWidget(new PreferncesCenterView(vm, defaults, QStringLiteral("Analytics"),
        PreferencesInputType::checkBox, { QStringLiteral("Send Anonymized Events") }));
    PreferencesRowOptions storage { QStringLiteral(
        "Store Brain data in iCloud (Multi device access requires iCloud Storage)") };
    storage.bottomText = QStringLiteral("Brain data moves when you switch; Corvane restarts to use the new place.");
    column->addWidget(new PreferncesCenterView(
        vm, defaults, QStringLiteral("Brain Storage"), PreferencesInputType::checkBox, storage));
    column->addStretch(1);
    return rows;
}

QWidget* supportRows(NewPreferencesVM& vm)
{
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setSpacing(12);
    // Here a row's value is what its openUrl button is given to open, while in the general pane a
    // feature's value is a settings string.
    for (const NewPreferencesVM::Row& row : vm.supportArray) {
        column->addWidget(
            new PreferncesButtonView(vm, row.title, PreferencesButtonType::openUrl, row.value), 0, Qt::AlignLeft);
    }
    // This button carries no value, as its type alone says what a click does.
    column->addWidget(
        new PreferncesButtonView(vm, QStringLiteral("Onboarding Videos"), PreferencesButtonType::openOnboarding), 0,
        Qt::AlignLeft);
    column->addWidget(new CorvaneHelpText(QStringLiteral("Version ") + NewPreferencesVM::getVersionString()));
    column->addStretch(1);
    return rows;
}

// The providers and, below them, which of their models serves each feature.
QWidget* aiProviderRows(NewPreferencesVM& vm)
{
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setSpacing(24);
    column->addWidget(new AIProviderPane(vm, rows));
    column->addWidget(new ModelSettingsPane(vm, rows));
    column->addStretch(1);
    return rows;
}

} // namespace legacy_pane_detail

LegacyPreferencesPane::LegacyPreferencesPane(PreferencesServices services, int tab, QWidget* parent)
    : QWidget(parent)
    , m_preferences(std::make_unique<NewPreferencesVM>(services, tab))
    , m_defaults(&services.defaults)
{
    setObjectName(QStringLiteral("legacyPreferences"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 16, 20, 16);
    m_column->setSpacing(12);
    m_tabBar = new preferencesTabBarView(*m_preferences, NewPreferencesVM::tabRows(), this);
    m_column->addWidget(m_tabBar, 0, Qt::AlignHCenter);
    m_column->addWidget(new lineView(this));
    showPane(m_preferences->tabCount.get());
    m_preferences->tabCount.subscribe(this, [this](int chosen) { showPane(chosen); });
}

// Members are destroyed before the QWidget base deletes its children, so without this loop the
// children would outlive m_preferences. It also takes a replaced scroll area that still waits for
// its deferred deletion.
LegacyPreferencesPane::~LegacyPreferencesPane()
{
    // The rows and the tab bar watch the preferences object: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void LegacyPreferencesPane::showPane(int tab)
{
    // Choosing the shown tab again keeps the pane and its scroll position. The test of m_rows lets
    // the first call build a pane whatever m_shown holds.
    if (tab == m_shown && m_rows) {
        return;
    }
    m_shown = tab;
    // A row may be the sender of the change (a button that picks a pane): it goes once it returns.
    if (m_rows) {
        // Deletion waits for the event loop, and a layout skips hidden widgets, so hiding the old
        // pane now keeps it from sharing the space with the new one.
        m_rows->hide();
        m_rows->deleteLater();
    }
    QWidget* rows = nullptr;
    switch (tab) {
    case 0:
        rows = legacy_pane_detail::generalRows(*m_preferences, *m_defaults);
        break;
    case 3:
        rows = new TonesPane(*m_preferences);
        break;
    case 5:
        rows = new SnippetsPane(m_preferences->services());
        break;
    case 6:
        rows = legacy_pane_detail::privacyRows(*m_preferences, *m_defaults);
        break;
    case 7:
        rows = legacy_pane_detail::supportRows(*m_preferences);
        break;
    case 9:
        rows = legacy_pane_detail::aiProviderRows(*m_preferences);
        break;
    // A tab number without a case, such as 4, still gets a pane, so the scroll area below never
    // receives a null widget.
    default: {
        rows = new QWidget();
        auto* column = new QVBoxLayout(rows);
        column->addWidget(new CorvaneHelpText(QStringLiteral("Nothing to set here yet."), 12));
        column->addStretch(1);
        break;
    }
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the view, and its height too when there is room to spare,
    // which is what gives the builders' closing stretch something to fill.
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    // The scroll area is kept rather than its content, so deleting it on the next switch takes the
    // rows with it.
    m_rows = scroll;
    m_column->addWidget(scroll, 1);
}

} // namespace corvane::ui

#include "moc_LegacyPreferencesPane.cpp"
