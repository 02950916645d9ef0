#include "ui/chat/render/ChatBrainErrorView.h"

#include "foundation/Tasks.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace corvane::ui {

BrainFileChecker::~BrainFileChecker() = default;

QCoro::Task<std::optional<QString>> BrainFileChecker::recheck(QString brainName, bool forceRefresh)
{
    auto checking
        = offload([this, brainName, forceRefresh] { return validateBrainFilesSync(brainName, forceRefresh); });
    co_return co_await std::move(checking);
}

ChatBrainErrorView::ChatBrainErrorView(
    BrainErrorBinding binding, QString brainName, std::shared_ptr<BrainFileChecker> checker, QWidget* parent)
    : QFrame(parent)
    , m_binding(std::move(binding))
    , m_brainName(std::move(brainName))
    , m_checker(std::move(checker))
{
    setObjectName(QStringLiteral("brainErrorBanner"));
    const bool dark = darkAppearance();
    const QColor text = AssetColor::activeTextLumeno().resolve(dark);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle"), QColor(0xFF, 0x3B, 0x30), 14));
    row->addWidget(icon);
    m_message = plainLabel({}, 12, text, QFont::Normal, this);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_message, 1);
    const QString face
        = QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 4px; padding: 4px 8px; "
                         "background: transparent; } QPushButton:disabled { color: %3; }")
              .arg(text.name(), withOpacity(text, 0.3).name(QColor::HexArgb),
                  withOpacity(text, 0.4).name(QColor::HexArgb));
    m_download
        = new QPushButton(symbolIcon(QStringLiteral("arrow.down"), text, 10), QStringLiteral("Download Files"), this);
    m_retry = new QPushButton(symbolIcon(QStringLiteral("arrow.clockwise"), text, 10), QStringLiteral("Retry"), this);
    for (QPushButton* button : { m_download, m_retry }) {
        button->setStyleSheet(face);
        button->setFont(pixelFont(10));
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
    }
    m_dismiss = new QPushButton(symbolIcon(QStringLiteral("xmark"), withOpacity(text, 0.7), 12), QString(), this);
    m_dismiss->setFlat(true);
    m_dismiss->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_dismiss);
    connect(m_download, &QPushButton::clicked, this, &ChatBrainErrorView::downloadFiles);
    connect(m_retry, &QPushButton::clicked, this, &ChatBrainErrorView::refreshBrain);
    connect(m_dismiss, &QPushButton::clicked, this, [this] { write(QString()); });
    refresh();
}

void ChatBrainErrorView::setDelays(int afterDownloadMs, int settleMs)
{
    m_afterDownloadMs = afterDownloadMs;
    m_settleMs = settleMs;
}

QString ChatBrainErrorView::messageText() const
{
    return m_message->text();
}

void ChatBrainErrorView::refresh()
{
    m_message->setText(m_binding.message ? m_binding.message() : QString());
    updateButtons();
}

void ChatBrainErrorView::updateButtons()
{
    const QString message = m_message->text();
    m_download->setVisible(
        message.contains(QStringLiteral("not downloaded")) || message.contains(QStringLiteral("evicted")));
    m_download->setEnabled(!m_downloading);
    m_retry->setEnabled(!m_refreshing && !m_downloading);
}

void ChatBrainErrorView::write(const QString& message)
{
    if (m_binding.selectedBrain && m_binding.selectedBrain() != m_brainName) {
        return;
    }
    if (m_binding.setMessage) {
        m_binding.setMessage(message);
    }
    refresh();
}

void ChatBrainErrorView::downloadFiles()
{
    if (!m_checker || m_downloading) {
        return;
    }
    m_downloading = true;
    updateButtons();
    detach(askForDownload(), QStringLiteral("brain-file download"));
}

QCoro::Task<void> ChatBrainErrorView::askForDownload()
{
    QPointer<ChatBrainErrorView> self(this);
    // The checker blocks while it asks, so it is asked off the GUI thread.
    auto asking = offload([checker = m_checker, brain = m_brainName] { return checker->downloadBrainFiles(brain); });
    const bool accepted = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    QTimer::singleShot(m_afterDownloadMs, this, [this, accepted] {
        m_downloading = false;
        updateButtons();
        if (!accepted) {
            write(QStringLiteral("Failed to trigger file download. Please check that the cloud folder is syncing."));
            return;
        }
        QTimer::singleShot(m_settleMs, this, &ChatBrainErrorView::refreshBrain);
    });
}

void ChatBrainErrorView::refreshBrain()
{
    if (!m_checker) {
        return;
    }
    m_refreshing = true;
    updateButtons();
    detach(checkAgain(), QStringLiteral("brain-file check"));
}

QCoro::Task<void> ChatBrainErrorView::checkAgain()
{
    QPointer<ChatBrainErrorView> self(this);
    const std::shared_ptr<BrainFileChecker> checker = m_checker;
    auto checking = checker->recheck(m_brainName, true);
    const std::optional<QString> message = co_await std::move(checking);
    if (!self) {
        co_return;
    }
    write(message.value_or(QString()));
    QTimer::singleShot(m_settleMs, this, [this] {
        m_refreshing = false;
        updateButtons();
    });
}

void ChatBrainErrorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, QColor(0xFF, 0x3B, 0x30, 20));
}

} // namespace corvane::ui

#include "moc_ChatBrainErrorView.cpp"
