#include "platform/FileChooser.h"

namespace corvane {

FileChooser::~FileChooser() = default;

QString FileChooser::filesActionTitle()
{
    return QStringLiteral("Files…");
}

QString FileChooser::folderActionTitle()
{
    return QStringLiteral("Folder…");
}

QCoro::Task<QStringList> FileChooser::chooseFiles(QString title, QStringList nameFilters)
{
    FileChoiceRequest request;
    request.kind = FileChoiceKind::Files;
    request.title = std::move(title);
    request.nameFilters = std::move(nameFilters);
    auto choosing = choose(std::move(request));
    co_return co_await std::move(choosing);
}

QCoro::Task<QString> FileChooser::chooseFolder(QString title)
{
    FileChoiceRequest request;
    request.kind = FileChoiceKind::Folder;
    request.title = std::move(title);
    request.allowsMultiple = false;
    auto choosing = choose(std::move(request));
    const QStringList chosen = co_await std::move(choosing);
    co_return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QCoro::Task<QStringList> ScriptedFileChooser::choose(FileChoiceRequest request)
{
    m_requests.append(std::move(request));
    co_return m_choices.isEmpty() ? QStringList() : m_choices.takeFirst();
}

void ScriptedFileChooser::setNextChoice(QStringList paths)
{
    m_choices.append(std::move(paths));
}

} // namespace corvane

#include "moc_FileChooser.cpp"
