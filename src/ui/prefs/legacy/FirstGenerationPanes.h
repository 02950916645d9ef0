#pragma once

#include <QPushButton>
#include <QWidget>

namespace corvane {
class KeyValueStore;
class NewPreferencesVM;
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

/// The older about pane: logo, name and tagline, version, the anonymous support ID (selectable),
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

/// The older mobile companion pane: a store button, or the Tovalo app's instructions, and a help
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

/// The older privacy pane: the anonymous-events box, its explanation, the privacy statement and
/// the AI service's privacy policy. No route opens it.
class PrivacyPreferencesCallerView : public QWidget
{
    Q_OBJECT
public:
    PrivacyPreferencesCallerView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
};

class PreferncesCenterView;

/// The older general pane: one column of settings rows, from the OpenAI key and the appearance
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

} // namespace corvane::ui
