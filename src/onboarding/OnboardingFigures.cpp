/*
 * Turns counts, sizes and model states into the scores, progress fractions and texts of the
 * onboarding pages. The functions keep no state, so a result depends only on the arguments. The
 * fraction from installProgress is meant to be passed on to the footnote, the byte line and the
 * inline progress, which do not compute it themselves. Where several conditions hold at once, the
 * order of the tests decides what the user reads. Failure texts on the ask page are built by
 * installStatus, so the wording stays the same in each place.
 */
#include "onboarding/OnboardingFigures.h"

#include <algorithm>
#include <cmath>

namespace corvane::onboarding::figures {

namespace {

/// NaN and anything below `low` become `low`.
double atLeast(double value, double low)
{
    // The comparison is written this way round because it is false for NaN, which then yields
    // `low`; std::max(value, low) would return the NaN.
    return value >= low ? value : low;
}

} // namespace

double knowledgeScore(int sourceCount, qint64 chunkCount)
{
    // Eight sources already give the full 0.5 of this part; more add nothing, and a negative count
    // is taken as zero.
    const double sources = std::min(std::max(sourceCount, 0), 8) * 0.0625;
    const double chunks = std::min(1.0, double(std::max<qint64>(chunkCount, 0)) / 2000.0) * 0.45;
    // Three sources with 1000 chunks give 0.1875 + 0.05 + 0.225 = 0.4625. With both parts full the
    // sum would be 1.0, which the cap holds at 0.95.
    return std::min(0.95, sources + 0.05 + chunks);
}

double memoryReadinessScore(double memoryGiB)
{
    // 4 GiB would be 0.17 and is raised to 0.2, 16 GiB gives 0.67, and 24 GiB or more gives 1.
    return std::min(1.0, atLeast(memoryGiB / 24.0, 0.2));
}

double storageReadinessScore(qint64 freeBytes, std::optional<qint64> modelBytes)
{
    // The lower bound of 1.0 keeps the divisor positive when a model reports a size of zero. A 4
    // GB model asks for 8 GB of room, so 6 GB free scores 0.75.
    const double room = modelBytes ? std::max(1.0, 2.0 * double(*modelBytes)) : 8'000'000'000.0;
    return std::min(1.0, atLeast(double(std::max<qint64>(freeBytes, 0)) / room, 0.2));
}

bool storageScoreIsLow(double score)
{
    // For a model of known size this means free space below 0.8 of that size: under 3.2 GB for a 4
    // GB model. A score of exactly 0.4 is not low.
    return score < 0.4;
}

double engineReadinessScore(bool engineAvailable)
{
    return engineAvailable ? 1.0 : 0.2;
}

QString recommendationHeadline(const std::optional<QString>& modelName)
{
    return QStringLiteral("This computer is best paired with ") + modelName.value_or(QStringLiteral("a local model"))
        + u'.';
}

QString recommendationBody(double memoryGiB)
{
    // These limits are the ones OnboardingDevice::defaultLocalModelId uses; if they drift apart,
    // the text describes a different class of model than the one proposed.
    if (memoryGiB < 12) {
        return QStringLiteral("We’ll favor a lighter model so chat feels fast and stable on lower memory.");
    }
    if (memoryGiB < 20) {
        return QStringLiteral(
            "A balanced model gives you a strong mix of quality and responsiveness for day-to-day work.");
    }
    return QStringLiteral("This computer has enough headroom for a stronger local model without making the first "
                          "experience feel heavy.");
}

double installProgress(OfflineModelState state, const std::optional<OfflineDownloadProgress>& download,
    bool preparationStarted, double loadProgress)
{
    // A download outranks the state, so its fraction is used whatever the state says. Progress of
    // 0.95 is held at 0.9, which leaves the rest of the bar for loading.
    if (download) {
        return std::min(0.9, atLeast(download->progress, 0.02));
    }
    const double load = std::isnan(loadProgress) ? 0.0 : loadProgress;
    switch (state) {
    case OfflineModelState::notDownloaded:
        // The same 0.02 is the floor of a download, so the bar does not slip back when the first
        // progress arrives.
        return preparationStarted ? 0.02 : 0.0;
    case OfflineModelState::downloading:
    case OfflineModelState::compiling:
    case OfflineModelState::loading:
        // A load of 0.05 shows as 0.12, 0.5 stays as it is, and 1.0 is held at 0.96, because only
        // the loaded state may fill the bar.
        return std::min(0.96, atLeast(load, 0.12));
    case OfflineModelState::downloaded:
        // Downloaded is not loaded: the bar stops short of full whatever the load reported.
        return load > 0 ? std::min(0.96, atLeast(load, 0.94)) : 0.96;
    case OfflineModelState::loaded:
        return 1.0;
    case OfflineModelState::error:
        return 0.0;
    }
    // Reached only when the state matches none of the cases above.
    return 0.0;
}

QString installStatus(OfflineModelState state, const std::optional<OfflineDownloadProgress>& download,
    const std::optional<QString>& failure)
{
    if (download) {
        // A download that has not received a byte yet reads the same as the notDownloaded state,
        // so the text changes only when data really arrives.
        return download->downloadedBytes > 0 ? QStringLiteral("Downloading privately to this computer.")
                                             : QStringLiteral("Preparing the download...");
    }
    switch (state) {
    case OfflineModelState::notDownloaded:
        return QStringLiteral("Preparing the download...");
    case OfflineModelState::downloading:
    case OfflineModelState::compiling:
    case OfflineModelState::loading:
        return QStringLiteral("Loading with the on-device engine...");
    case OfflineModelState::downloaded:
        return QStringLiteral("Downloaded locally. Finalizing the model...");
    case OfflineModelState::loaded:
        return QStringLiteral("Installed and ready for private chat.");
    case OfflineModelState::error:
        // The reason is what the user can act on; without one, the state alone is told.
        return (failure && !failure->isEmpty() ? QStringLiteral("This model could not be set up: ") + *failure
                                               : QStringLiteral("This model could not be set up."))
            + QStringLiteral(" You can retry from setup or change models.");
    }
    return {};
}

QString installFootnote(
    OfflineModelState state, const std::optional<OfflineDownloadProgress>& download, double installProgress)
{
    // Tested before the download, so a download record that is still present cannot replace
    // "Ready" with an estimate or a percentage.
    if (state == OfflineModelState::loaded) {
        return QStringLiteral("Ready");
    }
    if (download) {
        // An infinite or NaN estimate means there is no time to show, and the percentage takes its
        // place.
        if (std::isfinite(download->estimatedTimeRemaining)) {
            return QStringLiteral("ETA ") + download->estimatedTimeRemainingFormatted();
        }
        // This is the download's own fraction, not the bounded one of the bar. The cast cuts off
        // decimals, so 0.995 reads "99%" and not "100%".
        return QString::number(int(download->progress * 100)) + u'%';
    }
    // Without a download the bar stands between 0.94 and 0.96 here; the word replaces a percentage
    // that would hardly move.
    if (state == OfflineModelState::downloaded) {
        return QStringLiteral("Finalizing");
    }
    return QString::number(int(installProgress * 100)) + u'%';
}

QString installProgressLine(const std::optional<OfflineModel>& model,
    const std::optional<OfflineDownloadProgress>& download, double installProgress)
{
    if (!model) {
        return QStringLiteral("Preparing...");
    }
    if (download) {
        const qint64 total = download->totalBytes > 0 ? download->totalBytes : model->fileSizeBytes;
        return fileByteCount(download->downloadedBytes) + QStringLiteral(" of ") + fileByteCount(total);
    }
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so a fraction
    // that is not finite counts as zero first. Half of a 4 GB model reads "2 GB of 4 GB".
    const double share = std::isfinite(installProgress) ? std::clamp(installProgress, 0.0, 1.0) : 0.0;
    // Only the total is kept to megabytes or gigabytes; the part already done may still read in
    // bytes or KB while it is small.
    return fileByteCount(qint64(share * double(model->fileSizeBytes))) + QStringLiteral(" of ")
        + fileByteCount(model->fileSizeBytes, ByteUnits::megaOrGiga);
}

InlineProgress inlineProgress(bool indexingComplete, OfflineModelState modelState, double installProgress,
    int indexedFileCount, const std::optional<QString>& failure, bool hasSources)
{
    if (modelState == OfflineModelState::error) {
        // A failed install does not finish by itself: waiting here would be waiting for nothing.
        InlineProgress failed { QStringLiteral("Your offline model could not be loaded."),
            installStatus(OfflineModelState::error, std::nullopt, failure), QStringLiteral("Error"), 0.0,
            { QStringLiteral("You can already inspect your source list and suggested questions."),
                QStringLiteral("Retry the install, or choose another model that suits this computer.") } };
        failed.modelFailed = true;
        return failed;
    }
    if (!hasSources) {
        // Nothing is being indexed: no bar moves for it.
        return { QStringLiteral("No source is added yet."),
            QStringLiteral("Add a file or connect a source: Corvane answers from what you add."),
            QStringLiteral("No sources"), 0.0,
            { QStringLiteral("Indexing starts as soon as you add a source."),
                QStringLiteral("Your first answer will cite the sources you added.") } };
    }
    if (!indexingComplete) {
        // No file gives 0.05, two give 0.4, and five or more give 0.95, so the bar is never empty
        // or full while indexing runs.
        const double files = std::clamp(double(std::max(indexedFileCount, 0)) / 5.0, 0.05, 0.95);
        return { QStringLiteral("Your sources are still getting indexed locally."),
            QStringLiteral("We’ll unlock chat as soon as your content is ready to answer from."),
            QStringLiteral("Indexing"), files,
            { QStringLiteral("Corvane is building local search over your files."),
                QStringLiteral("Your first answer will cite the sources you added.") } };
    }
    // From here on the sources are indexed and the model has not failed. The state changes only
    // the badge; headline, body and tips stay the same.
    QString badge;
    switch (modelState) {
    case OfflineModelState::notDownloaded:
        badge = QStringLiteral("Not Downloaded");
        break;
    case OfflineModelState::downloading:
        badge = QStringLiteral("Downloading...");
        break;
    case OfflineModelState::downloaded:
        badge = QStringLiteral("Downloaded");
        break;
    case OfflineModelState::compiling:
        badge = QStringLiteral("Compiling...");
        break;
    case OfflineModelState::loading:
        badge = QStringLiteral("Loading...");
        break;
    case OfflineModelState::loaded:
        badge = QStringLiteral("Loaded");
        break;
    case OfflineModelState::error:
        badge = QStringLiteral("Error");
        break;
    }
    return { QStringLiteral("Your offline model is still loading."),
        QStringLiteral("You can stay here, review suggested questions, and Corvane will enable chat as soon as the "
                       "model is ready."),
        badge, std::isfinite(installProgress) ? installProgress : 0.0,
        { QStringLiteral("You can already inspect your source list and suggested questions."),
            QStringLiteral("Once the model is ready, chat will open up automatically.") } };
}

ChatEmptyState chatEmptyState(bool hasImportedSources, bool indexingComplete, bool modelAnswersNow, bool modelFailed,
    const std::optional<QString>& failure)
{
    if (!hasImportedSources) {
        return { QStringLiteral("Add a source to unlock your first answer."),
            QStringLiteral(
                "Bring in at least one file or connected source so Corvane has something real to answer from.") };
    }
    if (!indexingComplete) {
        return { QStringLiteral("Your Brain is almost ready."),
            QStringLiteral("We’re finishing local indexing now. Suggested questions will appear as soon as your "
                           "content is searchable.") };
    }
    // Tested before the failure, so a failed on-device model is not reported while another model
    // can answer.
    if (modelAnswersNow) {
        return { QStringLiteral("Ask a real question about your files."),
            QStringLiteral("Start with a question you already know should exist in your documents. That’s the "
                           "fastest way to feel the value.") };
    }
    if (modelFailed) {
        // No download is passed on purpose: installStatus looks at a download before the state and
        // would then not reach the failure text.
        return { QStringLiteral("The private model could not be loaded."),
            installStatus(OfflineModelState::error, std::nullopt, failure) };
    }
    return { QStringLiteral("The private model is still loading."),
        QStringLiteral("The chat box will enable itself the moment your local model finishes loading.") };
}

ChatEmptyState fileCardEmptyState(bool generatingQuestions, bool panelActive, bool waitsForPrivacyChoice)
{
    if (generatingQuestions) {
        return { QStringLiteral("Generating questions..."), QString() };
    }
    // Must come before the plain panelActive test, which would otherwise invite a question that
    // has to wait. Without an active panel the pending choice changes nothing, and the card asks
    // for files.
    if (panelActive && waitsForPrivacyChoice) {
        return { QStringLiteral("Your questions wait for your privacy choice"),
            QStringLiteral("Nothing from your files goes to an online AI provider before you choose how private "
                           "Corvane should be, on the next page. Press Next to choose, then ask your files.") };
    }
    if (panelActive) {
        return { QStringLiteral("Ask a question about your file"), QStringLiteral("Try one of the suggestions below") };
    }
    return { QStringLiteral("Drop files to see the magic \u2728"), QString() };
}

namespace {

/// One decimal at most, none when it is ".0".
QString shortNumber(double value)
{
    // The ending is checked after rounding, so 4.96 becomes "5.0" and then "5", while 4.54 stays
    // "4.5".
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0"))) {
        text.chop(2);
    }
    return text;
}

} // namespace

QString fileByteCount(qint64 bytes, ByteUnits units)
{
    // A negative count is shown as zero, which reads "0 bytes", or "0 MB" when only the larger
    // units are allowed.
    const double value = double(std::max<qint64>(bytes, 0));
    if (value >= 1e9) {
        return shortNumber(value / 1e9) + QStringLiteral(" GB");
    }
    // With megaOrGiga smaller counts stay in this branch too: 800,000 bytes read "0.8 MB" instead
    // of "800 KB". From one megabyte up the number is whole, so 12.4 MB reads "12 MB".
    if (value >= 1e6 || units == ByteUnits::megaOrGiga) {
        const double megabytes = value / 1e6;
        return (megabytes >= 1 || value == 0 ? QString::number(std::lround(megabytes)) : shortNumber(megabytes))
            + QStringLiteral(" MB");
    }
    if (value >= 1e3) {
        return QString::number(std::lround(value / 1e3)) + QStringLiteral(" KB");
    }
    return QString::number(qint64(value)) + QStringLiteral(" bytes");
}

QString memoryByteCount(qint64 bytes)
{
    // Rounding to the nearest whole number hides the memory a system keeps for itself:
    // 16,800,000,000 bytes are 15.6 units of 1024³ and read "16 GB", where fileByteCount would
    // give "16.8 GB".
    return QString::number(std::llround(double(std::max<qint64>(bytes, 0)) / double(1LL << 30)))
        + QStringLiteral(" GB");
}

} // namespace corvane::onboarding::figures
