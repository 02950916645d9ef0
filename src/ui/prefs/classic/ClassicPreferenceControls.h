#pragma once

#include "ai/factory/ModelLists.h"
#include "prefs/NewPreferencesVM.h"
#include "ui/kit/SubmitButtonView.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

class CorvaneText;

/// Redraws `view` once after the preferences announce changes (coalesced: several writes in one
/// turn of the event loop give one refresh), for as long as both live.
void followPreferences(QWidget* view, NewPreferencesVM& preferences, std::function<void()> refresh);

/// The list of a model drop-down: one section per provider (name order), one row per model.
class popUpView : public QFrame
{
    Q_OBJECT
public:
    popUpView(const ModelsByProvider& models, QWidget* parent = nullptr);

    /// The rows, in list order, as "model (provider)".
    QStringList rowLabels() const;
    QStringList sectionTitles() const;
    /// Chooses a row as a click would.
    void choose(const QString& provider, const QString& model);

Q_SIGNALS:
    void chosen(const QString& provider, const QString& model);

private:
    QStringList m_sections;
    QStringList m_rows;
};

/// The model drop-down of a settings row: "model (provider)" of the feature's stored choice, and
/// a list below it (a popup) to choose another, which is stored at once.
class dropDownView : public QWidget
{
    Q_OBJECT
public:
    dropDownView(NewPreferencesVM& preferences, QString key, bool isChatModel = false, bool isIndexingProvider = false,
        QString text = QStringLiteral("GPT-3.5 Turbo Instruct"), QWidget* parent = nullptr);
    ~dropDownView() override;

    QString text() const { return m_text; }
    QPushButton* button() const { return m_button; }
    /// The open list, or null.
    popUpView* popup() const { return m_popup; }
    void setOpen(bool open);

    static QString label(const ModelPreference& choice)
    {
        return choice.model + QStringLiteral(" (") + choice.provider + u')';
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStoredChoice();
    void setText(const QString& text);
    void showOpen(bool open);

    NewPreferencesVM* m_preferences;
    QString m_key;
    bool m_isChatModel;
    bool m_isIndexingProvider;
    QString m_text;
    QPushButton* m_button;
    CorvaneText* m_label;
    QToolButton* m_chevron;
    QPointer<popUpView> m_popup;
};

/// The slider of "diffTimeout": 0 to 10 seconds, stored as a number on every move.
class SliderView : public QWidget
{
    Q_OBJECT
public:
    explicit SliderView(KeyValueStore& defaults, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    double seconds() const;
    QStringList tickLabels() const;

private:
    KeyValueStore* m_defaults;
    QSlider* m_slider;
    QStringList m_ticks;
};

/// A labelled action button that hands its link and kind to the preferences.
class PreferncesButtonView : public SubmitButtonView
{
    Q_OBJECT
public:
    PreferncesButtonView(NewPreferencesVM& preferences, const QString& text, PreferencesButtonType buttonType,
        std::optional<QString> urlString = std::nullopt, QWidget* parent = nullptr);

    /// The series the label asks for: none for the three labels with icons, 0 for any other.
    static std::optional<int> seriesFor(const QString& label);
    static QString iconFor(const QString& label);
};

/// The OpenAI key box of the classic panes: a single line that starts with the prefix OpenAI keys
/// begin with. Line breaks are taken out as they arrive; the key is handed on when editing
/// finishes, only when the user changed it and only when something beyond the prefix is left, so
/// leaving the box or clearing it never replaces the key in use.
class textBoxView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString keyPrefix = QStringLiteral("sk-");

    textBoxView(NewPreferencesVM& preferences, bool isOnboarding = false, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    /// The last edit carried a line break (which was taken out).
    bool isNewlineDetected() const { return m_newline; }

private:
    void edited(const QString& text);
    void finished();

    NewPreferencesVM* m_preferences;
    QLineEdit* m_field;
    bool m_newline = false;
};

/// The engine row of the classic preferences window: one "AI providers" button that moves the
/// window to its AI Providers tab.
class AiEngineOptionView : public SubmitButtonView
{
    Q_OBJECT
public:
    static constexpr int aiProvidersTab = 9;

    explicit AiEngineOptionView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
};

/// A tag read strictly: an optional sign and decimal digits, nothing else, within 64 bits.
std::optional<qint64> readTag(const QString& tag);

/// The strip of preference tabs; a tab selects by its tag.
class preferencesTabBarView : public QWidget
{
    Q_OBJECT
public:
    explicit preferencesTabBarView(NewPreferencesVM& preferences,
        QList<NewPreferencesVM::Tab> tabs = NewPreferencesVM::tabRows(), QWidget* parent = nullptr);

    QList<QToolButton*> buttons() const { return m_buttons; }

private:
    void refresh();

    NewPreferencesVM* m_preferences;
    QList<NewPreferencesVM::Tab> m_tabs;
    QList<QToolButton*> m_buttons;
};

} // namespace corvane::ui
