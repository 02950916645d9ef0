/*
 * Shows the files a reply produced as a row of cards, each with a picture when the file is a
 * readable image, a type badge, name, size and two buttons. The cards are built once in the
 * constructor; the buttons call open and download with the card's path. Opening passes through
 * mayOpenArtifact at the time of the click, and downloading copies the file with copyArtifact to a
 * place the user picks. Both reach the outside through functions in RenderServices that may be
 * unset, in which case the click does nothing.
 */
#include "ui/chat/render/FileArtifactsView.h"

#include "chat/render/ReplyFooterRules.h"
#include "foundation/DebugLog.h"
#include "platform/AlertService.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace corvane::ui {

bool mayOpenArtifact(const QString& path, const QStringList& allowedFolders)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || isRunnableFile(path)) {
        return false;
    }
    // Canonical paths have links and ".." resolved, so a link inside an allowed folder that points
    // elsewhere is judged by where it leads.
    const QString canonical = info.canonicalFilePath();
    for (const QString& folder : allowedFolders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // A folder that does not exist has an empty canonical path, and the prefix would shrink to
        // "/", which begins every absolute Unix path; hence the first test. The added slash keeps
        // /data/out from admitting /data/outside/a.txt.
        if (!root.isEmpty() && canonical.startsWith(root + u'/')) {
            return true;
        }
    }
    return false;
}

// Returns an empty string on success and the device's error text otherwise; download relies on
// that to tell the two apart.
QString copyArtifact(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return in.errorString();
    }
    // QSaveFile writes to a temporary file and replaces the destination only in commit(), so a
    // copy that fails halfway leaves an existing file as it was.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        return out.errorString();
    }
    while (!in.atEnd()) {
        // Reads at most 1 MiB at a time, so a large file is never held in memory whole.
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk alone is no failure: writing it passes the size check below and the loop
        // asks atEnd() again.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return in.errorString();
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return out.errorString();
        }
    }
    if (!out.commit()) {
        return out.errorString();
    }
    return {};
}

namespace artifacts_detail {

/// Previews by file, so a redrawn reply does not decode its images again while they are unchanged.
QPixmap preview(const QString& path)
{
    // Shared by all views of the program. Entries have the default cost of 1, so it holds up to 64
    // previews and drops the least recently used.
    static QCache<QString, QPixmap> cache(64);
    const QFileInfo info(path);
    // Time and size are part of the key, so a file rewritten in place is decoded afresh; its old
    // entry simply ages out.
    const QString key
        = path + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|' + QString::number(info.size());
    if (QPixmap* hit = cache.object(key)) {
        return *hit;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Fits the picture into 350 by 250 and has the reader deliver it at that size: 1400 by 500
    // becomes 350 by 125, and a small 100 by 100 grows to 250 by 250. When the size cannot be told
    // beforehand, the image is read at its own size.
    if (size.isValid()) {
        size.scale(350, 250, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    const QImage image = reader.read();
    QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    // The cache owns this copy and may delete it at a later insert, so callers get a QPixmap by
    // value, which shares its data. A null pixmap is stored too: a file that cannot be decoded is
    // not tried again until it changes.
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

QColor badgeColor(chat::FileBadgeColor role, bool dark)
{
    switch (role) {
    case chat::FileBadgeColor::Error:
        return CorvaneTheme::Semantic::error().resolve(dark);
    case chat::FileBadgeColor::Primary500:
        return CorvaneTheme::Primary::p500().resolve(dark);
    case chat::FileBadgeColor::Success:
        return CorvaneTheme::Semantic::success().resolve(dark);
    case chat::FileBadgeColor::Primary400:
        return CorvaneTheme::Primary::p400().resolve(dark);
    case chat::FileBadgeColor::Gray400:
        return CorvaneTheme::Gray::g400().resolve(dark);
    case chat::FileBadgeColor::Warning:
        return CorvaneTheme::Semantic::warning().resolve(dark);
    }
    // Reached only by a value outside the enumerators; the colour is then invalid.
    return {};
}

QString buttonStyle(bool secondary, bool dark)
{
    const QString text = CorvaneTheme::Primary::p500().resolve(dark).name();
    if (secondary) {
        // HexArgb keeps the alpha of translucent theme colours, which plain name() would drop.
        return QStringLiteral(
            "QPushButton { color: %1; background: %2; border: none; border-radius: 8px; padding: 8px 16px; }"
            "QPushButton:pressed { background: %3; }")
            .arg(text, CorvaneTheme::Primary::subtle().resolve(dark).name(QColor::HexArgb),
                CorvaneTheme::Interactive::pressed().resolve(dark).name(QColor::HexArgb));
    }
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px; "
                          "padding: 8px 16px; } QPushButton:pressed { background: %3; }")
        .arg(text, CorvaneTheme::border().resolve(dark).name(QColor::HexArgb),
            CorvaneTheme::Interactive::hover().resolve(dark).name(QColor::HexArgb));
}

} // namespace artifacts_detail

FileArtifactsView::FileArtifactsView(QStringList paths, int fontSize, RenderServices services, QWidget* parent)
    : QScrollArea(parent)
    , m_services(std::move(services))
{
    using namespace artifacts_detail;
    setObjectName(QStringLiteral("fileArtifacts"));
    const bool dark = darkAppearance();
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* strip = new QWidget;
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(8);
    for (const QString& path : paths) {
        auto* card = new QWidget(strip);
        card->setObjectName(QStringLiteral("artifactCard"));
        // Lets code that gets a card from cards() tell which file it stands for.
        card->setProperty("path", path);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (chat::isImageFile(path)) {
            const QPixmap image = preview(path);
            // An image that cannot be read costs the card only its picture; the name, size and
            // buttons still follow.
            if (!image.isNull()) {
                auto* picture = new QLabel(card);
                picture->setObjectName(QStringLiteral("artifactPreview"));
                picture->setPixmap(image);
                picture->setContentsMargins(0, 0, 0, 10);
                column->addWidget(picture);
            }
        }
        auto* info = new QFrame(card);
        info->setMaximumWidth(380 + 24);
        // The rule names the object because QLabel is itself a QFrame: a bare QFrame selector
        // would put the border and background on the labels inside as well.
        info->setStyleSheet(
            QStringLiteral("QFrame#artifactInfo { background: %1; border: 1px solid %2; border-radius: 8px; }")
                .arg(CorvaneTheme::Background::card().resolve(dark).name(QColor::HexArgb),
                    CorvaneTheme::border().resolve(dark).name(QColor::HexArgb)));
        info->setObjectName(QStringLiteral("artifactInfo"));
        auto* row = new QHBoxLayout(info);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        // For example "archive.tar.gz" gives GZ, and "Makefile" an empty badge.
        const QString extension
            = QFileInfo(path).fileName().contains(u'.') ? QFileInfo(path).suffix().toUpper() : QString();
        auto* badge = plainLabel(extension, std::max(11, fontSize - 1), Qt::white, QFont::Bold, info);
        badge->setObjectName(QStringLiteral("artifactBadge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(48, 56);
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; color: white; }")
                                 .arg(badgeColor(chat::fileBadgeColor(path), dark).name()));
        row->addWidget(badge);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* name = plainLabel(chat::shortenFilename(QFileInfo(path).fileName()), fontSize,
            KitColor::primary().resolve(dark), QFont::Medium, info);
        name->setObjectName(QStringLiteral("artifactName"));
        auto* size = plainLabel(chat::fileSizeLabel(path), std::max(10, fontSize - 3),
            AssetColor::secondaryTextLumeno().resolve(dark), QFont::Normal, info);
        size->setObjectName(QStringLiteral("artifactSize"));
        names->addWidget(name);
        names->addWidget(size);
        row->addLayout(names);
        row->addStretch(1);
        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(6);
        auto* open = new QPushButton(QStringLiteral("Open"), info);
        open->setObjectName(QStringLiteral("artifactOpen"));
        auto* download = new QPushButton(QStringLiteral("Download"), info);
        download->setObjectName(QStringLiteral("artifactDownload"));
        for (QPushButton* button : { open, download }) {
            button->setFont(pixelFont(fontSize, QFont::Medium));
            button->setMaximumWidth(120);
            button->setCursor(Qt::PointingHandCursor);
            buttons->addWidget(button);
        }
        open->setStyleSheet(buttonStyle(true, dark));
        download->setStyleSheet(buttonStyle(false, dark));
        // The closure copies the path, as the loop's reference does not outlive the constructor.
        // The this-> is needed because the local buttons open and download hide the methods of the
        // same names.
        connect(open, &QPushButton::clicked, this, [this, path] { this->open(path); });
        connect(download, &QPushButton::clicked, this, [this, path] { this->download(path); });
        row->addLayout(buttons);
        column->addWidget(info);
        // Bottom alignment keeps the info panels on one line when only some cards have a picture
        // above.
        layout->addWidget(card, 0, Qt::AlignBottom);
    }
    layout->addStretch(1);
    setWidget(strip);
    // The vertical scroll bar is off, so a lower view would cut the cards with no bar to reach the
    // rest.
    setMinimumHeight(strip->sizeHint().height() + 4);
}

QList<QWidget*> FileArtifactsView::cards() const
{
    return widget()->findChildren<QWidget*>(QStringLiteral("artifactCard"));
}

void FileArtifactsView::open(const QString& path)
{
    // Asked at each click, not when the card is built, since the file or its links may have
    // changed in between.
    if (!mayOpenArtifact(path, m_services.artifactFolders)) {
        print("Refused to open a reply's file outside the program's folders or runnable");
        return;
    }
    if (m_services.openFile) {
        m_services.openFile(path);
    }
}

void FileArtifactsView::download(const QString& path)
{
    if (!m_services.chooseSaveLocation) {
        return;
    }
    const QString destination = m_services.chooseSaveLocation(QFileInfo(path).fileName(), QString());
    // An empty path means that no place was chosen, so it ends without a message.
    if (destination.isEmpty()) {
        return;
    }
    const QString error = copyArtifact(path, destination);
    if (!error.isEmpty()) {
        print("Failed to copy file: ", error);
        // The failure is logged in any case; the user is told only when an alert service is set.
        if (m_services.alerts) {
            m_services.alerts->showError(QStringLiteral("The file could not be saved"), error);
        }
    }
}

} // namespace corvane::ui

#include "moc_FileArtifactsView.cpp"
