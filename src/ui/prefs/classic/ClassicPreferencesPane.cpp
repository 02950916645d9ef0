#include "ui/prefs/classic/ClassicPreferencesPane.h"

#include "ui/kit/HelpAndRules.h"
#include "ui/prefs/ShortcutsPane.h"
#include "ui/prefs/SnippetsPane.h"
#include "ui/prefs/TonesPane.h"
#include "ui/prefs/classic/ClassicPanes.h"
#include "ui/prefs/classic/ClassicPreferenceControls.h"
#include "ui/prefs/classic/ClassicPreferenceRows.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

ClassicPreferencesPane::ClassicPreferencesPane(PreferencesServices services, int tab, QWidget* parent)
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
    m_preferences->viewWidth.subscribe(this, [this](double) { followSize(); });
    m_preferences->viewHeight.subscribe(this, [this](double) { followSize(); });
}

ClassicPreferencesPane::~ClassicPreferencesPane()
{
    // The rows and the tab bar watch the preferences object: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void ClassicPreferencesPane::showPane(int tab)
{
    if (tab == m_shown && m_rows) {
        return;
    }
    m_shown = tab;
    // A row may be the sender of the change (a button that picks a pane): it goes once it returns.
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    QWidget* rows = nullptr;
    switch (tab) {
    case 0:
        rows = new GeneralPreferncesCallerView(*m_preferences, *m_defaults);
        break;
    case 1:
        rows = new HotkeyPreferncesCallerView(QStringLiteral("Hotkeys"), *m_preferences);
        break;
    case 3:
        rows = new TonesPreferncesCallerView(*m_preferences);
        break;
    case 5:
        rows = new LeftSinppetsView(m_preferences->services());
        break;
    case 6:
        rows = new PrivacyPreferencesCallerView(*m_preferences);
        break;
    case 7:
        rows = new AboutPreferncesCallerView(*m_preferences);
        break;
    case 8:
        rows = new iOSPreferencesCallerView(*m_preferences);
        break;
    case 9:
        rows = new EnginePreferncesCallerView(*m_preferences);
        break;
    default: {
        // A pane number no tab carries (the brains' 2 among them) keeps the pane shown.
        rows = new QWidget();
        auto* column = new QVBoxLayout(rows);
        column->addWidget(new CorvaneHelpText(QStringLiteral("Nothing to set here."), 12));
        column->addStretch(1);
        break;
    }
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The panes scroll up and down only; a row wider than the window is cut at its edge.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    m_rows = scroll;
    m_column->addWidget(scroll, 1);
}

void ClassicPreferencesPane::followSize()
{
    // The window takes the size the preferences give the pane.
    if (QWidget* host = window(); host != this) {
        host->resize(int(m_preferences->viewWidth.get()), int(m_preferences->viewHeight.get()));
    }
}

} // namespace corvane::ui

#include "moc_ClassicPreferencesPane.cpp"
