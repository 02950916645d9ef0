/*
 * Draws the strip of attached files above the composer, one chip per file, and the check box that
 * asks for a fresh brain search. The strip keeps no file list of its own: rebuild() reads the
 * attachments, throws the old chips away and makes new ones. A chip asks for its removal by
 * signal, the strip edits the list, and a change of the shared droppedFiles brings the next
 * rebuild(). Session announcements take the lighter path to refreshBrainRow(), which leaves the
 * chips alone. Pictures come later from the preview cache and replace the document icon.
 */
#include "ui/chat/composer/AddtoChatFileView.h"

#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "platform/desktop/PreviewImageCache.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitStrings.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace add_to_chat_detail {

// In logical pixels: showPicture() multiplies it by the screen's ratio, so at ratio 2 a picture is
// scaled to fit 60 by 70.
const QSize pictureBox { 30, 35 };

QPixmap documentIcon(qreal ratio)
{
    return symbolPixmap(QStringLiteral("doc.text"), AssetColor::darkPurple().current(), 18, ratio);
}

} // namespace add_to_chat_detail

using namespace add_to_chat_detail;

// The path is moved into m_file first, so the body, name() included, must read the member and not
// the emptied parameter.
FilePreviewItem::FilePreviewItem(QString file, std::shared_ptr<PreviewImageCache> previews, QWidget* parent)
    : QFrame(parent)
    , m_file(std::move(file))
{
    setObjectName(QStringLiteral("attachedFileChip"));
    setMinimumWidth(100);
    setMaximumWidth(150);
    setFixedHeight(60);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 5, 4, 5);
    row->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("chipIcon"));
    m_icon->setFixedSize(pictureBox);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(documentIcon(devicePixelRatioF()));
    row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // This stretch and the one added last share the spare height, which keeps the name centred
    // when there is no size line below it.
    texts->addStretch(1);
    // Plain text, wrapped: a long name takes two lines and no more (the chip's height holds two),
    // the second ending in "…"; the whole name is its tooltip.
    m_name = new CorvaneText(name(), TextStyleType::semiBold, 10, CorvaneTheme::Text::primary());
    m_name->setObjectName(QStringLiteral("chipName"));
    m_name->setWordWrap(true);
    // Measured from a two-line sample in the label's own font, so the limit follows that font's
    // line height.
    m_name->setMaximumHeight(
        QFontMetrics(m_name->font()).boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("Ag\nAg")).height());
    m_name->setToolTip(name());
    // The label's width is settled by the layout, so the cut to two lines waits for its resize
    // events in eventFilter().
    m_name->installEventFilter(this);
    texts->addWidget(m_name);
    // Without a size no label is made and m_size stays null, which callers of sizeLabel() must
    // expect.
    if (const std::optional<QString> size = chat::attachmentSizeLabel(m_file)) {
        m_size = new CorvaneText(*size, TextStyleType::regularText, 9, AssetColor::secondaryTextLumeno());
        m_size->setObjectName(QStringLiteral("chipSize"));
        texts->addWidget(m_size);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("chipRemove"));
    remove->setAutoRaise(true);
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(QStringLiteral("Remove"));
    remove->setAccessibleName(QStringLiteral("Remove"));
    // The colour is read inside the callback, not captured, so each run tints the icon for the
    // look of that moment.
    followAppearance(remove, [remove] {
        remove->setIcon(
            symbolIcon(QStringLiteral("xmark.circle.fill"), AssetColor::nonActiveIconLumeno().current(), 18));
    });
    remove->setIconSize(QSize(18, 18));
    remove->setFixedSize(20, 20);
    row->addWidget(remove, 0, Qt::AlignTop);
    m_remove = remove;
    connect(remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_file); });

    if (previews) {
        // The picture is made on a worker; it lands here only while the chip is still there.
        QPointer<FilePreviewItem> self(this);
        previews->getPreviewImage(m_file, [self](std::optional<QImage> picture) {
            if (!picture) {
                return;
            }
            // Posted to the application object, which outlives the chip. The test of self sits
            // inside the posted call because that runs on the GUI thread, where chips are deleted:
            // the chip cannot vanish between the test and showPicture().
            QMetaObject::invokeMethod(
                qApp,
                [self, image = *picture] {
                    if (self) {
                        self->showPicture(image);
                    }
                },
                Qt::QueuedConnection);
        });
    }
}

// Scales in device pixels and then marks the pixmap with the ratio. At ratio 2 a 600 by 400
// picture becomes 60 by 40 pixels and shows as 30 by 20; without the mark it would be drawn at
// twice that size. The stored copy is what showsPicture() reports.
void FilePreviewItem::showPicture(const QImage& picture)
{
    m_picture = picture;
    const qreal ratio = devicePixelRatioF();
    QPixmap scaled
        = QPixmap::fromImage(picture).scaled(pictureBox * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    m_icon->setPixmap(scaled);
}

QString FilePreviewItem::name() const
{
    return chat::MessageAttachments::displayName(m_file);
}

// Fits the name to the label's new width. It starts from the whole name() each time, so a label
// that grows gets back words cut earlier. The text is set only when it differs, since setText()
// can cause another layout pass and resize. The event itself still goes on to the label.
bool FilePreviewItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::Resize && m_name->width() > 0) {
        const QString shown = firstLines(name(), m_name->font(), m_name->width(), 2);
        if (shown != m_name->text()) {
            m_name->setText(shown);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FilePreviewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the shadow, which is the same shape drawn first and half a pixel
    // lower. A chip of 150 by 60 gets a card of 148 by 55.
    const QRectF card = QRectF(rect()).adjusted(1, 3, -1, -2);
    QPainterPath shape;
    shape.addRoundedRect(card, 6, 6);
    painter.fillPath(shape.translated(0, 0.5), withOpacity(Qt::black, 0.12));
    painter.fillPath(shape, CorvaneTheme::Primary::subtle().current());
    painter.fillPath(shape, withOpacity(CorvaneTheme::Background::card().current(), 0.6));
}

AddtoChatFileView::AddtoChatFileView(chat::ComposerSessionState& shared, chat::ViewModel& session,
    std::shared_ptr<PreviewImageCache> previews, QWidget* parent)
    : QWidget(parent)
    , m_attachments(shared, session)
    , m_session(&session)
    , m_previews(std::move(previews))
{
    setObjectName(QStringLiteral("addToChatFiles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(11, 0, 11, 5);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("chipScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The chip's fixed height of 60, the row's margins of 15 above and 15 below, and 4 more.
    // Changing the chip height or those margins means changing this sum.
    scroll->setFixedHeight(60 + 30 + 4);
    scroll->viewport()->setAutoFillBackground(false);
    m_chipRow = new QWidget(scroll);
    m_chipRow->setAutoFillBackground(false);
    m_chipLayout = new QHBoxLayout(m_chipRow);
    m_chipLayout->setContentsMargins(10, 15, 10, 15);
    m_chipLayout->setSpacing(10);
    scroll->setWidget(m_chipRow);
    column->addWidget(scroll);
    m_scroll = scroll;
    m_newSearch = new QCheckBox(QStringLiteral("New brain search"), this);
    m_newSearch->setObjectName(QStringLiteral("newBrainSearch"));
    attachTip(m_newSearch, chat::InAppTip::NewBrainSearchViewTip);
    m_newSearch->setCursor(Qt::PointingHandCursor);
    m_newSearch->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_newSearch->setContentsMargins(14, 8, 8, 8);
    column->addWidget(m_newSearch, 0, Qt::AlignLeft);
    connect(m_newSearch, &QCheckBox::toggled, this, [this](bool on) {
        if (m_session) {
            m_session->setReloadSessionContext(on);
        }
    });
    shared.droppedFiles.subscribe(this, [this](const QStringList&) { rebuild(); });
    // The session announces before it writes: its brain and flag are read on the next turn.
    connect(&session, &ObservableObject::objectWillChange, this, [this] {
        // Several announcements in one turn lead to one refresh; the flag drops when
        // refreshBrainRow() runs.
        if (!m_refreshQueued) {
            m_refreshQueued = true;
            QTimer::singleShot(0, this, &AddtoChatFileView::refreshBrainRow);
        }
    });
    rebuild();
}

// Direct children only, in the order rebuild() created them, which is the order of the
// attachments.
QList<FilePreviewItem*> AddtoChatFileView::chips() const
{
    return m_chipRow->findChildren<FilePreviewItem*>(Qt::FindDirectChildrenOnly);
}

QStringList AddtoChatFileView::shownNames() const
{
    QStringList names;
    for (FilePreviewItem* chip : chips()) {
        names << chip->name();
    }
    return names;
}

// Deletes the old chips at once, not through deleteLater(), so it must not run from inside a
// chip's own signal. The trailing stretch is taken out here too; its widget is null, which delete
// accepts.
void AddtoChatFileView::rebuild()
{
    while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& file : m_attachments.files()) {
        auto* chip = new FilePreviewItem(file, m_previews, m_chipRow);
        // The chip goes with the list's next change; it is not deleted from inside its own click.
        connect(chip, &FilePreviewItem::removeRequested, this, [this](const QString& removed) {
            // Captures the path by value: the signal's reference points into the chip, which may
            // be gone when the timer fires.
            QTimer::singleShot(0, this, [this, removed] { m_attachments.remove(removed); });
        });
        m_chipLayout->addWidget(chip);
    }
    m_chipLayout->addStretch(1);
    refreshBrainRow();
}

void AddtoChatFileView::refreshBrainRow()
{
    m_refreshQueued = false;
    const bool hasFiles = !m_attachments.files().isEmpty();
    const bool hasBrain = m_attachments.hasBrain();
    m_scroll->setVisible(hasFiles);
    m_newSearch->setVisible(hasBrain);
    if (m_session) {
        // Without the blocker, setChecked() would emit toggled and write the value just read back
        // into the session.
        const QSignalBlocker quiet(m_newSearch);
        m_newSearch->setChecked(m_session->reloadSessionContext());
    }
    // A chat with a brain but no files still shows the strip, with the check box alone.
    setVisible(hasFiles || hasBrain);
    update();
}

void AddtoChatFileView::paintEvent(QPaintEvent*)
{
    if (m_attachments.files().isEmpty()) {
        return;
    }
    // Rounded at the top only: the strip sits on the composer card.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 0, -1, 0);
    QPainterPath shape;
    // The shape is 16 taller than the widget and clipped to it, so the lower rounded corners fall
    // outside. In a strip 100 high they lie between 100 and 116, and the visible bottom edge stays
    // straight.
    shape.addRoundedRect(area.adjusted(0, 0, 0, 16), 16, 16);
    painter.setClipRect(area);
    painter.fillPath(shape, withOpacity(AssetColor::LumenoBgColor().current(), 0.8));
}

} // namespace corvane::ui

#include "moc_AddtoChatFileView.cpp"
