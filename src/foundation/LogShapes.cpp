#include "foundation/LogShapes.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

namespace corvane {

namespace {
// A suffix worth showing is short and plain ("md", "docx"); anything else after the last dot is
// part of the name the user chose ("Notes.Anna Smith").
bool isPlainSuffix(const QString& suffix)
{
    if (suffix.isEmpty() || suffix.size() > 8) {
        return false;
    }
    for (const QChar c : suffix) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80)) {
            return false;
        }
    }
    return true;
}
} // namespace

QString LoggedText::describe() const
{
    if (m_size == 0) {
        return QStringLiteral("<text, empty>");
    }
    return QStringLiteral("<text, %1 %2>").arg(m_size).arg(m_bytes ? QStringLiteral("bytes") : QStringLiteral("chars"));
}

LoggedPath::LoggedPath(const QString& path)
{
    const QString normal = QString(path).replace(u'\\', u'/');
    const QStringList parts = normal.split(u'/', Qt::SkipEmptyParts);
    m_parts = parts.size();
    if (!parts.isEmpty() && !normal.endsWith(u'/')) {
        const QString& last = parts.last();
        const qsizetype dot = last.lastIndexOf(u'.');
        // A leading dot names a hidden file; it is not a suffix.
        if (dot > 0 && isPlainSuffix(last.mid(dot + 1))) {
            m_suffix = last.mid(dot + 1).toLower();
        }
    }
}

LoggedPath::LoggedPath(const std::filesystem::path& path)
    : LoggedPath(QString::fromStdU16String(path.generic_u16string()))
{ }

QString LoggedPath::describe() const
{
    if (m_parts == 0) {
        return QStringLiteral("<path, empty>");
    }
    if (!m_suffix.isEmpty()) {
        return QStringLiteral("<path …/.") + m_suffix + u'>';
    }
    return QStringLiteral("<path, %1 parts>").arg(m_parts);
}

LoggedUrl::LoggedUrl(const QUrl& url)
    : m_scheme(url.scheme().toLower())
    , m_valid(url.isValid() && !url.isEmpty())
{ }

LoggedUrl::LoggedUrl(const QString& address)
    : LoggedUrl(QUrl(address))
{ }

QString LoggedUrl::describe() const
{
    if (!m_valid) {
        return QStringLiteral("<url, invalid>");
    }
    // Only the schemes the program reads are named; another is the user's word too.
    static const QStringList known { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
        QStringLiteral("mailto"), QStringLiteral("ws"), QStringLiteral("wss"), QStringLiteral("data") };
    if (m_scheme.isEmpty() || !known.contains(m_scheme)) {
        return QStringLiteral("<url>");
    }
    return QStringLiteral("<url ") + m_scheme + u'>';
}

namespace {
// A quoted stretch that holds an address or a path: the toolkit quotes the names it failed on,
// spaces and all.
const QRegularExpression& quotedLocation()
{
    static const QRegularExpression pattern(QStringLiteral(R"((['"])([^'"]*(?:://|/|\\)[^'"]*)\1)"));
    return pattern;
}
const QRegularExpression& bareAddress()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\b[A-Za-z][A-Za-z0-9+.\-]*://\S*)"));
    return pattern;
}
// A path standing on its own: from a slash, a tilde or a drive letter that no word runs into.
const QRegularExpression& barePath()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?<![\w<…])(?:~?/|[A-Za-z]:\\)[^\s'"<>]*)"));
    return pattern;
}

QString shapeOf(const QString& location)
{
    if (bareAddress().match(location).hasMatch() && location.contains(QStringLiteral("://"))) {
        return LoggedUrl(location.trimmed()).describe();
    }
    return LoggedPath(location).describe();
}

QString replaced(const QString& line, const QRegularExpression& pattern, int group, bool keepQuotes)
{
    QString out;
    qsizetype at = 0;
    for (auto it = pattern.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(line).mid(at, m.capturedStart() - at);
        const QString shape = shapeOf(m.captured(group));
        out += keepQuotes ? m.captured(1) + shape + m.captured(1) : shape;
        at = m.capturedEnd();
    }
    out += QStringView(line).mid(at);
    return out;
}

struct ScrubberState
{
    QMutex lock;
    int holders = 0;
    QtMessageHandler next = nullptr;
};

ScrubberState& scrubberState()
{
    static auto* const state = new ScrubberState;
    return *state;
}

void scrubbingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler next = nullptr;
    {
        QMutexLocker locker(&scrubberState().lock);
        next = scrubberState().next;
    }
    const QString scrubbed = scrubbedLogLine(message);
    if (next) {
        next(type, context, scrubbed);
    }
}
} // namespace

QString scrubbedLogLine(const QString& line)
{
    if (!line.contains(u'/') && !line.contains(u'\\')) {
        return line;
    }
    QString out = replaced(line, quotedLocation(), 2, true);
    out = replaced(out, bareAddress(), 0, false);
    return replaced(out, barePath(), 0, false);
}

ScopedMessageScrubber::ScopedMessageScrubber()
{
    ScrubberState& state = scrubberState();
    QMutexLocker locker(&state.lock);
    if (state.holders++ == 0) {
        state.next = qInstallMessageHandler(&scrubbingHandler);
    }
}

ScopedMessageScrubber::~ScopedMessageScrubber()
{
    ScrubberState& state = scrubberState();
    QMutexLocker locker(&state.lock);
    if (--state.holders == 0) {
        qInstallMessageHandler(state.next);
        state.next = nullptr;
    }
}

} // namespace corvane
