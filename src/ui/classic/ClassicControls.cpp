/*
 * Builds the shared link button and titled editor page, screens addresses before opening them, and
 * moves the OpenAI key to and from the secret store. A key request enters through a plain
 * function, which hands its arguments to a coroutine and does not wait for its result. The
 * coroutine holds its own copies of those arguments across the wait and answers through a
 * callback. Reading and saving use the same service and account names, so both reach one entry.
 */
#include "ui/classic/ClassicControls.h"

#include "ai/settings/LegacyKeyMigration.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/SecretStore.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace corvane::ui::classic {

QPushButton* linkButton(const QString& text, QWidget* parent)
{
    auto* link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(corvaneFont(TextStyleType::lightText, 12));
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
                            .arg(cssColor(KitColor::webLinkText().current())));
    return link;
}

void openAddress(const UrlOpener& openUrl, const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // QUrl reports the scheme in lower case, so an address typed with HTTPS passes too. A bare
    // host name has an empty scheme and opens nothing.
    if (url.isValid() && (scheme == u"https" || scheme == u"http" || scheme == u"mailto") && openUrl) {
        openUrl(url);
    }
}

namespace {

const QString openAIKeyAccount = QStringLiteral("openAIKey");

QCoro::Task<void> readKey(
    QPointer<QObject> owner, std::shared_ptr<SecretStore> secrets, std::function<void(const QString&)> done)
{
    auto getting = secrets->get(LegacyKeyMigration::secretService, openAIKeyAccount);
    Result<std::optional<SecretString>> key = co_await std::move(getting);
    // The owner may be destroyed while the store answers; its QPointer is then null and the
    // callback, which may reach into the owner, is not run.
    if (owner) {
        // Two tests are needed: the first for a failed read, the second for a successful read that
        // found no key. Both end as an empty string.
        done(key && *key ? (*key)->reveal() : QString());
    }
}

QCoro::Task<void> saveKey(QPointer<QObject> owner, std::shared_ptr<SecretStore> secrets, QString key,
    std::function<void(const QString&)> check)
{
    if (secrets) {
        // SecretString gets a copy because the key is used again for the check below.
        auto setting = secrets->set(LegacyKeyMigration::secretService, openAIKeyAccount, SecretString(key));
        Result<void> stored = co_await std::move(setting);
        if (!stored) {
            print("The OpenAI key was not stored: ", stored.error());
        }
    }
    if (owner && check) {
        check(key);
    }
}

} // namespace

void readOpenAIKey(QObject* owner, std::shared_ptr<SecretStore> secrets, std::function<void(const QString&)> done)
{
    if (!secrets) {
        done(QString());
        return;
    }
    detach(readKey(owner, std::move(secrets), std::move(done)), QStringLiteral("Reading the OpenAI key"));
}

void saveOpenAIKey(
    QObject* owner, std::shared_ptr<SecretStore> secrets, QString key, std::function<void(const QString&)> check)
{
    detach(
        saveKey(owner, std::move(secrets), std::move(key), std::move(check)), QStringLiteral("Saving the OpenAI key"));
}

TitledEditorPage addTitledEditorPage(QStackedWidget* pages, const QString& label)
{
    auto* scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* editor = new QWidget(scroll);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(10, 10, 10, 10);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(makeKitText(KitTextStyle::regular, label, editor));
    titleRow->addStretch(1);
    QPushButton* help = linkButton(QStringLiteral("Need help?"), editor);
    titleRow->addWidget(help);
    column->addLayout(titleRow);
    auto* title = new QLineEdit(editor);
    title->setPlaceholderText(QStringLiteral("Enter your title"));
    column->addWidget(title);
    scroll->setWidget(editor);
    pages->addWidget(scroll);
    // The first member is the editor inside the scroll area, while the stack holds the scroll area
    // itself, so the stack cannot be switched by passing it `page`.
    return { editor, column, help, title };
}

} // namespace corvane::ui::classic
