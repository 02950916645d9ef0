#pragma once

#include "vocabulary/AIProviderEnum.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace corvane {
class KeyValueStore;
class NewPreferencesVM;
class ProviderConnectionModel;
} // namespace corvane

namespace corvane::ui {

/// A link-style text button: the label in the body colour, the check-mark colour while the pointer
/// is over it; a click opens its address through the preferences (web pages and the program's own
/// mail link only).
class textButton : public QPushButton
{
    Q_OBJECT
public:
    textButton(NewPreferencesVM& preferences, const QString& urlString, const QString& text, QWidget* parent = nullptr);
    const QString& urlString() const { return m_url; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paint(bool hovered);

    QString m_url;
};

/// The classic about pane: logo, name and tagline, version, the anonymous support ID (selectable),
/// the credit line, the maker's links separated by "|", and the onboarding, support and feedback
/// buttons. No route opens it.
class AboutPreferncesCallerView : public QWidget
{
    Q_OBJECT
public:
    AboutPreferncesCallerView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
    QList<textButton*> links() const { return m_links; }
    /// The link row's texts in order, separators included.
    QStringList linkRowTexts() const;

private:
    QList<textButton*> m_links;
    QWidget* m_linkRow = nullptr;
};

/// The classic mobile companion pane: a store button, or the Tovalo app's instructions, and a help
/// link. No route opens it.
class iOSPreferencesCallerView : public QWidget
{
    Q_OBJECT
public:
    iOSPreferencesCallerView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
    QPushButton* downloadButton() const { return m_download; }

private:
    QPushButton* m_download = nullptr;
};

/// The classic privacy pane: the anonymous-events box, its explanation, the privacy statement and
/// the AI service's privacy policy. No route opens it.
class PrivacyPreferencesCallerView : public QWidget
{
    Q_OBJECT
public:
    PrivacyPreferencesCallerView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
};

class PreferncesCenterView;

/// The classic general pane: one column of settings rows, from the OpenAI key and the appearance
/// through the chat defaults, brain storage and each feature's model, to the floater, launch,
/// start window, Dock and diff-viewer settings. The rows read and write the settings themselves.
class GeneralPreferncesCallerView : public QWidget
{
    Q_OBJECT
public:
    GeneralPreferncesCallerView(NewPreferencesVM& preferences, KeyValueStore& defaults, QWidget* parent = nullptr);
    QList<PreferncesCenterView*> rows() const;
    /// The row titled so, or null (the first of several with the same title).
    PreferncesCenterView* row(const QString& title) const;
};

class CorvaneText;

/// The classic AI-engine pane: six providers on the left and the chosen one's key (for Custom AI its
/// address and key) on the right, with help links and, for Custom AI, "Refresh Models". A field is
/// stored when editing it ends, through the same road as the provider sheets (so an empty key or
/// a key bound for plain http to another computer is never stored); line breaks are taken out as
/// they arrive. Picking a provider stores nothing.
class EnginePreferncesCallerView : public QWidget
{
    Q_OBJECT
public:
    explicit EnginePreferncesCallerView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
    ~EnginePreferncesCallerView() override;

    /// The providers of the list, in order.
    static const QList<AIProviderEnum>& getForPrefListing();
    QList<QPushButton*> rows() const { return m_rows; }
    AIProviderEnum selected() const { return m_selected; }
    CorvaneText* header() const { return m_header; }
    QLineEdit* keyField() const { return m_key; }
    /// Custom AI only; hidden otherwise.
    QLineEdit* urlField() const { return m_url; }
    QPushButton* refreshButton() const { return m_refresh; }
    /// The help links under the fields, by title.
    QStringList linkTitles() const;
    /// What the last store said, when it refused (empty while nothing was refused).
    QString errorText() const;

    void select(AIProviderEnum provider);

private:
    void cleaned(QLineEdit* field, const QString& text);
    void store();
    void showFor(AIProviderEnum provider);
    static QCoro::Task<void> loadInto(QPointer<EnginePreferncesCallerView> self, ProviderConnectionModel* model);
    static QCoro::Task<void> storeFrom(QPointer<EnginePreferncesCallerView> self, ProviderConnectionModel* model);

    NewPreferencesVM* m_preferences;
    AIProviderEnum m_selected = AIProviderEnum::openAI;
    std::unique_ptr<ProviderConnectionModel> m_connection;
    QList<QPushButton*> m_rows;
    CorvaneText* m_header = nullptr;
    QLineEdit* m_url = nullptr;
    QWidget* m_example = nullptr;
    QLineEdit* m_key = nullptr;
    QWidget* m_links = nullptr;
    QPushButton* m_refresh = nullptr;
    CorvaneText* m_hint = nullptr;
    CorvaneText* m_error = nullptr;
    /// The user typed since the provider was picked: its saved connection, read late, waits.
    bool m_edited = false;
};

class ShortcutRecorder;

/// The classic tones pane: "Create New Tone" over the tones in title order (numbers by value, blank
/// titles left out) and, beside them, the chosen tone's editor (title, the two samples, "Show as
/// Rewrite", its shortcut and "Save Tone") or a hint. Only the chosen row offers delete, after
/// "Delete the selected Tone ?". The editor works on the preferences' tone draft: nothing is
/// stored until Save Tone, and a refused save says why.
class TonesPreferncesCallerView : public QWidget
{
    Q_OBJECT
public:
    explicit TonesPreferncesCallerView(NewPreferencesVM& preferences, QWidget* parent = nullptr);

    QPushButton* createButton() const { return m_create; }
    QList<QPushButton*> rows() const { return m_rows; }
    QPushButton* removeButton() const { return m_remove; }
    /// The editor while a tone is chosen; null while the hint shows.
    QWidget* editor() const { return m_editor; }
    QLineEdit* titleField() const { return m_title; }
    QList<QPlainTextEdit*> sampleFields() const { return m_samples; }
    QPushButton* saveButton() const { return m_save; }
    /// Why the last Save Tone stored nothing; empty otherwise.
    QString refusal() const;

private:
    void refresh();
    void rebuildRows();
    void showEditor();
    static QCoro::Task<void> removeChosen(QPointer<TonesPreferncesCallerView> self);

    NewPreferencesVM* m_preferences;
    QPushButton* m_create;
    QVBoxLayout* m_list;
    QVBoxLayout* m_right;
    QList<QPushButton*> m_rows;
    QPushButton* m_remove = nullptr;
    QWidget* m_hint = nullptr;
    QWidget* m_editor = nullptr;
    QLineEdit* m_title = nullptr;
    QList<QPlainTextEdit*> m_samples;
    ShortcutRecorder* m_recorder = nullptr;
    QPushButton* m_save = nullptr;
    CorvaneText* m_refusal = nullptr;
    std::optional<QUuid> m_shownDraft;
    QStringList m_shownRows;
};

} // namespace corvane::ui
