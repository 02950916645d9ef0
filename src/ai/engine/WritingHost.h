#pragma once

#include "text/Markdown.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace corvane {

/// How the main window's chat is opened with a question.
struct ChatOpening
{
    QString question;
    bool hideFirst = false;
    QString model;
    QString provider;
    QString brainName;
    double temperature = 0.5;
    QString segmentIcon = QStringLiteral("dashboard");
    QString selectedContent = QStringLiteral("file");
    QString initialSourceTab = QStringLiteral("All");
    /// A stored thread to open and send in; none sends in the chat the window shows.
    std::optional<QUuid> threadId;
    QString threadTitle;
    /// Set for an explanation of code: once the chat's answer is whole it opens in the explain
    /// window too, whose "Tell me more" asks again with this instruction.
    std::optional<QString> explainInstruction;
};

/// What the front application had selected: text, or the files a file manager's selection names
/// (then the text is empty).
struct CapturedSelection
{
    QString text;
    QStringList files;
};

/// A command-palette item that shows a snippet's result in the palette's preview.
struct PaletteSnippetItem
{
    QString name;
    QString imageName = QStringLiteral("book");
};

/// The application shell's side of the writing features: the busy indicators, the windows, and
/// the front application the selected text came from. The engine never reaches a window itself.
/// GUI thread.
class WritingHost
{
public:
    virtual ~WritingHost() = default;

    /// The busy indicators (template spinner, pulsing status icon, loading panel at the pointer)
    /// on or off. The engine counts its commands and calls this only when the first starts and
    /// when the last ends.
    virtual void setBusy(bool busy) = 0;
    /// Remembers where the pointer is, for the loading panel and the difference view.
    virtual void recordPointer() = 0;

    virtual void openGenericWindow(const QString& title, const QString& message) = 0;
    /// The error window ("Backend Error", …); `image` names its picture or is empty.
    virtual void openErrorWindow(const QString& title, const QString& message, const QString& image) = 0;
    virtual void openPresentationWindow(const QString& title) = 0;
    virtual void openRepurposeWindow(const QString& title, const QString& message) = 0;
    /// Reads the front window (application, page address) first, then opens the reply window.
    virtual void openReplyEmailWindow(const QString& title, const QString& message) = 0;
    virtual void openChat(const ChatOpening& opening) = 0;
    virtual void openSuperCommand(const QString& text, const QString& filter, const PaletteSnippetItem& item) = 0;

    /// Brings the source window back and pastes the text into its focused field.
    virtual void pasteIntoSource(const QString& text) = 0;
    /// Offers the word difference between the user's text and the new one beside the text.
    virtual void offerDiff(const QString& original, const QString& changed) = 0;
    /// The selected text of the front application (recording that application and its page);
    /// empty when nothing is selected.
    virtual QCoro::Task<QString> captureSelection() = 0;
    /// The same capture for a caller that can take files: a selection of files is answered as
    /// their paths, without telling the user that no text was selected. `copySent` is called once
    /// the Copy has gone to the front application (not at all when none was sent): a window of
    /// this program that took the keyboard before then would take that Copy itself.
    virtual QCoro::Task<CapturedSelection> captureSelectionOrFiles(std::function<void()> copySent) = 0;
    /// A window of this program took the keyboard for something else: a capture still under way
    /// sends no Copy any more (it would reach that window) and ends with nothing, telling the user
    /// nothing. One whose Copy went out already ends as it would.
    virtual void abandonCapture() = 0;
    /// The kind of the last captured text.
    virtual PasteType capturedTextType() const = 0;
    /// The open e-mail thread or page text of the recorded front application; empty when unreadable.
    virtual QString frontApplicationMessages() = 0;
    /// The title of the front application's focused window.
    virtual QString activeWindowTitle() = 0;
    /// The recorded front application.
    virtual QString activeApp() const = 0;
    /// The address of the page the front application shows ("" where the desktop does not tell
    /// it), read without holding up the caller's thread.
    virtual QCoro::Task<QString> readActiveUrl() = 0;
};

} // namespace corvane
