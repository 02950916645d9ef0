#include "audio/SpeechModelCatalogue.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NetworkAddress.h"
#include "foundation/PinnedDownload.h"
#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"
#include "platform/SpeechTranscription.h"
#include "platform/WhisperRecognizer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace corvane {

namespace {

constexpr qint64 brokenLargeModelBytes = 1024 * 1024;

// The whisper models ship as data (resources/speech/WhisperModels.json): every file is in the Hugging
// Face repository ggerganov/whisper.cpp at one revision that holds all six. Each size and SHA-256 is
// the file's Git LFS record at that revision, taken only where two public records of it agree:
// model catalogues and install scripts pinned to that very revision (for Base, Small and Medium, a
// catalogue that lists every size and SHA-256 of the revision and another that downloads from it;
// for Tiny an install script fetching it from the revision; for Large-v3 two catalogues that download
// it from the revision; for Large-v3-turbo the same catalogue of the revision and two others quoting
// the same size and SHA-256).
struct WhisperFiles
{
    QUrl folder;
    QList<SpeechModelEntry> models;
};

const WhisperFiles& whisperFiles()
{
    static const WhisperFiles files = [] {
        WhisperFiles out;
        QFile file(QStringLiteral(":/speech/WhisperModels.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            print("The whisper model list is missing from the program");
            return out;
        }
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        out.folder = QUrl(QStringLiteral("%1/resolve/%2/")
                              .arg(root.value(QLatin1String("repository")).toString(),
                                  root.value(QLatin1String("revision")).toString()));
        for (const QJsonValue& value : root.value(QLatin1String("models")).toArray()) {
            const QJsonObject model = value.toObject();
            SpeechModelEntry e;
            e.name = model.value(QLatin1String("name")).toString();
            e.description = model.value(QLatin1String("description")).toString();
            e.sourceFile = model.value(QLatin1String("file")).toString();
            e.size = qint64(model.value(QLatin1String("size")).toDouble());
            e.sha256 = model.value(QLatin1String("sha256")).toString();
            out.models.append(std::move(e));
        }
        return out;
    }();
    return files;
}

AppError catalogueError(QString message)
{
    return speechError(SpeechError::NoModel, std::move(message));
}

} // namespace

QList<SpeechModelEntry> shippedSpeechModels()
{
    SpeechModelEntry builtIn;
    builtIn.name = builtInSpeechModelName;
    builtIn.description = QStringLiteral("English only, installed with the program");
    builtIn.builtIn = true;
    return QList<SpeechModelEntry> { builtIn } + whisperFiles().models;
}

SpeechModelCatalogue::SpeechModelCatalogue(KeyValueStore& settings, QString folder, QUrl baseUrl,
    std::shared_ptr<SpeechRecognizer> engines, QList<SpeechModelEntry> models, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_folder(std::move(folder))
    , m_baseUrl(std::move(baseUrl))
    , m_engines(std::dynamic_pointer_cast<SwitchableSpeechRecognizer>(engines))
    , m_http(std::make_unique<HttpClient>())
    , m_models(std::move(models))
{
    if (!m_engines) {
        m_engines = std::make_shared<SwitchableSpeechRecognizer>(std::move(engines));
    }
    const std::shared_ptr<SpeechRecognizer>& builtIn = m_engines->builtIn();
    const bool whisperRuns = WhisperRecognizer::processorRunsEngine();
    for (SpeechModelEntry& e : m_models) {
        if (e.builtIn) {
            e.runsHere = builtIn && builtIn->isAvailable();
            e.isDownloaded = e.runsHere;
            e.progress = e.runsHere ? 1.0 : 0.0;
        } else {
            e.runsHere = whisperRuns;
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
    return whisperFiles().folder;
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
    if (model(stored)) {
        return stored;
    }
    for (const SpeechModelEntry& e : m_models) {
        if (!e.builtIn && e.isDownloaded && e.runsHere) {
            return e.name;
        }
    }
    return builtInSpeechModelName;
}

bool SpeechModelCatalogue::choose(const QString& name)
{
    const auto entry = model(name);
    if (!entry || !entry->isDownloaded) {
        return false;
    }
    m_settings.setValue(speechModelKey, name);
    refreshEngine();
    Q_EMIT changed();
    return true;
}

void SpeechModelCatalogue::setEngineThreads(int threads)
{
    if (threads != m_engineThreads) {
        m_engineThreads = threads;
        m_whisper.reset();
        refreshEngine();
    }
}

void SpeechModelCatalogue::refreshEngine()
{
    const auto entry = model(chosenModel());
    if (!entry || entry->builtIn || !entry->isDownloaded || !entry->runsHere) {
        m_whisper.reset();
        m_engines->use(nullptr);
        return;
    }
    const QString path = pathOf(entry->name);
    if (!m_whisper || m_whisper->modelPath() != path) {
        m_whisper = std::make_shared<WhisperRecognizer>(path, m_engineThreads);
        print("Speech recognition runs on a whisper model");
    }
    m_engines->use(m_whisper);
}

std::optional<AppError> SpeechModelCatalogue::chosenModelProblem() const
{
    const auto entry = model(chosenModel());
    if (!entry->runsHere) {
        if (entry->builtIn) {
            return catalogueError(QStringLiteral("The built-in English speech model is not installed."));
        }
        return catalogueError(QStringLiteral("This processor cannot run the %1 model (it needs AVX2, FMA and F16C); "
                                             "choose %2 in the speech models.")
                                  .arg(entry->name, builtInSpeechModelName));
    }
    if (!entry->isDownloaded) {
        return catalogueError(
            QStringLiteral("The %1 model is not on this computer; download it in the speech models or choose %2.")
                .arg(entry->name, builtInSpeechModelName));
    }
    return std::nullopt;
}

std::optional<AppError> SpeechModelCatalogue::languageProblem(const QString& languageCode) const
{
    const auto engine = m_engines->current();
    return engine ? refuseLanguage(*engine, languageCode) : std::nullopt;
}

void SpeechModelCatalogue::scanFolder()
{
    const QDir dir(m_folder);
    QStringList unchecked;
    for (SpeechModelEntry& e : m_models) {
        if (!e.builtIn && !m_downloads.contains(e.name)) {
            // A file is that model only once its hash matched the published one: a file of the
            // right size may still be another (an older unchecked download, a file put there by
            // hand). The check's record keeps a checked file from being hashed at every launch.
            const QFileInfo file(pathOf(e.name));
            const bool vouched = !e.hasDownload() || isCheckedPinnedFile(file.filePath(), sourceOf(e));
            e.isDownloaded = file.isFile() && vouched;
            e.progress = e.isDownloaded ? 1.0 : 0.0;
            if (file.isFile() && !vouched && file.size() == e.size && !m_checking.contains(e.name)) {
                unchecked << e.name;
            }
        }
    }
    refreshEngine();
    for (const QString& name : std::as_const(unchecked)) {
        m_checking.insert(name);
        detach(checkFile(QPointer<SpeechModelCatalogue>(this), name), QStringLiteral("speech model check"));
    }
    for (const QString& file : dir.entryList(QDir::Files)) {
        const QString stem = file.endsWith(QLatin1String(".bin")) ? file.chopped(4) : QString();
        if (!find(stem)) {
            print("Not a speech model of the catalogue:", LoggedPath(file));
        }
    }
    Q_EMIT changed();
}

PinnedSource SpeechModelCatalogue::sourceOf(const SpeechModelEntry& entry) const
{
    return PinnedSource { m_baseUrl.resolved(QUrl(entry.sourceFile)), entry.size, entry.sha256 };
}

QCoro::Task<void> SpeechModelCatalogue::checkFile(QPointer<SpeechModelCatalogue> self, QString name)
{
    const std::optional<SpeechModelEntry> entry = self->model(name);
    auto checking = checkPinnedFile(self->pathOf(name), self->sourceOf(*entry));
    const bool published = co_await std::move(checking);
    if (!self) {
        co_return;
    }
    self->m_checking.remove(name);
    SpeechModelEntry* found = self->find(name);
    if (!found || self->m_downloads.contains(name)) {
        co_return;
    }
    if (!published) {
        print("A speech model file is not the published one and is not used");
        co_return;
    }
    found->isDownloaded = true;
    found->progress = 1.0;
    self->refreshEngine();
    Q_EMIT self->changed();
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
    if (!entry->hasDownload()) {
        co_return catalogueError(QStringLiteral("The %1 model has no download for this computer.").arg(name));
    }
    if (!modelMayComeFrom(sourceOf(*entry).url)) {
        print("Refused a speech model's download address");
        co_return catalogueError(refusedModelAddressMessage());
    }
    cancelDownload(name);
    makePrivateFolder(m_folder);
    const CancelToken token;
    m_downloads.insert(name, token);
    setProgress(name, 0);

    QPointer<SpeechModelCatalogue> self(this);
    const qint64 size = entry->size;
    const PinnedSource source = sourceOf(*entry);
    auto progress = [self, name, size](qint64 received, qint64) {
        if (self) {
            self->setProgress(name, std::min(0.999, double(received) / double(size)));
        }
    };
    // A cut transfer leaves its bytes for the next try to continue from; the file takes its place
    // only once its size and checksum are the published ones, so the engine never reads another.
    const QString destination = pathOf(name);
    auto transfer = fetchPinnedFile(m_http.get(), source, destination, progress, token);
    const Result<void> fetched = co_await std::move(transfer);
    if (!self) {
        co_return catalogueError(QStringLiteral("The download was stopped."));
    }
    // A newer download of the same model owns the entry now.
    const bool current = m_downloads.value(name) == token;
    if (!current || token.isCancelled()) {
        // Cancelled, or a newer download of the same model took over: the user asked for both. A
        // cancel gives the download up, so its bytes go too.
        if (token.isCancelled()) {
            QFile::remove(pinnedPartialPath(destination));
        }
        co_return speechError(
            SpeechError::Cancelled, QStringLiteral("The download of the %1 model was stopped.").arg(name));
    }
    if (!fetched) {
        m_downloads.remove(name);
        setProgress(name, 0);
        print("Speech model download failed:", fetched.error().describe());
        if (isPinnedFileMismatch(fetched.error()) || isHttpError(fetched.error(), HttpError::TooLarge)) {
            co_return catalogueError(QStringLiteral("The downloaded file is not the published %1 model (its size "
                                                    "or checksum differs), so it was deleted.")
                                         .arg(name));
        }
        co_return catalogueError(
            QStringLiteral("The %1 model could not be downloaded: %2").arg(name, fetched.error().message()));
    }
    m_downloads.remove(name);
    // The transfer was checked against the published hash: the record spares the next launch
    // hashing it again.
    recordCheckedPinnedFile(destination, source.sha256);
    if (SpeechModelEntry* done = find(name)) {
        done->isDownloaded = true;
    }
    refreshEngine();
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
    QFile::remove(checkedRecordPath(pathOf(name)));
    entry->isDownloaded = false;
    entry->progress = 0;
    if (m_settings.stringValue(speechModelKey) == name) {
        m_settings.remove(speechModelKey);
    }
    refreshEngine();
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
