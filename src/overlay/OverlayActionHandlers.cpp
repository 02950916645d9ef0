/*
 * Carries out the action a user picks for a text field. Most actions are handed straight to the
 * routes, with the field's text, a prepared command or a writing prompt built here. Chat on a
 * browser page and Expand must wait for a reading or an answer, so they run as detached coroutines
 * that check after each wait whether the handler still exists. Expand also takes over the
 * clipboard and sends keys itself, which makes the order of its steps matter.
 */
#include "overlay/OverlayActionHandlers.h"

#include "desktop/AccessibilityText.h"
#include "desktop/FrontApplicationMessages.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Tasks.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticKeys.h"
#include "redaction/ProgramText.h"
#include "text/StringHelpers.h"

#include <QPointer>
#include <QTimer>

namespace corvane::overlay {

OverlayRoutes::~OverlayRoutes() = default;

// The instructions around the user's text are the program's words, marked so that redaction leaves
// them as written: the language's name filled into them later ("Swedish", "German") is no place.
QString continueWritingPrompt(const QString& thread)
{
    using programText::ours;
    // `{language}` stays a literal placeholder here, to be filled in after the prompt is built.
    const QString prompt = QStringLiteral("Assist me by completing the text, in {language}");
    if (thread.isEmpty()) {
        return ours(prompt + u':');
    }
    // Only the fixed wording goes through `ours`; the thread is joined in unmarked because it is
    // other people's text, which redaction must still treat as such.
    return ours(prompt
               + QStringLiteral(". This is an email reply, use the following email thread context to complete the "
                                "reply for the user. Do not include subject or signature, only the email content. "
                                "Here is the previous communications, \n<Context>"))
        + thread + ours(QStringLiteral("</Context>\nHere is the current user input to continue writing,\n\n"));
}

QString expandPrompt(const QString& toneExamples, const QString& thread)
{
    using programText::ours;
    QString prompt = ours(QStringLiteral("Assist me by expanding the given text to an email, in the same language. Do "
                                         "not include subject or signature, only the email content. \n"))
        + toneExamples + ours(QStringLiteral("\n"));
    // A thread of nothing but white space counts as none here, whereas the continue-writing prompt
    // tests for a strictly empty one.
    if (!thread.trimmed().isEmpty()) {
        prompt += ours(QStringLiteral(". This is an email reply, use the following email thread context to expand "
                                      "it.\nHere is the previous communications,\n<Context>"))
            + thread + ours(QStringLiteral("</Context>\n"));
    } else {
        prompt += ours(QStringLiteral(":"));
    }
    return prompt + ours(QStringLiteral("Here is the user short-hand input to expand based on the context above:\n\n"));
}

namespace handler_detail {

// Holds the settings both writing actions share, so that they differ only in title, prompt and
// tip.
WritingAction writingAction(const QString& title, const QString& prompt, const QString& tip)
{
    WritingAction action;
    action.title = title;
    action.prompt = prompt;
    action.tip = tip;
    action.keyb = QStringLiteral("1");
    action.temperature = 0.3;
    action.out = QStringLiteral(" ");
    action.maxTokens = 2500;
    return action;
}

bool isMailApp(const QString& appId)
{
    // The identifier is lowered before the lookup, so entries in the list must be lower case to
    // match. The browser test in `handleAction` relies on the same rule.
    return overlayAppLists().mailApps.contains(appId.toLower());
}

// Linux browsers take no scripts, so the script's empty answer falls back to where the desktop
// exposes the page: the text of the web document the field sits in (the field itself outside any).
// A page without readable text keeps the field's own text, so the chat never starts empty.
QString pageBody(const OverlayField& field, ScriptRunner& scripts)
{
    AccessibleElementPtr document = field.element;
    // Climbs from the field itself and stops at the nearest web area, so a field in an embedded
    // document yields that document and not the outer page.
    for (AccessibleElementPtr element = field.element; element; element = element->parent()) {
        if (element->text(AXAttribute::Role).value_or(QString()) == AXRole::webArea) {
            document = element;
            break;
        }
    }
    const QString body = getWebPageBody(field.appId, document.get(), scripts);
    print(QStringLiteral("webPageBody, length"), body.size());
    return body.isEmpty() ? field.content : body;
}

} // namespace handler_detail

WritingAction continueWritingAction(const QString& thread)
{
    return handler_detail::writingAction(
        QStringLiteral("Continue writing"), continueWritingPrompt(thread), QStringLiteral("Complete the sentence"));
}

WritingAction expandAction(const QString& toneExamples, const QString& thread)
{
    return handler_detail::writingAction(
        QStringLiteral("Expand"), expandPrompt(toneExamples, thread), QStringLiteral("Expand the sentence"));
}

OverlayActionHandler::OverlayActionHandler(OverlayServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{ }

void OverlayActionHandler::handleAction(OverlayActionType action, const OverlayField& field)
{
    // The field's text never reaches the log: its length and the action do.
    print(QStringLiteral("Overlay action ") + rawValue(action) + QStringLiteral(" on ")
        + QString::number(field.content.size()) + QStringLiteral(" characters"));
    OverlayRoutes& routes = m_services.routes;
    switch (action) {
    case OverlayActionType::summary:
        routes.runPaletteCommand(
            { QStringLiteral("Summarize - Web Page"), QStringLiteral("list.bullet"), true, field.content });
        break;
    case OverlayActionType::elif:
        routes.runPaletteCommand({ QStringLiteral("ELIF"), QStringLiteral("list.bullet"), true, field.content });
        break;
    case OverlayActionType::replyEmail:
        // No text is passed, which tells the command to read the mail itself.
        routes.runPaletteCommand(
            { QStringLiteral("Reply - Email Thread"), QStringLiteral("arrowshape.turn.up.left"), false, std::nullopt });
        break;
    case OverlayActionType::qa:
        routes.openPalette(field.content, QString());
        break;
    case OverlayActionType::translate:
        routes.openPaletteAndEnter(field.content, QStringLiteral("Translate it to language 'en':"));
        break;
    case OverlayActionType::addToBrain:
        routes.openPalette(field.content, QStringLiteral("Add to Brain"));
        break;
    case OverlayActionType::chat:
        // A browser field holds only what was typed in it, so the page is read first, which takes
        // a wait; other applications open the chat at once with the field's text.
        if (overlayAppLists().browsers.contains(field.appId.toLower())) {
            detach(chatOnPage(field), QStringLiteral("Overlay chat"));
        } else {
            // The title is the first 25 user-visible characters of the trimmed text, while the
            // message sent keeps the text untrimmed.
            routes.openChat(firstGraphemes(field.content.trimmed(), 25), field.content);
        }
        break;
    case OverlayActionType::continueWriting: {
        // In mail applications the field can also contain the quoted conversation, which is
        // removed so that the model continues only the user's own words.
        const QString text = handler_detail::isMailApp(field.appId) ? removeMailThread(field.content) : field.content;
        routes.runWritingCommand(continueWritingAction(QString()), text);
        break;
    }
    case OverlayActionType::expandEmail:
        detach(expand(field), QStringLiteral("Overlay expand"));
        break;
    }
}

// `field` is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
QCoro::Task<void> OverlayActionHandler::chatOnPage(OverlayField field)
{
    QPointer<OverlayActionHandler> self(this);
    // Climbing the element tree and running scripts can be slow, so both happen off the GUI
    // thread. The task holds its own copy of the field and never touches the handler.
    auto reading = readOffThread(m_services.accessibility,
        [field, scripts = &m_services.scripts] { return handler_detail::pageBody(field, *scripts); });
    const QString content = co_await std::move(reading);
    // The handler may have been destroyed during the wait; `m_services` must not be used before
    // this check.
    if (!self) {
        co_return;
    }
    m_services.routes.openChat(firstGraphemes(content.trimmed(), 25), content);
}

QCoro::Task<ExpandOutcome> OverlayActionHandler::expand(OverlayField field)
{
    QPointer<OverlayActionHandler> self(this);
    // A local copy, so the steps after a wait do not go through the handler's member. It holds
    // references, so the services themselves must outlive the run.
    OverlayServices services = m_services;
    const QString text = handler_detail::isMailApp(field.appId) ? removeMailThread(field.content) : field.content;
    // Asks for the answer without placing it, since the short-hand may be deleted only once the
    // replacement is in hand.
    auto asking = services.routes.writeOnly(expandAction(services.routes.firstToneExamples(), QString()), text);
    const Result<QString> expansion = co_await std::move(asking);
    // With the handler gone there is no one to emit `expandFinished`, so this path reports only
    // through the return value.
    if (!self) {
        co_return ExpandOutcome::Failed;
    }
    ExpandOutcome outcome = ExpandOutcome::Pasted;
    if (!expansion) {
        // The short-hand stays as the user typed it.
        outcome = ExpandOutcome::Failed;
    } else {
        auto checking
            = readOffThread(services.accessibility, [accessibility = &services.accessibility, element = field.element] {
                  // The user may have moved on while the engine worked, so the focus is read
                  // afresh. An unknown element or no focused one counts as moved, which keeps the
                  // keys from deleting text in some other field.
                  const AccessibleElementPtr focused = accessibility->focusedElement();
                  return element && focused && focused->isSameElement(*element);
              });
        const bool sameField = co_await std::move(checking);
        if (!self) {
            co_return ExpandOutcome::Failed;
        }
        // Must be read before the expansion is written, or the user's own content would be lost.
        const ClipboardContent previous = services.clipboard.read();
        (void)services.clipboard.setText(*expansion);
        // The expansion is already on the clipboard here, so in both failing cases the user can
        // still paste it by hand; for that reason the old content is not restored then.
        if (!sameField) {
            // The order matters and the chain stops at the first failure: without a selection
            // nothing is deleted, and without the deletion nothing is pasted.
            outcome = ExpandOutcome::FocusMoved;
        } else if (!services.keys.isAvailable() || !services.keys.selectToLineStart() || !services.keys.deleteBackward()
            || !services.keys.sendPaste()) {
            outcome = ExpandOutcome::KeysUnavailable;
        }
        if (outcome == ExpandOutcome::Pasted) {
            // The field reads the clipboard when it handles the paste, so the user's own content
            // comes back only after it had the time to; anything copied meanwhile stays.
            const qint64 ours = services.clipboard.changeCount();
            Clipboard* clipboard = &services.clipboard;
            // The lambda takes the clipboard's own address and copies of the rest, because this
            // coroutine has ended by the time it runs. With `this` as context, destroying the
            // handler cancels the restore.
            QTimer::singleShot(clipboardRestoreDelay, this, [clipboard, previous, ours] {
                // `ours` was read after the expansion was written. If it was 7 and the count is
                // now 8, something newer was copied and must not be overwritten.
                if (clipboard->changeCount() != ours) {
                    return;
                }
                (void)(previous.isEmpty() ? clipboard->clear() : clipboard->write(previous));
            });
        }
    }
    // Reached on success and failure alike as long as the handler lives, so a listener hears of
    // runs that `handleAction` detached.
    Q_EMIT expandFinished(outcome);
    co_return outcome;
}

} // namespace corvane::overlay

#include "moc_OverlayActionHandlers.cpp"
