#include "platform/desktop/TextRecognition.h"

#include "foundation/DebugLog.h"

#include <tesseract/baseapi.h>

#include <omp.h>

#include <mutex>

namespace corvane {

namespace {

/// The engine's networks open OpenMP regions on every core; on a busy machine, or with pages
/// recognised side by side, a page then takes many times longer (20 s instead of under 1 s was
/// measured). While any recognition runs, OpenMP regions run on their own thread; the setting is
/// process-wide, so the first recognition in saves it and the last one out puts it back.
class SerialOpenMp
{
public:
    SerialOpenMp()
    {
        std::lock_guard lock(mutex());
        if (users()++ == 0) {
            saved() = omp_get_max_active_levels();
            omp_set_max_active_levels(0);
        }
    }
    ~SerialOpenMp()
    {
        std::lock_guard lock(mutex());
        if (--users() == 0) {
            omp_set_max_active_levels(saved());
        }
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static int& users()
    {
        static int count = 0;
        return count;
    }
    static int& saved()
    {
        static int levels = 1;
        return levels;
    }
};

} // namespace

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
    const SerialOpenMp serial;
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
    const CallProbe::Call call(m_probe);
    return m_available ? m_answer(image) : RecognizedText { {}, QStringLiteral("unavailable") };
}

} // namespace corvane
