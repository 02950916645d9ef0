#pragma once

#include "chat/export/Exporter.h"
#include "foundation/Observable.h"

#include <QPointer>

#include <functional>

namespace corvane {
class AlertService;
class Clipboard;
} // namespace corvane

namespace corvane::chat {

/// The desktop actions of the export sheet. The opener is handed only files this program has just
/// written; the paste goes to the application the user was working in and says false when this
/// desktop cannot paste into other applications.
struct ExportSheetServices
{
    /// Its folder is where the user finds the sheet's files: a folder of theirs, never a hidden one.
    ExportEnvironment environment;
    Clipboard* clipboard = nullptr;
    AlertService* alerts = nullptr;
    std::function<bool(const QString& path)> openFile;
    /// Shows a written file's folder in the file manager; false where this desktop has none.
    std::function<bool(const QString& path)> revealFile;
    std::function<bool(const QString& text)> pasteBack;
};

/// The export sheet's state and actions over one reply: the chosen format, whether the format
/// takes an instruction, the running export, and copying or pasting the reply. An export runs
/// until its file is written or it fails; closing the sheet (destroying this) cancels it, and a
/// cancelled export writes no file. GUI thread.
class ExportViewModel : public ObservableObject
{
    Q_OBJECT
public:
    explicit ExportViewModel(ExportSheetServices services, QObject* parent = nullptr);
    ~ExportViewModel() override;

    Published<ExportType> selectedFileType;
    /// True while the chosen format takes no instruction (presentations).
    Published<bool> isDisabled;
    Published<bool> isProcessing;
    /// The file the last export wrote; empty until one did.
    Published<QString> savedPath;
    /// Whether that file's default application took it.
    Published<bool> savedOpened;
    /// Whether the last "Show in File Manager" found no file manager.
    Published<bool> revealFailed;
    /// Why the last export wrote nothing, in words for the user; empty after one that wrote its
    /// file. A failure also clears `savedPath`: the sheet never shows an earlier success over it.
    Published<QString> failure;

    /// Follows `selectedFileType`; the sheet calls it after every change of the format.
    void canDisableTextEditor();
    /// Starts an export of `text` in the chosen format (fixed now) and returns at once: records
    /// "Chat.Export", and when the export ends keeps where the file went and opens it, or shows
    /// why it failed. The question the reply answered is not used.
    void exportFile(const QString& text, const QString& instruction, const QString& lastQuery);
    /// The folder of the last written file in the file manager; `revealFailed` says when there is
    /// none to show it.
    void showSavedInFileManager();
    /// The folder the sheet's files go to.
    QString destinationFolder() const { return m_services.environment.exportsFolder; }
    /// The reply on the clipboard as plain text.
    void copyLastMessage(const QString& message);
    /// Half a second later (the sheet's window goes first), the reply into the application the
    /// user was working in; says so when this desktop cannot.
    void pasteData(const QString& message);

    static constexpr int pasteDelayMs = 500;

Q_SIGNALS:
    /// An export ended: the written file, or none.
    void exportFinished(const QString& path);

private:
    static QCoro::Task<void> runExport(QPointer<ExportViewModel> self, std::shared_ptr<Exporter> exporter, QString text,
        QString instruction, CancelToken cancel);
    void finish(const Result<QString>& written);

    ExportSheetServices m_services;
    CancelToken m_cancel;
};

} // namespace corvane::chat
