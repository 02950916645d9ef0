/*
 * Builds two setup steps: one takes an OpenAI key into the secret store, the other reports whether
 * accessibility access is on. In OpenAIKeys, typing, the finished read of the stored key and the
 * first show all lead to one single-shot timer, whose timeout runs settled() to save the field's
 * text. The read and the first show may come in either order, so m_loaded and m_shownOnce let
 * whichever comes last start the timer. AccessCheck does its work in its constructor and keeps the
 * answer in m_trusted.
 */
#include "ui/classic/SetupSteps.h"

#include "ai/settings/LegacyKeyMigration.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/Accessibility.h"
#include "platform/SecretStore.h"
#include "ui/classic/ClassicControls.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

OpenAIKeys::OpenAIKeys(std::shared_ptr<SecretStore> secrets, std::function<void(const QString&)> changeOpenAIKey,
    UrlOpener openUrl, std::chrono::milliseconds settle, QWidget* parent)
    : QWidget(parent)
    , m_secrets(std::move(secrets))
    , m_changeOpenAIKey(std::move(changeOpenAIKey))
{
    setObjectName(QStringLiteral("openAIKeysStep"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->addSpacing(80);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("stepKeyField"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setFixedWidth(350);
    m_key->setFont(corvaneFont(TextStyleType::lightText, 20));
    column->addWidget(m_key, 0, Qt::AlignHCenter);
    column->addSpacing(80);
    CorvaneText* heading = makeKitText(KitTextStyle::header, QStringLiteral("Enter Your OpenAI Key"), this);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(20);
    CorvaneText* help = makeKitText(KitTextStyle::link,
        QStringLiteral("You need to get your OpenAI key.\n\nIt only takes a few mins. Check out"), this);
    help->setAlignment(Qt::AlignCenter);
    column->addWidget(help);
    QPushButton* article = classic::linkButton(QStringLiteral("my article"), this);
    column->addWidget(article, 0, Qt::AlignHCenter);
    CorvaneText* privacy
        = makeKitText(KitTextStyle::link, QStringLiteral("This makes Corvane privacy-friendly."), this);
    privacy->setAlignment(Qt::AlignCenter);
    column->addWidget(privacy);
    column->addStretch(1);
    connect(article, &QPushButton::clicked, this, [openUrl] { classic::openAddress(openUrl, articleUrl); });

    // Configured before the key is read below, because the callback of that read may start the
    // timer. Single-shot makes one pause in typing lead to one save.
    m_settle.setSingleShot(true);
    m_settle.setInterval(settle);
    connect(&m_settle, &QTimer::timeout, this, &OpenAIKeys::settled);
    // Each keystroke starts the wait again; only the value the typing stops at goes on.
    connect(m_key, &QLineEdit::textEdited, this, [this] { m_settle.start(); });

    classic::readOpenAIKey(this, m_secrets, [this](const QString& key) {
        // Text already in the field wins over the stored key, so a late read does not overwrite
        // what the user has begun to type. setText() does not emit textEdited, so filling the
        // field here does not start the timer by itself.
        if (m_key->text().isEmpty()) {
            m_key->setText(key);
        }
        // Set even when the key came back empty: it records that the read has finished, not that a
        // key was found.
        m_loaded = true;
        // A stored key is checked once when the step shows.
        if (m_shownOnce && !m_key->text().isEmpty()) {
            m_settle.start();
        }
    });
}

// Covers a read that ended before the step was shown. Later shows skip the block, so coming back
// to the step does not send the same key again.
void OpenAIKeys::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_loaded && !m_key->text().isEmpty()) {
            m_settle.start();
        }
    }
}

void OpenAIKeys::settled()
{
    // The field is read at the timeout, not at the keystroke. With a settle time of 500 ms, edits
    // at 0, 300 and 600 ms give one call at about 1100 ms, with the text as it then stands.
    const QString key = m_key->text();
    // Clearing the field also starts the timer, so the timeout can find it empty; returning here
    // leaves the stored key alone.
    if (key.isEmpty()) {
        return;
    }
    classic::saveOpenAIKey(this, m_secrets, key, m_changeOpenAIKey);
}

// The answer is taken in the initializer list because both the log message and the state label
// below depend on it. Neither label is updated afterwards.
AccessCheck::AccessCheck(Accessibility& accessibility, QWidget* parent)
    : QWidget(parent)
    , m_trusted(accessibility.isTrusted(true))
{
    setObjectName(QStringLiteral("accessCheckStep"));
    if (!m_trusted) {
        print("please allow accessibility API access to this app.");
    }
    auto* column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->addSpacing(20);
    // This desktop asks nothing itself: its accessibility switch is turned on in its own settings.
    auto* steps = new QLabel(this);
    steps->setObjectName(QStringLiteral("accessSteps"));
    steps->setTextFormat(Qt::PlainText);
    steps->setWordWrap(true);
    steps->setFixedWidth(600);
    steps->setFont(corvaneFont(TextStyleType::lightText, 18));
    steps->setText(QStringLiteral(
        "Corvane needs Accessibility permissions to help you write across applications.\nTo enable it, follow these "
        "steps:\n1. Open your desktop's settings\n2. In \"Accessibility\", turn on \"Assistive technologies\" (or "
        "\"Screen reader support\")\n3. Then sign out and in again, and start \"Corvane\" once more.\n"));
    column->addWidget(steps, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    CorvaneText* caption = new CorvaneText(
        QStringLiteral("Enable Accessibility Access"), TextStyleType::bold, 12, KitColor::primary(), 1.0, this);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    auto* state = makeKitText(KitTextStyle::light,
        m_trusted ? QStringLiteral("Accessibility access is on.") : QStringLiteral("Accessibility access is off."),
        this);
    state->setObjectName(QStringLiteral("accessState"));
    state->setAlignment(Qt::AlignCenter);
    column->addWidget(state);
    column->addStretch(1);
}

} // namespace corvane::ui

#include "moc_SetupSteps.cpp"
