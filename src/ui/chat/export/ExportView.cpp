#include "ui/chat/export/ExportView.h"

#include "ai/provider/ProviderFailureWords.h"

#include "ui/chat/render/RenderCommon.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/IconButtons.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace export_view_detail {

QString rgba(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

void setOpacity(QWidget* widget, qreal opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace export_view_detail

// ---- format card ----

ModernFormatCard::ModernFormatCard(chat::ExportType type, QWidget* parent)
    : HoverButton(parent)
    , m_type(type)
{
    setObjectName(QStringLiteral("formatCard"));
    setText(chat::title(type));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &HoverButton::hoverChanged, this, [this] { update(); });
}

void ModernFormatCard::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

QSize ModernFormatCard::sizeHint() const
{
    return { 64, 62 };
}

void ModernFormatCard::paintEvent(QPaintEvent*)
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = isHovered() ? 1.02 : 1.0;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-width() / 2.0, -height() / 2.0);
    const qreal border = m_selected ? 1.5 : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border, border, -border, -border);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path,
        m_selected ? CorvaneTheme::Primary::subtle().resolve(dark) : CorvaneTheme::Background::card().resolve(dark));
    painter.setPen(QPen(
        m_selected ? CorvaneTheme::Primary::p400().resolve(dark) : CorvaneTheme::Gray::g200().resolve(dark), border));
    painter.drawPath(path);
    const QColor symbol
        = m_selected ? CorvaneTheme::Primary::p500().resolve(dark) : CorvaneTheme::Text::secondary().resolve(dark);
    const QPixmap icon = symbolPixmap(chat::systemImage(m_type), symbol, 22, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - 22) / 2.0, 8), icon);
    painter.setPen(
        m_selected ? CorvaneTheme::Primary::p600().resolve(dark) : CorvaneTheme::Text::secondary().resolve(dark));
    painter.setFont(pixelFont(11, QFont::Medium));
    painter.drawText(QRectF(0, 36, width(), 18), Qt::AlignCenter, text());
}

// ---- sheet ----

ExportView::ExportView(QString lastMessage, QString lastQuery, chat::ExportSheetServices services, QWidget* parent)
    : QWidget(parent)
    , m_lastMessage(std::move(lastMessage))
    , m_lastQuery(std::move(lastQuery))
    , m_model(std::make_unique<chat::ExportViewModel>(std::move(services)))
{
    setObjectName(QStringLiteral("exportView"));
    const bool dark = CorvaneTheme::isDarkAppearance();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(24);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(plainLabel(
        QStringLiteral("Export Options"), 16, CorvaneTheme::Text::primary().resolve(dark), QFont::DemiBold, this));
    titleRow->addStretch(1);
    m_close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    m_close->setObjectName(QStringLiteral("closeExport"));
    m_close->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_close);
    header->addLayout(titleRow);
    auto* subtitle = plainLabel(QStringLiteral("Select your preferred format and add any specific instructions."), 12,
        CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, this);
    subtitle->setWordWrap(true);
    header->addWidget(subtitle);
    column->addLayout(header);

    // Formats.
    auto* formats = new QVBoxLayout;
    formats->setSpacing(8);
    formats->addWidget(plainLabel(
        QStringLiteral("File Type"), 13, CorvaneTheme::Text::primary().resolve(dark), QFont::DemiBold, this));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(8);
    for (chat::ExportType type : chat::allExportTypes()) {
        auto* card = new ModernFormatCard(type, this);
        connect(card, &QAbstractButton::clicked, this, [this, type] {
            m_model->selectedFileType.set(type);
            m_model->canDisableTextEditor();
        });
        m_cards.append(card);
        cards->addWidget(card);
    }
    formats->addLayout(cards);
    column->addLayout(formats);

    // Instruction.
    auto* instruction = new QVBoxLayout;
    instruction->setSpacing(8);
    auto* labelRow = new QHBoxLayout;
    m_label = plainLabel(QStringLiteral("Additional Instructions"), 13, CorvaneTheme::Text::primary().resolve(dark),
        QFont::DemiBold, this);
    labelRow->addWidget(m_label);
    labelRow->addStretch(1);
    m_optional
        = plainLabel(QStringLiteral("Optional"), 12, CorvaneTheme::Text::tertiary().resolve(dark), QFont::Normal, this);
    labelRow->addWidget(m_optional);
    instruction->addLayout(labelRow);
    m_instruction = new QLineEdit(this);
    m_instruction->setObjectName(QStringLiteral("exportInstruction"));
    m_instruction->setFixedHeight(50);
    m_instruction->setFont(pixelFont(13));
    m_instruction->setStyleSheet(QStringLiteral(
        "QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px; padding: 0 12px; color: %3; }")
                                     .arg(export_view_detail::rgba(CorvaneTheme::Background::card().resolve(dark)),
                                         export_view_detail::rgba(CorvaneTheme::Gray::g200().resolve(dark)),
                                         export_view_detail::rgba(CorvaneTheme::Text::primary().resolve(dark))));
    m_placeholder = plainLabel(QStringLiteral("Add specific formatting instructions..."), 13,
        CorvaneTheme::Text::muted().resolve(dark), QFont::Normal, m_instruction);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->move(13, (50 - m_placeholder->sizeHint().height()) / 2);
    connect(m_instruction, &QLineEdit::textChanged, this, [this] { refresh(); });
    instruction->addWidget(m_instruction);
    column->addLayout(instruction);

    // Actions.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    const auto iconButton = [this, dark](const QString& symbol, const QString& name, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(symbolIcon(symbol, CorvaneTheme::Text::secondary().resolve(dark), 14));
        return button;
    };
    m_copy = iconButton(QStringLiteral("doc.on.doc"), QStringLiteral("copyReply"), QStringLiteral("Copy"));
    m_paste = iconButton(QStringLiteral("arrowshape.turn.up.right"), QStringLiteral("pasteReply"),
        QStringLiteral("Paste into the previous application"));
    actions->addWidget(m_copy);
    actions->addWidget(m_paste);
    actions->addStretch(1);
    m_hintIcon = new QLabel(this);
    actions->addWidget(m_hintIcon);
    m_hint = plainLabel(QString(), 11, CorvaneTheme::Text::tertiary().resolve(dark), QFont::Normal, this);
    m_hint->setObjectName(QStringLiteral("formatHint"));
    actions->addWidget(m_hint);
    m_exporting = new QWidget(this);
    auto* exportingRow = new QHBoxLayout(m_exporting);
    exportingRow->setContentsMargins(0, 0, 0, 0);
    exportingRow->setSpacing(8);
    exportingRow->addWidget(new BusyRing(15, CorvaneTheme::Primary::p500().resolve(dark), true, m_exporting));
    exportingRow->addWidget(plainLabel(
        QStringLiteral("Exporting..."), 13, CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, m_exporting));
    actions->addWidget(m_exporting);
    AddNewButtonLumeno::Options exportOptions;
    exportOptions.systemIcon = QStringLiteral("square.and.arrow.up");
    exportOptions.height = 36;
    m_export = new AddNewButtonLumeno(QStringLiteral("Export"), exportOptions, this);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setToolTip(QStringLiteral("Export (Ctrl + \u21B5)"));
    actions->addWidget(m_export);
    auto* closing = new QVBoxLayout;
    closing->setSpacing(8);
    closing->addLayout(actions);

    // Where the files go, before and after an export: the user must not have to hunt for them.
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setSpacing(8);
    m_notice = plainLabel(QString(), 11, CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, this);
    m_notice->setObjectName(QStringLiteral("exportNotice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Three lines held free, so the sheet does not jump as its word changes; a failure's reason
    // may need more, and gets them rather than being cut.
    m_notice->setMinimumHeight(3 * m_notice->fontMetrics().lineSpacing() + 2);
    noticeRow->addWidget(m_notice, 1);
    m_reveal = new QPushButton(QStringLiteral("Show in File Manager"), this);
    m_reveal->setObjectName(QStringLiteral("revealExport"));
    m_reveal->setFlat(true);
    m_reveal->setCursor(Qt::PointingHandCursor);
    m_reveal->setFont(pixelFont(11, QFont::Medium));
    m_reveal->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 0 2px; text-align: right; }")
            .arg(export_view_detail::rgba(CorvaneTheme::Primary::p600().resolve(dark))));
    noticeRow->addWidget(m_reveal, 0, Qt::AlignTop);
    closing->addLayout(noticeRow);
    column->addLayout(closing);
    column->addStretch(1);

    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
    connect(m_copy, &QAbstractButton::clicked, this, [this] { m_model->copyLastMessage(m_lastMessage); });
    connect(m_paste, &QAbstractButton::clicked, this, [this] { m_model->pasteData(m_lastMessage); });
    connect(m_export, &QAbstractButton::clicked, this, [this] { startExport(); });
    connect(m_reveal, &QAbstractButton::clicked, this, [this] { m_model->showSavedInFileManager(); });
    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] { startExport(); });
    // Escape is the close button's, wherever the sheet has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, m_close, &QAbstractButton::click);
    connect(m_model.get(), &ObservableObject::objectWillChange, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    });
    refresh();
}

ExportView::~ExportView() = default;

QString ExportView::shownFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (clean == home) {
        return QStringLiteral("~");
    }
    if (!home.isEmpty() && home != u"/" && clean.startsWith(home + u'/')) {
        return QStringLiteral("~/") + QDir::toNativeSeparators(clean.mid(home.size() + 1));
    }
    return QDir::toNativeSeparators(clean);
}

void ExportView::startExport()
{
    if (m_model->isProcessing.get()) {
        return;
    }
    m_model->exportFile(m_lastMessage, m_instruction->text(), m_lastQuery);
    refresh();
}

void ExportView::refresh()
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    const chat::ExportType type = m_model->selectedFileType.get();
    for (ModernFormatCard* card : std::as_const(m_cards)) {
        card->setSelected(card->type() == type);
    }
    const bool locked = m_model->isDisabled.get();
    m_instruction->setEnabled(!locked);
    export_view_detail::setOpacity(m_instruction, locked ? 0.3 : 1.0);
    export_view_detail::setOpacity(m_label, locked ? 0.3 : 1.0);
    m_optional->setVisible(!locked);
    m_placeholder->setVisible(!locked && m_instruction->text().isEmpty());
    m_hint->setText(chat::title(type));
    m_hintIcon->setPixmap(
        symbolPixmap(chat::systemImage(type), CorvaneTheme::Text::tertiary().resolve(dark), 11, devicePixelRatioF()));
    const bool processing = m_model->isProcessing.get();
    m_exporting->setVisible(processing);
    m_export->setVisible(!processing);
    m_shortcut->setEnabled(!processing);

    const QString saved = m_model->savedPath.get();
    const QString folder = shownFolder(saved.isEmpty() ? m_model->destinationFolder() : QFileInfo(saved).path());
    QString notice;
    if (!m_model->failure.get().isEmpty()) {
        // The reason and the folder, where the last success stood: nothing new is in it.
        // A model's failure in the words the chat uses for it, its status beside them.
        const ProviderFailureWords said = ProviderFailureWords::from(m_model->failure.get());
        QString reason = (said.words.isEmpty() ? m_model->failure.get() : said.words).simplified();
        while (reason.endsWith(u'.')) {
            reason.chop(1);
        }
        if (!said.caption.isEmpty()) {
            reason += QStringLiteral(" (") + said.caption.simplified() + u')';
        }
        notice = QStringLiteral("The export failed: %1. Nothing new was saved in %2.")
                     .arg(reason, shownFolder(m_model->destinationFolder()));
    } else if (saved.isEmpty()) {
        if (!m_model->destinationFolder().isEmpty()) {
            notice = QStringLiteral("Exports are saved in %1.").arg(folder);
        }
    } else if (m_model->revealFailed.get()) {
        notice = QStringLiteral("No file manager opens folders on this computer. %1 is in %2.")
                     .arg(QFileInfo(saved).fileName(), folder);
    } else if (m_model->savedOpened.get()) {
        notice = QStringLiteral("Saved as %1 in %2.").arg(QFileInfo(saved).fileName(), folder);
    } else {
        notice = QStringLiteral("Saved as %1 in %2. No application on this computer opens it.")
                     .arg(QFileInfo(saved).fileName(), folder);
    }
    m_notice->setText(notice);
    m_notice->setToolTip(QDir::toNativeSeparators(saved.isEmpty() ? m_model->destinationFolder() : saved));
    m_reveal->setVisible(!saved.isEmpty());
}

} // namespace corvane::ui

#include "moc_ExportView.cpp"
