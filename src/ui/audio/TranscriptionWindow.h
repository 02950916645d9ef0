#pragma once

#include "audio/TranscriptActions.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace corvane {

class KeyValueStore;
class TransTitleBar;
class TranscriptionController;

/// The transcription window: a ready face with the language picker and the record button, a
/// transcribing face, and a result face whose editor holds a copy of the transcript. Audio and
/// video files dropped on it are transcribed in the picked language. Errors from the controller
/// (no model, no microphone, a language the model lacks, a failed run) show under the faces.
/// Closing it stops the microphone. Above the result, the title bar's text actions work on the
/// editor's text.
class TranscriptionWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Face
    {
        Ready = 0,
        Transcribing = 1,
        Result = 2
    };

    TranscriptionWindow(TranscriptionController& controller, KeyValueStore& settings,
        TranscriptActionServices actions = {}, QWidget* parent = nullptr);
    ~TranscriptionWindow() override;

    Face face() const;
    /// The spoken language's display name ("Auto-detect", "English", …) and its code.
    QString languageName() const;
    QString languageCode() const;
    /// The display names and codes the picker offers, sorted by name.
    static const QList<std::pair<QString, QString>>& languages();
    /// Whether a dropped file is one of the formats the window takes (by extension, any case).
    static bool isSupportedFile(const QString& path);
    QString transcript() const;
    TranscriptActions& actions() { return *m_actions; }
    TransTitleBar* titleBar() const { return m_titleBar; }
    /// What the gear beside the language picker opens: the settings where speech models are
    /// chosen. Without it the gear is not shown.
    void setSpeechModelsOpener(std::function<void()> open);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    void showActions();
    void toggleRecord();

    TranscriptionController& m_controller;
    KeyValueStore& m_settings;
    QStackedWidget* m_faces = nullptr;
    QComboBox* m_language = nullptr;
    QPushButton* m_record = nullptr;
    QToolButton* m_speechModels = nullptr;
    std::function<void()> m_openSpeechModels;
    QLabel* m_error = nullptr;
    QPushButton* m_getModel = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    TranscriptActions* m_actions = nullptr;
    TransTitleBar* m_titleBar = nullptr;
    QLabel* m_notice = nullptr;
    QString m_shownText;
};

} // namespace corvane
