#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace corvane {
class AppState;
class KeyValueStore;
class SecretStore;
} // namespace corvane

namespace corvane::ui {

class SubmitButtonView;
class TickView;
class Tutorial;

/// The tabs of the classic settings window, by tag.
namespace settingsTabs {
/// Tag, label and symbol of each tab in display order.
struct Tab
{
    int tag;
    QString label;
    QString icon;
};
const QList<Tab>& tabs();
} // namespace settingsTabs

/// The classic settings window's tab bar: eight tabs whose tags (1, 8, 2, 5, 6, 7, 3, 4) do not
/// follow their order. It opens on "Keys" and, each time it is shown, goes to the tab tagged
/// `tabParent` (an unknown tag: "Keys"). The tabs are built by the host and handed in by tag.
class SettingsView : public QTabWidget
{
    Q_OBJECT
public:
    SettingsView(int tabParent, const QHash<int, QWidget*>& pages, QWidget* parent = nullptr);

    int tabParent() const { return m_tabParent; }
    void setTabParent(int tag) { m_tabParent = tag; }
    /// The tag of the tab shown.
    int tabSelection() const;
    void selectTag(int tag);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_tabParent;
};

/// The "Keys" tab: the OpenAI key, read from the secret store once; "Save" stores the text as
/// typed and has it checked; the border and the tick follow the check's verdict.
class ProfileSettingsView : public QWidget
{
    Q_OBJECT
public:
    /// `makeKeyStep` builds the key step that "Enter it step by step" shows in a dialog over the
    /// window; without it the link is not offered.
    ProfileSettingsView(AppState& state, std::shared_ptr<SecretStore> secrets,
        std::function<void(const QString&)> changeOpenAIKey, UrlOpener openUrl,
        std::function<QWidget*()> makeKeyStep = {}, QWidget* parent = nullptr);

    QLineEdit* keyField() const { return m_key; }
    SubmitButtonView* saveButton() const { return m_save; }
    /// Null without a key step.
    QAbstractButton* keyStepLink() const { return m_keyStepLink; }
    /// The open key-step dialog, or null.
    QDialog* keyStepDialog() const { return m_keyStep; }
    /// "accepted" or "rejected": the verdict the border and the tick show.
    QString verdict() const;
    bool isLoaded() const { return m_loaded; }

    static inline const QString keysPageUrl = QStringLiteral("https://platform.openai.com/api-keys");

private:
    void showVerdict();
    void save();
    void openKeyStep();

    AppState& m_state;
    std::shared_ptr<SecretStore> m_secrets;
    std::function<void(const QString&)> m_changeOpenAIKey;
    std::function<QWidget*()> m_makeKeyStep;
    QLineEdit* m_key;
    TickView* m_tick;
    SubmitButtonView* m_save;
    QAbstractButton* m_keyStepLink = nullptr;
    QPointer<QDialog> m_keyStep;
    bool m_loaded = false;
};

/// The "Advanced" tab: how long the diff icon stays, 0 to 10 seconds with fractions kept. The
/// stored value is written back when the tab shows and on every move; one outside the slider's
/// range keeps its value until the user moves the slider.
class AdvancedView : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedView(KeyValueStore& defaults, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    QString secondsLabel() const;
    double timeout() const { return m_timeout; }
    /// The label's text for a number of seconds: the whole part, fraction dropped.
    static QString labelFor(double seconds);

    static inline const QString key = QStringLiteral("diffTimeout");
    /// Slider steps per second.
    static constexpr int scale = 100;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();

    KeyValueStore& m_defaults;
    double m_timeout = 0;
    QSlider* m_slider;
    QLabel* m_label;
    bool m_syncing = false;
};

/// The "Cost & Accuracy" tab: one picker of model labels per writing feature, stored at once under
/// the feature's key (the label, never the model id); showing the tab stores every row's value,
/// so a missing or unknown label becomes the fallback.
class CostView : public QWidget
{
    Q_OBJECT
public:
    CostView(KeyValueStore& defaults, bool tovaloEdition, UrlOpener openUrl, QWidget* parent = nullptr);

    struct Row
    {
        QString label;
        QString key;
    };
    static const QList<Row>& rows();
    QComboBox* picker(const QString& key) const { return m_pickers.value(key); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    KeyValueStore& m_defaults;
    QHash<QString, QComboBox*> m_pickers;
};

/// The "Support" tab: the version, help, the onboarding videos, the maker's contacts, the
/// community and the affiliate programme. Addresses are settings with the maker's as defaults.
class SupportSettingsView : public QWidget
{
    Q_OBJECT
public:
    /// `makeTutorial` builds the tutorial the "2 mins tutorial" link shows in a dialog over the
    /// window; without it the link is not offered.
    SupportSettingsView(KeyValueStore& defaults, UrlOpener openUrl, std::function<void()> openOnboardingVideos,
        std::function<Tutorial*()> makeTutorial = {}, QWidget* parent = nullptr);

    QString versionLine() const;
    QAbstractButton* button(const QString& objectName) const;
    /// The open tutorial dialog, or null.
    QDialog* tutorialDialog() const { return m_tutorial; }

private:
    void openTutorial();

    std::function<Tutorial*()> m_makeTutorial;
    QPointer<QDialog> m_tutorial;
};

/// The "Privacy" tab: the statement and the anonymous-events switch shared with the preferences.
class PrivacySettingsView : public QWidget
{
    Q_OBJECT
public:
    PrivacySettingsView(KeyValueStore& defaults, UrlOpener openUrl, QWidget* parent = nullptr);
    QCheckBox* eventsSwitch() const { return m_switch; }

private:
    QCheckBox* m_switch;
};

/// The "Brains" tab: the brains live in the main window's brain views; this tab leads there.
class BrainsSettingsView : public QWidget
{
    Q_OBJECT
public:
    BrainsSettingsView(std::function<void()> openBrains, QWidget* parent = nullptr);
};

} // namespace corvane::ui
