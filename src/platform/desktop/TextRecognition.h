#pragma once

#include "platform/CallProbe.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace corvane {

/// What a recognition call gives: the recognised lines in reading order, or why there are none.
struct RecognizedText
{
    QStringList lines;
    /// Empty on success (also when the image simply holds no text).
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/// Text recognition in images (scanned pages, photos of documents).
///
/// Called from worker threads, several at once; it blocks while it works and must never be called
/// on the GUI thread (a page takes seconds).
class TextRecognizer
{
public:
    virtual ~TextRecognizer();
    /// Whether the engine and its language data are there; when false every call fails.
    virtual bool isAvailable() const = 0;
    /// `dotsPerInch` is the resolution the image was made at (0 when unknown).
    virtual RecognizedText recognize(const QImage& image, int dotsPerInch) = 0;
};

/// Tesseract 5 with its English data (more languages when their data is installed and named in
/// `languages`, e.g. "eng+deu"). Each call has an engine of its own, so calls run in parallel.
class TesseractRecognizer final : public TextRecognizer
{
public:
    explicit TesseractRecognizer(QString languages = QStringLiteral("eng"));
    bool isAvailable() const override;
    RecognizedText recognize(const QImage& image, int dotsPerInch) override;

private:
    QString m_languages;
};

/// Test double: answers from a function of the image, counts calls and the most running at once.
class ScriptedRecognizer final : public TextRecognizer
{
public:
    using Answer = std::function<RecognizedText(const QImage&)>;
    explicit ScriptedRecognizer(Answer answer, bool available = true);
    bool isAvailable() const override { return m_available; }
    RecognizedText recognize(const QImage& image, int dotsPerInch) override;

    int calls() const { return m_probe.calls(); }
    int mostAtOnce() const { return m_probe.mostAtOnce(); }
    /// Whether any call ran on the thread that owns the application object.
    bool calledOnGuiThread() const { return m_probe.calledOnGuiThread(); }

private:
    Answer m_answer;
    bool m_available;
    CallProbe m_probe;
};

} // namespace corvane
