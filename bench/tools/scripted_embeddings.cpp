// bench-deps: corvane_foundation
// scripted_embeddings [--port P] [--dimension D] [--delay-ms MS] [--vectors md5|words] [--rate-limit N]
// A scripted OpenAI-compatible server on 127.0.0.1 for measuring indexing and retrieval without a
// network: POST /v1/embeddings answers one vector per text, after MS milliseconds when asked. With
// "md5" (the default) a vector is derived from the text's MD5, so equal texts get equal vectors;
// with "words" it is the text's hashed bag of words, so texts sharing words lie close, as a real
// model's would. POST /v1/chat/completions answers "{}" (streamed when asked), enough for the
// retrieval's helper steps. Prints its address, then serves until it is stopped. It announces a
// limit of N requests a minute (5,000 unless told, as a paid service tier does); with 0 it announces
// none, as a server on this computer, so the client does not pace by the minute and a run measures
// the indexing rather than the announced pace. Prints a line for each embeddings request with the
// texts it asked for.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Settings
{
    int dimension = 384;
    int delayMs = 0;
    bool words = false;
    int requestsPerMinute = 5000;
};

QJsonArray md5Vector(const QString& text, int dimension)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    QJsonArray vector;
    for (int d = 0; d < dimension; ++d) {
        vector.append(double(quint8(hash[d % hash.size()]) ^ quint8(d)) / 255.0);
    }
    return vector;
}

QJsonArray wordsVector(const QString& text, int dimension)
{
    std::vector<double> values(std::size_t(std::max(1, dimension)), 0.0);
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    auto it = word.globalMatch(text.toLower());
    while (it.hasNext()) {
        quint32 hash = 2166136261u;
        for (QChar c : it.next().captured()) {
            hash ^= c.unicode();
            hash *= 16777619u;
        }
        values[hash % values.size()] += (hash & 0x80000000u) ? -1.0 : 1.0;
    }
    double norm = 0;
    for (double v : values) {
        norm += v * v;
    }
    norm = norm > 0 ? std::sqrt(norm) : 1.0;
    QJsonArray vector;
    for (double v : values) {
        vector.append(v / norm);
    }
    return vector;
}

QByteArray embeddingsAnswer(const QByteArray& body, const Settings& settings)
{
    const QJsonArray input = QJsonDocument::fromJson(body).object().value(QStringLiteral("input")).toArray();
    QJsonArray data;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QString text = input[i].toString();
        const QJsonArray vector
            = settings.words ? wordsVector(text, settings.dimension) : md5Vector(text, settings.dimension);
        data.append(QJsonObject { { QStringLiteral("object"), QStringLiteral("embedding") },
            { QStringLiteral("index"), int(i) }, { QStringLiteral("embedding"), vector } });
    }
    const QJsonObject usage { { QStringLiteral("prompt_tokens"), int(input.size()) },
        { QStringLiteral("total_tokens"), int(input.size()) } };
    return QJsonDocument(
        QJsonObject { { QStringLiteral("object"), QStringLiteral("list") }, { QStringLiteral("data"), data },
            { QStringLiteral("model"), QStringLiteral("scripted") }, { QStringLiteral("usage"), usage } })
        .toJson(QJsonDocument::Compact);
}

/// Reads HTTP/1.1 requests with a Content-Length body off one connection and answers each in turn.
void serve(QTcpSocket* socket, Settings settings)
{
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, settings] {
        buffer->append(socket->readAll());
        while (true) {
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0) {
                return;
            }
            const QByteArray head = buffer->left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    length = line.mid(15).trimmed().toLongLong();
                }
            }
            if (buffer->size() < headerEnd + 4 + length) {
                return;
            }
            const QByteArray requestLine = head.left(head.indexOf("\r\n"));
            const QByteArray body = buffer->mid(headerEnd + 4, length);
            buffer->remove(0, headerEnd + 4 + length);
            QByteArray status = "200 OK";
            QByteArray type = "application/json";
            QByteArray answer;
            if (requestLine.startsWith("POST /v1/embeddings")) {
                answer = embeddingsAnswer(body, settings);
                // One line a request, so what a run asked for can be counted from the output.
                std::printf("embeddings_request texts=%lld\n",
                    qlonglong(QJsonDocument::fromJson(body).object().value(QStringLiteral("input")).toArray().size()));
                std::fflush(stdout);
            } else if (requestLine.startsWith("POST /v1/chat/completions")) {
                if (QJsonDocument::fromJson(body).object().value(QStringLiteral("stream")).toBool()) {
                    type = "text/event-stream";
                    answer = "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"{}\"}}]}\n\n"
                             "data: [DONE]\n\n";
                } else {
                    answer = R"({"choices":[{"index":0,"finish_reason":"stop",)"
                             R"("message":{"role":"assistant","content":"{}"}}]})";
                }
            } else {
                status = "404 Not Found";
                answer = R"({"error":{"message":"no such route"}})";
            }
            // The limit header a real service sends. Without it a client talking to 127.0.0.1 takes the
            // server for one on this computer, with no quota to keep.
            const QByteArray limit = settings.requestsPerMinute > 0
                ? "\r\nx-ratelimit-limit-requests: " + QByteArray::number(settings.requestsPerMinute)
                : QByteArray();
            const QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + limit
                + "\r\nContent-Length: " + QByteArray::number(answer.size()) + "\r\n\r\n" + answer;
            QPointer<QTcpSocket> target(socket);
            QTimer::singleShot(settings.delayMs, socket, [target, reply] {
                if (target) {
                    target->write(reply);
                }
            });
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Settings settings;
    quint16 port = 0;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--port") {
            port = quint16(arguments[i + 1].toUInt());
        } else if (arguments[i] == u"--dimension") {
            settings.dimension = arguments[i + 1].toInt();
        } else if (arguments[i] == u"--delay-ms") {
            settings.delayMs = arguments[i + 1].toInt();
        } else if (arguments[i] == u"--vectors") {
            settings.words = arguments[i + 1] == u"words";
        } else if (arguments[i] == u"--rate-limit") {
            settings.requestsPerMinute = std::max(0, arguments[i + 1].toInt());
        }
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "scripted_embeddings: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, settings] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            serve(socket, settings);
        }
    });
    std::printf("http://127.0.0.1:%u\n", server.serverPort());
    std::fflush(stdout);
    return app.exec();
}
