// bench-deps: corvane_app
// redact_text FILE...
// Each FILE is one conversation, its turns parted by a line holding only "---". The turns are redacted in order in one
// conversation's scope by the redactor the program composes, as the chat sends them; per turn one JSON line: the turn's
// number, the text as it leaves, and what the screen shows for a reply that repeats the sent text word for word.
#include "ai/provider/ConversationRedaction.h"
#include "app/AppEnvironment.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvane;

namespace {

QByteArray jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QStringList turnsOf(const QString& conversation)
{
    static const QRegularExpression parting(QStringLiteral("\\r?\\n---[ \\t]*\\r?\\n"));
    QString text = conversation;
    if (text.startsWith(QStringLiteral("---\n"))) {
        text.remove(0, 4);
    }
    QStringList turns = text.split(parting);
    for (QString& turn : turns) {
        while (turn.endsWith(u'\n') || turn.endsWith(u'\r')) {
            turn.chop(1);
        }
    }
    turns.removeIf([](const QString& turn) { return turn.trimmed().isEmpty(); });
    return turns;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: redact_text FILE...\n");
        return 2;
    }
    QList<QStringList> conversations;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "redact_text: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            return 2;
        }
        conversations.append(turnsOf(QString::fromUtf8(file.readAll())));
    }

    // The program's redaction over settings of its own, so a user's choices neither steer nor see it.
    QTemporaryDir home;
    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json")));
    environment.storeFolder = home.path();
    environment.composeRedaction();

    for (const QStringList& turns : std::as_const(conversations)) {
        ConversationRedaction conversation(environment.redactor);
        for (qsizetype i = 0; i < turns.size(); ++i) {
            const ConversationRedaction::Outbound sent = conversation.redactOutbound(
                turns[i], QStringLiteral("redact_text"), QStringLiteral("redact_text"), false);
            const QString restored = conversation.restore(sent.text, QStringLiteral("redact_text"));
            std::printf("{\"turn\": %lld, \"sent\": %s, \"restored\": %s}\n", static_cast<long long>(i + 1),
                jsonString(sent.text).constData(), jsonString(restored).constData());
        }
    }
    return 0;
}
