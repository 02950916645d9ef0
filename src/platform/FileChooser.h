#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

namespace corvane {

/// The picker's two actions, one dialog that takes files and folders alike (where a button says
/// both), and the place to save a new file.
enum class FileChoiceKind
{
    Files,
    Folder,
    FilesAndFolders,
    SaveFile,
};

struct FileChoiceRequest
{
    FileChoiceKind kind = FileChoiceKind::Files;
    QString title;
    /// The folder the dialog opens in; empty for the user's home folder.
    QString directory;
    /// Name filters such as "Documents (*.pdf *.txt)"; files only.
    QStringList nameFilters;
    bool allowsMultiple = true;
    /// The file name a save proposes.
    QString proposedName;

    bool operator==(const FileChoiceRequest& other) const = default;
};

/// Asks the user for files or a folder. Every caller goes through this one service so that a test
/// scripts the choice instead of opening a dialog. GUI thread only.
class FileChooser : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~FileChooser() override;

    /// The labels of the picker's two actions, as a menu's entries read: capitalised, and with
    /// the ellipsis of an entry that asks for more before it acts.
    static QString filesActionTitle();
    static QString folderActionTitle();

    /// Absolute paths of what was chosen; empty when the user cancelled.
    virtual QCoro::Task<QStringList> choose(FileChoiceRequest request) = 0;

    QCoro::Task<QStringList> chooseFiles(QString title = {}, QStringList nameFilters = {});
    /// The chosen folder, or empty when cancelled.
    QCoro::Task<QString> chooseFolder(QString title = {});
};

/// Test double: answers from a queue of scripted choices and records what was asked.
class ScriptedFileChooser : public FileChooser
{
    Q_OBJECT
public:
    using FileChooser::FileChooser;

    QCoro::Task<QStringList> choose(FileChoiceRequest request) override;

    /// The next answer; answers queue up in order. An empty list, or no scripted answer, is a cancel.
    void setNextChoice(QStringList paths);
    const QList<FileChoiceRequest>& requests() const { return m_requests; }

private:
    QList<QStringList> m_choices;
    QList<FileChoiceRequest> m_requests;
};

} // namespace corvane
