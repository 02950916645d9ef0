#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace corvane {
class AIEngine;
class AppState;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui {

class CorvaneText;
class SubmitButtonView;
class TextEditorView;

/// What mends a writing command whose provider failed: running it again on the text it was
/// given, and the AI providers' settings.
struct ErrorMends
{
    std::function<bool()> canRetry;
    std::function<void()> retry;
    std::function<void()> openProviders;
};

/// The error window's content: a warning mark, the shared error title and message (the message
/// selectable, as plain text), an optional illustration and "Contact support", which opens a
/// support e-mail about this error. A writing command that failed also gets "Retry" and "AI Providers". It
/// follows the shared state, so a second error reported while the window is open replaces the
/// first one's text. GUI thread.
class ErrorView : public QWidget
{
    Q_OBJECT
public:
    /// `imageName` names an icon of the program's table (empty: none); `metaData` is the error's
    /// extra diagnostic (the model, the part that failed), sent as the mail's model line.
    ErrorView(AppState& state, KeyValueStore& defaults, bool tovaloEdition, UrlOpener openUrl,
        const QString& imageName = {}, const QString& metaData = {}, ErrorMends mends = {}, QWidget* parent = nullptr);

    /// A new error for the open window: its illustration and diagnostic replace the earlier ones.
    void setDetails(const QString& imageName, const QString& metaData);

    /// The support e-mail as "Contact support" would open it now. Reading it takes the stored
    /// last failed action, as sending does: a second mail carries an empty value there.
    QUrl composeSupportMail();

    /// The heading: the shared title, or for a writing command's failure what failed in words.
    QString titleText() const;
    QString messageText() const;
    /// The status line under a service's failure; empty for other errors.
    QString captionText() const;
    bool showsImage() const;
    QAbstractButton* contactButton() const;
    QAbstractButton* retryButton() const;
    QAbstractButton* providersButton() const;

private:
    void refresh();

    AppState& m_state;
    KeyValueStore& m_defaults;
    bool m_tovalo;
    UrlOpener m_openUrl;
    QString m_imageName;
    QString m_metaData;
    QLabel* m_mark;
    CorvaneText* m_title;
    CorvaneText* m_caption;
    QLabel* m_message;
    QLabel* m_image;
    QPushButton* m_contact;
    ErrorMends m_mends;
    QPushButton* m_retry;
    QPushButton* m_providers;
};

/// The explain window's content: the shared explanation in an editor (edits go straight back),
/// and "Tell me more", which asks the model again with the instruction of the run that made the
/// window, not whatever ran last. The answer replaces the explanation; a failure is said in the
/// window. Without an engine "Tell me more" is disabled. GUI thread.
class ExplainView : public QWidget
{
    Q_OBJECT
public:
    ExplainView(AppState& state, AIEngine* engine, QString instruction, QWidget* parent = nullptr);

    /// The window was opened again for a new run: its instruction now.
    void setInstruction(const QString& instruction) { m_instruction = instruction; }
    /// The text "Tell me more" sends: the edited explanation and the follow-up question.
    QString followUpRequest() const;

    TextEditorView* editor() const { return m_editor; }
    SubmitButtonView* tellMeMoreButton() const { return m_more; }
    bool isAsking() const { return m_asking; }
    QString failureText() const;

    static inline const QString followUpQuestion = QStringLiteral("How does it do that?");

private:
    void tellMeMore();
    void setAsking(bool asking);

    AppState& m_state;
    QPointer<AIEngine> m_engine;
    QString m_instruction;
    TextEditorView* m_editor;
    SubmitButtonView* m_more;
    QWidget* m_spinner;
    QLabel* m_failure;
    bool m_asking = false;
    quint64 m_run = 0;
};

} // namespace corvane::ui
