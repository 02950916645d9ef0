#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

class QUrl;

namespace corvane {

/// A text the user or their files wrote (a question, a selection, a page, a reply), as the debug
/// log may show it: "<text, 142 chars>". The log needs its size to follow what happened, never its
/// words.
class LoggedText
{
public:
    explicit LoggedText(const QString& text)
        : m_size(text.size())
    { }
    explicit LoggedText(const QByteArray& bytes)
        : m_size(bytes.size())
        , m_bytes(true)
    { }
    QString describe() const;

private:
    qsizetype m_size = 0;
    bool m_bytes = false;
};

/// A file or folder path as the debug log may show it: the file's suffix when it has a plain one
/// ("<path …/.md>"), otherwise how many parts deep it is ("<path, 4 parts>"). The folders and the
/// name are the user's own words.
class LoggedPath
{
public:
    explicit LoggedPath(const QString& path);
    explicit LoggedPath(const std::filesystem::path& path);
    QString describe() const;

private:
    QString m_suffix;
    qsizetype m_parts = 0;
};

/// An address as the debug log may show it: its scheme only ("<url https>"). Its host can be the
/// user's own server and its path names what the user reads.
class LoggedUrl
{
public:
    explicit LoggedUrl(const QUrl& url);
    explicit LoggedUrl(const QString& address);
    QString describe() const;

private:
    QString m_scheme;
    bool m_valid = false;
};

} // namespace corvane

namespace corvane {

/// A line of a log the program does not write itself (the toolkit's warnings quote the files and
/// addresses they failed on), with each address and path in it replaced by its shape.
QString scrubbedLogLine(const QString& line);

/// While one lives, every Qt message is scrubbed (`scrubbedLogLine`) before it reaches the handler
/// that was installed before the first of them. The program holds one for its lifetime.
class ScopedMessageScrubber
{
public:
    ScopedMessageScrubber();
    ~ScopedMessageScrubber();
    ScopedMessageScrubber(const ScopedMessageScrubber&) = delete;
    ScopedMessageScrubber& operator=(const ScopedMessageScrubber&) = delete;
};

} // namespace corvane
