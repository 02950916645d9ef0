#pragma once

#include "ai/engine/WritingPrompts.h"
#include "foundation/Result.h"
#include "overlay/OverlayStrategies.h"
#include "platform/Accessibility.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

namespace corvane {
class Clipboard;
class ScriptRunner;
class SyntheticKeys;
} // namespace corvane

namespace corvane::overlay {

/// A prepared palette command the overlay runs on a field's text.
struct OverlayPaletteCommand
{
    QString name;
    QString symbol;
    /// The result shows in the palette's preview (else in its own view).
    bool showPreview = true;
    /// The text the command works on; none when the command reads it itself.
    std::optional<QString> content;
    bool operator==(const OverlayPaletteCommand&) const = default;
};

/// The program's roads the handlers hand their text to; the shell implements them. GUI thread.
class OverlayRoutes
{
public:
    virtual ~OverlayRoutes();
    /// Opens the palette and runs `command` in it as if chosen.
    virtual void runPaletteCommand(const OverlayPaletteCommand& command) = 0;
    /// Opens the palette on `text` with `filter` typed in its field.
    virtual void openPalette(const QString& text, const QString& filter) = 0;
    /// Opens the palette on `text`, then enters `hint` as the user's request.
    virtual void openPaletteAndEnter(const QString& text, const QString& hint) = 0;
    /// Opens the main window on a new thread of the general chat titled `title`, with the chat
    /// feature's model and the user's default system message, and sends `content` in it.
    virtual void openChat(const QString& title, const QString& content) = 0;
    /// Runs a writing command on `text` with the content feature's model; the result is placed as
    /// the writing commands place theirs.
    virtual void runWritingCommand(const WritingAction& action, const QString& text) = 0;
    /// The answer of a writing command on `text`, without placing it anywhere; or the error.
    virtual QCoro::Task<Result<QString>> writeOnly(WritingAction action, QString text) = 0;
    /// The examples of the user's first tone, "" without tones.
    virtual QString firstToneExamples() = 0;
};

/// What the handlers need: the roads, and the desktop for Expand's own paste.
struct OverlayServices
{
    OverlayRoutes& routes;
    Accessibility& accessibility;
    SyntheticKeys& keys;
    Clipboard& clipboard;
    /// Reads a browser's page by script where browsers take scripts.
    ScriptRunner& scripts;
};

/// The field an action was chosen for, as the tracker read it.
struct OverlayField
{
    QString appId;
    QString url;
    QString content;
    /// The field's element; null when unknown.
    AccessibleElementPtr element;
};

/// What an Expand run did, for the caller's notice.
enum class ExpandOutcome
{
    Pasted,
    /// The engine failed: nothing was deleted or pasted.
    Failed,
    /// The field lost the focus before the expansion came: nothing was deleted; the expansion is on
    /// the clipboard, for the user to paste.
    FocusMoved,
    /// The keys could not be sent: the expansion is on the clipboard.
    KeysUnavailable,
};

/// The writing prompts of the two writing actions (mail threads cannot be read here, so the
/// thread is usually empty).
QString continueWritingPrompt(const QString& thread);
QString expandPrompt(const QString& toneExamples, const QString& thread);
WritingAction continueWritingAction(const QString& thread);
WritingAction expandAction(const QString& toneExamples, const QString& thread);

/// Carries out one action on a field. Summary, ELIF and Reply email run a palette command; Ask a
/// question, Translate and Add to Brain open the palette with the text; Chat opens a chat thread;
/// Continue writing runs a writing command; Expand asks for the expansion first and only then,
/// while the same field still has the focus, replaces the short-hand with it. GUI thread.
class OverlayActionHandler : public QObject
{
    Q_OBJECT
public:
    explicit OverlayActionHandler(OverlayServices services, QObject* parent = nullptr);

    void handleAction(OverlayActionType action, const OverlayField& field);
    /// The Expand road on its own, awaited by tests and by `handleAction`. Once pasted, the user's
    /// own clipboard comes back after `clipboardRestoreDelay` (unless something was copied since).
    QCoro::Task<ExpandOutcome> expand(OverlayField field);

    /// How long the field gets to take the paste before the clipboard is given back.
    std::chrono::milliseconds clipboardRestoreDelay { 1000 };

Q_SIGNALS:
    /// An Expand run ended; anything but `Pasted` deserves a word to the user.
    void expandFinished(corvane::overlay::ExpandOutcome outcome);

private:
    /// Chat on a browser field opens with the page's body: the browser's own where it takes
    /// scripts, else the text of the document the field sits in, read where the accessibility
    /// service reads.
    QCoro::Task<void> chatOnPage(OverlayField field);

    OverlayServices m_services;
};

} // namespace corvane::overlay
