#pragma once

#include "ui/kit/WebPageSheet.h"

#include <QKeyCombination>
#include <QUrl>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace corvane::ui {

class SubmitButtonView;

namespace tryIt {

/// The sample the Notes button would paste into a new note; its tips tell the user to press `keys`.
QString notesSample(const QString& keys);
/// The sample the Gmail button puts into the compose page's body; its tips tell the user to press `keys`.
QString mailSample(const QString& keys);
/// The compose page with the fixed subject, `recipient` and the mail sample. Every value is
/// percent-encoded strictly (only unreserved characters stay), so "+" in "Ctrl + Alt + Space" reaches
/// the page as a plus, not a space.
QUrl gmailComposeUrl(const QUrl& composePage, const QString& recipient, const QString& keys);
/// What the samples say to press while the palette has no shortcut.
inline const QString noPaletteKeys = QStringLiteral("the shortcut you set in Preferences → Shortcuts");
/// The palette's keys as the samples name them ("Ctrl + Alt + Space").
QString paletteKeysText(std::optional<QKeyCombination> combination);

inline const QString subject = QStringLiteral("The Impact of Artificial Intelligence");
/// Settings of the deployment: the compose page and the address the sample is sent to.
inline const QString composePageKey = QStringLiteral("gmailComposePage");
inline const QString defaultComposePage = QStringLiteral("https://mail.google.com/mail/u/0/");

} // namespace tryIt

/// The "Test Drive Corvane" window's content: the Gmail sample opens the compose page in the
/// browser; the Notes sample needs the scripting of another application, which this desktop does
/// not offer, so its button is disabled and says so; Skip asks the window to close.
class CorvaneTryView : public QWidget
{
    Q_OBJECT
public:
    /// `paletteKeys` are the keys the hot keys bind to the palette, as the samples name them.
    CorvaneTryView(UrlOpener openUrl, QUrl composePage, QString recipient, QString paletteKeys, bool notesAvailable,
        QWidget* parent = nullptr);

    SubmitButtonView* notesButton() const { return m_notes; }
    SubmitButtonView* gmailButton() const { return m_gmail; }
    QAbstractButton* skipButton() const { return m_skip; }

Q_SIGNALS:
    void closeRequested();

private:
    void openMailSample();

    UrlOpener m_openUrl;
    QUrl m_composePage;
    QString m_recipient;
    QString m_paletteKeys;
    SubmitButtonView* m_notes;
    SubmitButtonView* m_gmail;
    QAbstractButton* m_skip;
};

} // namespace corvane::ui
