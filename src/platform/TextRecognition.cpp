#include "platform/TextRecognition.h"

#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QThread>

#include <tesseract/baseapi.h>

#include <chrono>
#include <thread>

namespace corvane {

TextRecognizer::~TextRecognizer() = default;

TesseractRecognizer::TesseractRecognizer(QString languages)
    : m_languages(std::move(languages))
{ }

bool TesseractRecognizer::isAvailable() const
{
    tesseract::TessBaseAPI api;
    const bool ready = api.Init(nullptr, m_languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) == 0;
    api.End();
    return ready;
}

RecognizedText TesseractRecognizer::recognize(const QImage& image, int dotsPerInch)
{
    RecognizedText result;
    if (image.isNull()) {
        result.error = QStringLiteral("The image could not be read.");
        return result;
    }
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, m_languages.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        result.error = QStringLiteral("Text recognition is not installed.");
        return result;
    }
    // Grey levels are all the engine looks at; converting once keeps the bytes it reads contiguous.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    if (dotsPerInch > 0) {
        api.SetSourceResolution(dotsPerInch);
    }
    std::unique_ptr<char[]> text(api.GetUTF8Text());
    api.End();
    if (!text) {
        result.error = QStringLiteral("Text recognition failed.");
        return result;
    }
    for (const QString& line : QString::fromUtf8(text.get()).split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            result.lines.append(line.trimmed());
        }
    }
    return result;
}

ScriptedRecognizer::ScriptedRecognizer(Answer answer, bool available)
    : m_answer(std::move(answer))
    , m_available(available)
{ }

RecognizedText ScriptedRecognizer::recognize(const QImage& image, int)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_calls;
        ++m_running;
        m_mostAtOnce = std::max(m_mostAtOnce, m_running);
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            m_onGuiThread = true;
        }
    }
    // Long enough for parallel callers to overlap, so a limit that does not hold shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RecognizedText answer = m_available ? m_answer(image) : RecognizedText { {}, QStringLiteral("unavailable") };
    std::lock_guard lock(m_mutex);
    --m_running;
    return answer;
}

int ScriptedRecognizer::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int ScriptedRecognizer::mostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}

bool ScriptedRecognizer::calledOnGuiThread() const
{
    std::lock_guard lock(m_mutex);
    return m_onGuiThread;
}

} // namespace corvane
