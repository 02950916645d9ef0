#pragma once

#include "platform/Clipboard.h"
#include "text/Markdown.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace corvane {

class Accessibility;
class AlertService;
class SyntheticKeys;

/// Takes the selection of the front application by a synthetic Copy, reads it in the richest
/// form the source offers, gives the user's own clipboard back, and later pastes generated text
/// into that application in the same form. GUI thread only.
class SelectionCapture : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        std::shared_ptr<Clipboard> clipboard;
        std::shared_ptr<SyntheticKeys> keys;
        std::shared_ptr<Accessibility> accessibility;
        std::shared_ptr<AlertService> alerts;
        /// How long the front application gets to answer the Copy.
        std::chrono::milliseconds copyDelay { 250 };
        /// How long the front application gets to take a paste before the user's clipboard is
        /// given back.
        std::chrono::milliseconds restoreDelay { 1000 };
    };

    /// Applications whose selection is always read and written as plain text (code editors,
    /// spreadsheets).
    static const QStringList& plainTextApps();
    /// Web pages that take plain text only (online spreadsheets and tables).
    static bool plainTextPage(const QString& url);
    /// The content in the richest form allowed for that application and page, and that form.
    static std::pair<QString, PasteType> richestForm(
        const ClipboardContent& content, const QString& appId, const QString& url);

    explicit SelectionCapture(Services services, QObject* parent = nullptr);

    /// A capture, counted from when it began.
    struct Claim
    {
        quint64 generation = 0;
        quint64 abandoned = 0;
    };
    /// Begins a capture, before anything of the front application is read for it: every capture
    /// begun earlier and still under way ends with nothing from now on, sending no Copy and
    /// telling the user nothing. How far an earlier one has come depends only on how soon the
    /// desktop answered its reads.
    Claim claim() { return Claim { ++m_captureGeneration, m_abandoned }; }
    /// A later capture began, or the captures under way were abandoned, since `claim`.
    bool overtaken(const Claim& claim) const
    {
        return claim.generation != m_captureGeneration || claim.abandoned != m_abandoned;
    }

    /// The selected text as Markdown (HTML and RTF converted, plain text as it is); nothing when
    /// nothing was selected, in which case the user is told and the previous clipboard content
    /// is never passed on as if it were the selection. The user's clipboard is restored either way.
    /// Whether the focused element reports a selection is read through the accessibility
    /// service's own thread first. A capture overtaken before its Copy ends with nothing, sending
    /// no Copy and telling the user nothing; one overtaken during its Copy wait ends with nothing
    /// too, and gives the user's clipboard back unless a later capture's Copy went out meanwhile
    /// (that one gives it back).
    /// With `filesToo`, a Copy that gives local files (a file manager's selection) is taken as
    /// those files: the text is then empty, `capturedFiles()` names them and nobody is told that
    /// nothing was selected.
    /// `copySent` is called right after the Copy went out, while the front application still has
    /// the keyboard: from then on this program's windows may take it.
    QCoro::Task<std::optional<QString>> getData(
        QString appId, QString url, bool filesToo = false, std::function<void()> copySent = {})
    {
        return getData(claim(), std::move(appId), std::move(url), filesToo, std::move(copySent));
    }
    /// As above, for the capture `claim` began.
    QCoro::Task<std::optional<QString>> getData(
        Claim claim, QString appId, QString url, bool filesToo, std::function<void()> copySent);
    /// The files the last capture found instead of text; empty after any other capture.
    QStringList capturedFiles() const { return m_files; }
    /// A capture under way that has not sent its Copy yet sends none and ends with nothing,
    /// telling the user nothing (a window of this program has the keyboard now).
    void abandon() { ++m_abandoned; }
    /// The program quits: every capture under way ends with nothing on the next turn, a capture
    /// in its Copy wait too, giving the user's clipboard back; later ones end at once. A waiting
    /// capture keeps its host (and every service the host holds) alive, so its wait must not
    /// depend on a timer that a quitting program may never let fire.
    void close();

    /// The form the last capture found; the next paste uses it.
    PasteType textType() const { return m_capture.textType; }
    /// The selection was taken from the desktop's own selection, which is plain text: the next
    /// paste writes plain text too.
    void tookDesktopSelection(const QString& selected)
    {
        m_capture.textType = PasteType::Plain;
        m_selected = selected;
    }
    /// Writes `markdown` in the form of the last capture and pastes it into the front application,
    /// then gives the user's clipboard back (unless they copied something else meanwhile). False
    /// when the desktop allows no synthetic keys (the text then stays on the clipboard).
    bool pasteBack(const QString& markdown);
    /// As `pasteBack`, for an answer meant to take the place of the captured selection in the
    /// application `appId`: where that application's paste leaves the selection in place, the
    /// selection is deleted first, but only while the desktop still shows it selected there.
    bool replaceSelection(const QString& markdown, const QString& appId);
    /// Applications whose paste inserts at the caret and keeps the selected text (Tk on X11).
    static const QStringList& pasteKeepsSelectionApps();
    /// Puts `markdown` on the clipboard in the form of the last capture; false when it was refused.
    bool writeInForm(const QString& markdown);

    static inline const QString nothingSelectedTitle = QStringLiteral("No text selected");

private:
    void restore(const ClipboardContent& previous);
    bool paste(const QString& markdown, bool deleteSelectionFirst);
    /// The captured selection is still the one the desktop shows selected.
    bool selectionStillHeld() const;

    Services m_services;
    CaptureFormat m_capture;
    QStringList m_files;
    /// The plain text of the last captured selection.
    QString m_selected;
    quint64 m_captureGeneration = 0;
    quint64 m_abandoned = 0;
    bool m_closed = false;
    /// The timers of the Copy waits under way; `close` cuts them short.
    QList<QTimer*> m_copyWaits;
    /// The user's own clipboard while a Copy of ours may be on it, and the capture that gives it
    /// back: the one whose Copy went out last. A capture that takes over from one overtaken in
    /// its Copy wait keeps this, not the selection that Copy put there.
    struct HeldClipboard
    {
        ClipboardContent content;
        quint64 heldBy = 0;
    };
    std::optional<HeldClipboard> m_usersClipboard;
};

} // namespace corvane
