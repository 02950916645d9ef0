/*
 * Composes the sample texts for trying the program out and shows the window that offers them. A
 * click on the Gmail button combines the compose page, recipient and key names given at
 * construction into one URL and hands that to the opener. The helper functions hold no state, and
 * an unusable compose page comes back from them as an empty URL, which the view tests before
 * opening anything. Skip only emits a signal; closing the window is left to whoever listens.
 */
#include "ui/classic/CorvaneTryView.h"

#include "desktop/ShortcutNames.h"
#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace tryIt {

// The mistakes in the sample paragraph are material for the 'Fix grammar' tip, so correcting them
// would leave that tip nothing to show. Empty strings in the list become blank lines when joined.
QString notesSample(const QString& keys)
{
    return QStringList { QStringLiteral("Getting started with Corvane"), QString(), QStringLiteral("Part 1:"),
        QString(),
        QStringLiteral("Tip: Select the text below and click the floating Corvane icon or press (") + keys
            + QStringLiteral("). Once the Corvane command bar appears, select 'Fix grammar.'"),
        QString(),
        QStringLiteral("Corvane is your personal AI writing assistant for Linux. It work on top of all apps. This "
                       "message have grammar mistakes."),
        QString(), QString(), QString(), QString(), QStringLiteral("Part 2:"), QString(),
        QStringLiteral("Tip: Use ") + keys
            + QStringLiteral(" to open the Zudav Adiduda bar. Ask a quick question, 'What is the capital of "
                             "Switzerland?'"),
        QString(), QStringLiteral("Tip: You can select text on any app and invoke Corvane by pressing ") + keys + u'.' }
        .join(u'\n');
}

// Here the keys appear twice, and a line break is added at the end because join puts breaks only
// between entries. The curly quotes are not ASCII; they travel in the URL as percent-encoded
// UTF-8, so U+201C becomes %E2%80%9C.
QString mailSample(const QString& keys)
{
    return QStringList { QStringLiteral("Getting started with Corvane"), QString(), QStringLiteral("Part 1:"),
        QString(),
        QStringLiteral("Tip: Select the text below  and click the floating Corvane icon or press (") + keys
            + QStringLiteral("). Once Corvane command bar appears, select \u201CFix grammar\u201D"),
        QString(),
        QStringLiteral("Corvane is your Personal AI Write Assistant for Linux. It work on top of all apps. This "
                       "message have grammar mistakes."),
        QString(), QString(),
        QStringLiteral("Tip: Then tap the diff window (a small Corvane icon) to see the changes made."), QString(),
        QString(), QStringLiteral("Part 2:"), QString(),
        QStringLiteral("Tip: Type ") + keys
            + QStringLiteral(" to open the Zudav Adiduda bar. Ask a quick question, \u201CWhat is the capital of "
                             "Switzerland\u201D") }
               .join(u'\n')
        + u'\n';
}

QUrl gmailComposeUrl(const QUrl& composePage, const QString& recipient, const QString& keys)
{
    if (!composePage.isValid() || (composePage.scheme() != u"https" && composePage.scheme() != u"http")) {
        return QUrl();
    }
    // The values are encoded one by one before being joined, so an & or = inside the text cannot
    // start a new parameter. "Ctrl + K" becomes Ctrl%20%2B%20K, a line break becomes %0A, and the
    // recipient keeps its @.
    const QByteArray query = QByteArray("fs=1&tf=cm&source=mailto&su=") + QUrl::toPercentEncoding(subject)
        + QByteArray("&to=") + QUrl::toPercentEncoding(recipient, "@") + QByteArray("&body=")
        + QUrl::toPercentEncoding(mailSample(keys));
    QUrl url = composePage;
    // This replaces a query already in the configured page, while its path stays. The encoded text
    // is plain ASCII, so fromLatin1 loses nothing, and strict mode rejects a malformed query,
    // which the validity test then turns into an empty URL.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QString paletteKeysText(std::optional<QKeyCombination> combination)
{
    return combination ? keyNames(*combination).join(QStringLiteral(" + ")) : noPaletteKeys;
}

} // namespace tryIt

CorvaneTryView::CorvaneTryView(
    UrlOpener openUrl, QUrl composePage, QString recipient, QString paletteKeys, bool notesAvailable, QWidget* parent)
    : QWidget(parent)
    , m_openUrl(std::move(openUrl))
    , m_composePage(std::move(composePage))
    , m_recipient(std::move(recipient))
    , m_paletteKeys(std::move(paletteKeys))
{
    setObjectName(QStringLiteral("corvaneTryView"));
    setFixedSize(600, 300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 25, 10, 10);
    column->setSpacing(10);
    auto* heading = new CorvaneText(
        QStringLiteral("Test Drive Corvane"), TextStyleType::bold, 30, KitColor::primary(), 1.0, this);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    CorvaneText* lead = makeKitText(
        KitTextStyle::light, QStringLiteral("Just so you know, Corvane works on top of all your apps"), this);
    lead->setAlignment(Qt::AlignCenter);
    column->addWidget(lead);
    column->addSpacing(25);
    // Made without a parent; adding it to the column, which already belongs to this view, makes
    // the view its owner. The Gmail button below relies on the same.
    m_notes = new SubmitButtonView(QStringLiteral("Notes"));
    m_notes->setObjectName(QStringLiteral("tryNotes"));
    m_notes->setSystemIcon(QStringLiteral("note.text"));
    column->addWidget(m_notes, 0, Qt::AlignHCenter);
    if (!notesAvailable) {
        // Pasting into a new note scripts another application, which this desktop does not offer.
        m_notes->setActionDisabled(true);
        m_notes->setToolTip(QStringLiteral("Not available on Linux"));
        CorvaneText* unavailable = makeKitText(KitTextStyle::light, QStringLiteral("Not available on Linux"), this);
        unavailable->setObjectName(QStringLiteral("notesUnavailable"));
        unavailable->setAlignment(Qt::AlignCenter);
        column->addWidget(unavailable);
    }
    column->addSpacing(10);
    m_gmail = new SubmitButtonView(QStringLiteral("Gmail"));
    m_gmail->setObjectName(QStringLiteral("tryGmail"));
    column->addWidget(m_gmail, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    auto* skip = new QPushButton(QStringLiteral("Skip"), this);
    skip->setObjectName(QStringLiteral("trySkip"));
    skip->setFlat(true);
    skip->setCursor(Qt::PointingHandCursor);
    skip->setFont(corvaneFont(TextStyleType::lightText, 12));
    m_skip = skip;
    column->addWidget(skip, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_gmail, &QPushButton::clicked, this, &CorvaneTryView::openMailSample);
    // The timer is tied to this view, so if the view is destroyed before the event loop runs
    // again, the signal is not sent.
    connect(skip, &QPushButton::clicked, this, [this] {
        // After the click has been handled: the window and this view go.
        QTimer::singleShot(0, this, [this] {
            print("Close video");
            Q_EMIT closeRequested();
        });
    });
}

void CorvaneTryView::openMailSample()
{
    const QUrl url = tryIt::gmailComposeUrl(m_composePage, m_recipient, m_paletteKeys);
    if (!url.isValid()) {
        print("Invalid URL specified.");
    } else if (m_openUrl) {
        m_openUrl(url);
    }
    // Logged for each click, also when the URL was invalid or no opener was set, so the event
    // counts attempts, not opened pages.
    trackLog(QStringLiteral("User.Onboarding.Try.Mail"), { { QStringLiteral("info"), QStringLiteral("Mail") } });
}

} // namespace corvane::ui

#include "moc_CorvaneTryView.cpp"
