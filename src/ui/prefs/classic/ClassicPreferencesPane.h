#pragma once

#include "prefs/NewPreferencesVM.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace corvane::ui {

class preferencesTabBarView;

/// The classic preferences window's content: the tab bar over the chosen tab's pane (the classic
/// general, hot-key, engine, privacy, about and mobile panes; the current tone and snippet panes).
/// It holds a preferences object of its own, as every screen does, and sizes its window as the
/// preferences say for the tab.
class ClassicPreferencesPane : public QWidget
{
    Q_OBJECT
public:
    ClassicPreferencesPane(PreferencesServices services, int tab, QWidget* parent = nullptr);
    ~ClassicPreferencesPane() override;

    NewPreferencesVM& preferences() { return *m_preferences; }
    preferencesTabBarView* tabBar() const { return m_tabBar; }
    /// The rows of the pane shown now.
    QWidget* rows() const { return m_rows; }

private:
    void showPane(int tab);
    void followSize();

    std::unique_ptr<NewPreferencesVM> m_preferences;
    KeyValueStore* m_defaults;
    preferencesTabBarView* m_tabBar;
    QVBoxLayout* m_column;
    QWidget* m_rows = nullptr;
    int m_shown = -1;
};

} // namespace corvane::ui
