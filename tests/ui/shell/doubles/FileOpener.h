#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace corvane::ui::test_doubles {

/// Stands in for the desktop's default applications while it lives: the local files the program
/// asks the desktop to open are recorded instead of opened.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    FileOpener();
    ~FileOpener() override;
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url);
};

} // namespace corvane::ui::test_doubles
