#include "audio/SpeechModelCatalogue.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "platform/SpeechTranscription.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace corvane {

namespace {

// ggml model files begin with the magic 0x67676d6c, little-endian.
const QByteArray modelMagic("lmgg", 4);
constexpr qint64 brokenLargeModelBytes = 1024 * 1024;

QList<SpeechModelEntry> catalogue()
{
    auto entry = [](const char* name, const char* description, const char* file) {
        SpeechModelEntry e;
        e.name = QString::fromLatin1(name);
        e.description = QString::fromLatin1(description);
        e.sourceFile = QString::fromLatin1(file);
        return e;
    };
    SpeechModelEntry builtIn;
    builtIn.name = builtInSpeechModelName;
    builtIn.description = QStringLiteral("English only, installed with the program");
    builtIn.builtIn = true;
    return {
        builtIn,
        entry("Base", "Base model(145 MB)", "ggml-base.bin"),
        entry("Tiny", "Very fast but average accuracy(80 MB)", "ggml-tiny.bin"),
        entry("Small", "Normal speed with good accuracy(500 MB)", "ggml-small.bin"),
        entry("Medium", "Slow but good accuracy(1.5 GB)", "ggml-medium.bin"),
        entry("Large-v3", "Very slow but great accuracy(3.1 GB)", "ggml-large-v3.bin"),
        entry("Large-v3-turbo", "Very slow but great accuracy(3.1 GB)", "ggml-large-v3-turbo.bin"),
    };
}

AppError catalogueError(QString message)
{
    return speechError(SpeechError::NoModel, std::move(message));
}

} // namespace

SpeechModelCatalogue::SpeechModelCatalogue(
    KeyValueStore& settings, QString folder, QUrl baseUrl, std::shared_ptr<SpeechRecognizer> builtIn, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_folder(std::move(folder))
    , m_baseUrl(std::move(baseUrl))
    , m_builtIn(std::move(builtIn))
    , m_http(std::make_unique<HttpClient>())
    , m_models(catalogue())
{
    for (SpeechModelEntry& e : m_models) {
        if (e.builtIn) {
            e.runsHere = m_builtIn && m_builtIn->isAvailable();
            e.isDownloaded = e.runsHere;
            e.progress = e.runsHere ? 1.0 : 0.0;
        }
    }
    scanFolder();
}

SpeechModelCatalogue::~SpeechModelCatalogue()
{
    for (const CancelToken& token : std::as_const(m_downloads)) {
        token.cancel();
    }
}

QUrl SpeechModelCatalogue::defaultBaseUrl()
{
    return QUrl(QStringLiteral("https://huggingface.co/ggerganov/whisper.cpp/resolve/main/"));
}

std::optional<SpeechModelEntry> SpeechModelCatalogue::model(const QString& name) const
{
    for (const SpeechModelEntry& e : m_models) {
        if (e.name == name) {
            return e;
        }
    }
    return std::nullopt;
}

SpeechModelEntry* SpeechModelCatalogue::find(const QString& name)
{
    for (SpeechModelEntry& e : m_models) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

QString SpeechModelCatalogue::pathOf(const QString& name) const
{
    return QDir(m_folder).filePath(name + QStringLiteral(".bin"));
}

QString SpeechModelCatalogue::chosenModel() const
{
    const QString stored = m_settings.stringValue(speechModelKey);
    return model(stored) ? stored : builtInSpeechModelName;
}

bool SpeechModelCatalogue::choose(const QString& name)
{
    const auto entry = model(name);
    if (!entry || !entry->isDownloaded) {
        return false;
    }
    m_settings.setValue(speechModelKey, name);
    Q_EMIT changed();
    return true;
}

std::optional<AppError> SpeechModelCatalogue::chosenModelProblem() const
{
    const auto entry = model(chosenModel());
    if (!entry->runsHere) {
        if (entry->builtIn) {
            return catalogueError(QStringLiteral("The built-in English speech model is not installed."));
        }
        return catalogueError(QStringLiteral("The %1 model is unavailable on Linux; choose %2 in the speech models.")
                                  .arg(entry->name, builtInSpeechModelName));
    }
    return std::nullopt;
}

std::optional<AppError> SpeechModelCatalogue::languageProblem(const QString& languageCode) const
{
    return m_builtIn ? refuseLanguage(*m_builtIn, languageCode) : std::nullopt;
}

void SpeechModelCatalogue::scanFolder()
{
    const QDir dir(m_folder);
    for (SpeechModelEntry& e : m_models) {
        if (!e.builtIn && !m_downloads.contains(e.name)) {
            e.isDownloaded = QFileInfo(pathOf(e.name)).isFile();
            e.progress = e.isDownloaded ? 1.0 : 0.0;
        }
    }
    for (const QString& file : dir.entryList(QDir::Files)) {
        const QString stem = file.endsWith(QLatin1String(".bin")) ? file.chopped(4) : QString();
        if (!find(stem)) {
            print("Not a speech model of the catalogue:", LoggedPath(file));
        }
    }
    Q_EMIT changed();
}

void SpeechModelCatalogue::setProgress(const QString& name, double progress)
{
    if (SpeechModelEntry* e = find(name)) {
        e->progress = progress;
        Q_EMIT changed();
    }
}

QCoro::Task<Result<void>> SpeechModelCatalogue::download(QString name)
{
    SpeechModelEntry* entry = find(name);
    if (!entry || entry->builtIn) {
        co_return catalogueError(QStringLiteral("There is no such speech model to download."));
    }
    cancelDownload(name);
    QDir().mkpath(m_folder);
    const CancelToken token;
    m_downloads.insert(name, token);
    setProgress(name, 0);

    QPointer<SpeechModelCatalogue> self(this);
    HttpRequest request = HttpRequest::get(m_baseUrl.resolved(QUrl(entry->sourceFile)));
    request.timeout = std::chrono::milliseconds(0);
    request.inactivityTimeout = std::chrono::seconds(60);
    request.maxResponseBytes = qint64(4) * 1024 * 1024 * 1024;
    // Checked beside the final name, so a bad body never replaces a good model.
    const QString arriving = pathOf(name) + QStringLiteral(".download");
    auto progress = [self, name](qint64 received, qint64 total) {
        if (self && total > 0) {
            self->setProgress(name, std::min(0.999, double(received) / double(total)));
        }
    };
    auto transfer = m_http->download(request, arriving, progress, token);
    const Result<HttpResponse> reply = co_await std::move(transfer);
    if (!self) {
        QFile::remove(arriving);
        co_return catalogueError(QStringLiteral("The download was stopped."));
    }
    // A newer download of the same model owns the entry now.
    const bool current = m_downloads.value(name) == token;
    if (current) {
        m_downloads.remove(name);
    }
    auto failed = [&](AppError error) -> Result<void> {
        QFile::remove(arriving);
        if (current) {
            setProgress(name, 0);
        }
        print("Speech model download failed:", error.describe());
        return error;
    };
    if (!reply) {
        co_return failed(reply.error());
    }
    if (!current) {
        QFile::remove(arriving);
        co_return catalogueError(QStringLiteral("The download was restarted."));
    }
    QFile file(arriving);
    const QByteArray announced = reply.value().header("Content-Length");
    bool sized = false;
    const qint64 expected = announced.toLongLong(&sized);
    if (sized && file.size() != expected) {
        co_return failed(catalogueError(QStringLiteral("The model file arrived incomplete.")));
    }
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != modelMagic) {
        co_return failed(catalogueError(QStringLiteral("The download is not a speech model file.")));
    }
    file.close();
    QFile::remove(pathOf(name));
    if (!QFile::rename(arriving, pathOf(name))) {
        co_return failed(catalogueError(QStringLiteral("The model file could not be put in place.")));
    }
    if (SpeechModelEntry* done = find(name)) {
        done->isDownloaded = true;
    }
    setProgress(name, 1.0);
    co_return Result<void>();
}

void SpeechModelCatalogue::cancelDownload(const QString& name)
{
    if (auto it = m_downloads.find(name); it != m_downloads.end()) {
        const CancelToken token = it.value();
        m_downloads.erase(it);
        token.cancel();
        setProgress(name, 0);
    }
}

bool SpeechModelCatalogue::deleteModel(const QString& name)
{
    SpeechModelEntry* entry = find(name);
    if (!entry || entry->builtIn || !entry->isDownloaded) {
        return false;
    }
    if (!QFile::remove(pathOf(name))) {
        return false;
    }
    entry->isDownloaded = false;
    entry->progress = 0;
    if (m_settings.stringValue(speechModelKey) == name) {
        m_settings.remove(speechModelKey);
    }
    Q_EMIT changed();
    return true;
}

void SpeechModelCatalogue::deleteRepeatedLargeModel()
{
    const QFileInfo large(QDir(m_folder).filePath(QStringLiteral("Large.bin")));
    if (large.isFile() && large.size() < brokenLargeModelBytes) {
        QFile::remove(large.filePath());
    }
}

} // namespace corvane

#include "moc_SpeechModelCatalogue.cpp"
