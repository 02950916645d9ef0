#include "ui/brain/knowledgebase/ConnectedSourcesView.h"

#include "brain/BrainViewModel.h"
#include "chat/ChatListModel.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "integrations/sources/SourceDetailModel.h"
#include "text/DisplayFormats.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using indexing::BrainFileType;

namespace connected_source_text {

QString name(BrainFileType kind)
{
    return SourceDetailModel::title(kind);
}

QString icon(BrainFileType kind)
{
    return SourceDetailModel::symbol(kind);
}

AdaptiveColor color(BrainFileType kind)
{
    switch (kind) {
    case BrainFileType::File:
        return CorvaneTheme::Primary::p500();
    case BrainFileType::WebURL:
        return CorvaneTheme::Semantic::success();
    case BrainFileType::Notes:
        return CorvaneTheme::Semantic::warning();
    case BrainFileType::YouTube:
        return CorvaneTheme::Semantic::error();
    case BrainFileType::Integrations:
        return CorvaneTheme::Primary::p400();
    }
    return CorvaneTheme::Primary::p500();
}

namespace {
bool hasContent(const ConnectedSource& source)
{
    return source.fileCount != 0 || source.folderCount != 0;
}
} // namespace

QString mainText(const ConnectedSource& source)
{
    if (!hasContent(source)) {
        switch (source.brainFileType) {
        case BrainFileType::File:
            return QStringLiteral("No files or folders indexed");
        case BrainFileType::WebURL:
            return QStringLiteral("No web pages indexed");
        case BrainFileType::Notes:
            return QStringLiteral("No notes captured");
        case BrainFileType::YouTube:
            return QStringLiteral("No YouTube videos indexed");
        case BrainFileType::Integrations:
            // Only the apps this computer can connect are named: Apple Notes cannot be read here.
            return QStringLiteral("Connect Notion, Obsidian & more");
        }
        return {};
    }
    // One of a kind is named in the singular ("1 folder"), every other count in the plural.
    const auto counted = [](int count, const QString& one, const QString& many) -> QString {
        return QString::number(count) + u' ' + (count == 1 ? one : many);
    };
    switch (source.brainFileType) {
    case BrainFileType::File:
        return counted(source.folderCount, QStringLiteral("folder"), QStringLiteral("folders")) + QStringLiteral(" · ")
            + counted(source.fileCount, QStringLiteral("file"), QStringLiteral("files"));
    case BrainFileType::WebURL:
        return counted(source.fileCount, QStringLiteral("page"), QStringLiteral("pages"));
    case BrainFileType::Notes:
        return counted(source.fileCount, QStringLiteral("note"), QStringLiteral("notes"));
    case BrainFileType::YouTube:
        return counted(source.fileCount, QStringLiteral("video"), QStringLiteral("videos"));
    case BrainFileType::Integrations:
        return source.integrationNames.join(QStringLiteral(", "));
    }
    return {};
}

QString relativeTime(const QDateTime& when, const QDateTime& now)
{
    return chat::ThreadSummaries::formatTimeAgo(when, now);
}

QString updateText(const ConnectedSource& source, const QDateTime& now)
{
    if (!hasContent(source) || !source.lastSynced) {
        return {};
    }
    return QStringLiteral(" · Updated ") + relativeTime(*source.lastSynced, now);
}

} // namespace connected_source_text

namespace connected_sources_detail {

QFont sourceFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* sourceLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent, qreal opacity = 1.0)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setAdaptiveRole(label, QPalette::WindowText, color, opacity);
    return label;
}

/// A filled circle, or a symbol, of a fixed size.
class Mark : public QWidget
{
public:
    Mark(int size, AdaptiveColor color, qreal opacity, QString symbol, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_opacity(opacity)
        , m_symbol(std::move(symbol))
    {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = withOpacity(m_color.current(), m_opacity);
        if (m_symbol.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(rect());
        } else {
            painter.drawPixmap(0, 0, symbolPixmap(m_symbol, color, width(), devicePixelRatioF()));
        }
    }

private:
    AdaptiveColor m_color;
    qreal m_opacity;
    QString m_symbol;
};

} // namespace connected_sources_detail

using namespace connected_sources_detail;

// ---- row ----

ConnectedSourceRow::ConnectedSourceRow(ConnectedSource source, QWidget* parent)
    : HoverButton(parent)
    , m_source(std::move(source))
{
    setObjectName(QStringLiteral("connectedSourceRow"));
    connect(this, &HoverButton::hoverChanged, this, qOverload<>(&QWidget::update));
    const AdaptiveColor iconColor = AssetColor::nonActiveIconLumeno();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new Mark(22, iconColor, 1.0, connected_source_text::icon(m_source.brainFileType), this));
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    auto* title = new QHBoxLayout();
    title->setSpacing(6);
    m_name = sourceLabel(
        connected_source_text::name(m_source.brainFileType), sourceFont(14, QFont::DemiBold), iconColor, this);
    title->addWidget(m_name);
    // The dot, the count and the "plus" are all made once and shown as the source asks, so a row
    // follows its counts without being made again.
    m_dot = new Mark(6, CorvaneTheme::Semantic::success(), 0.7, QString(), this);
    title->addWidget(m_dot);
    title->addStretch(1);
    m_count = sourceLabel(QString(), sourceFont(13, QFont::DemiBold), iconColor, this, 0.8);
    m_count->setObjectName(QStringLiteral("sourceCount"));
    title->addWidget(m_count);
    m_plus = new Mark(13, CorvaneTheme::Primary::p500(), 1.0, QStringLiteral("plus"), this);
    title->addWidget(m_plus);
    column->addLayout(title);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("sourceSubtitle"));
    m_subtitle->setTextFormat(Qt::RichText);
    m_subtitle->setFont(sourceFont(12));
    // The line grows with the counts and the time; on the narrow panel it takes a second line rather
    // than widen the row past the panel, which scrolls only upright.
    m_subtitle->setWordWrap(true);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
    // A button is one line high by default: the row follows the height its wrapped line asks.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    showMarks();
    // The two parts carry their colours in the text, so the text is written again in a new appearance.
    followAppearance(m_subtitle, [this] { writeSubtitle(); });
    // "Updated 5 sec. ago" is only true at the moment it is written: while the row is on screen
    // it is written again each second, so a panel left open keeps up with the clock.
    m_clockTick = new QTimer(this);
    m_clockTick->setInterval(1000);
    connect(m_clockTick, &QTimer::timeout, this, &ConnectedSourceRow::writeSubtitle);
}

void ConnectedSourceRow::setSource(ConnectedSource source)
{
    const bool same = source.fileCount == m_source.fileCount && source.folderCount == m_source.folderCount
        && source.lastSynced == m_source.lastSynced && source.integrationNames == m_source.integrationNames;
    m_source = std::move(source);
    if (!same) {
        showMarks();
        writeSubtitle();
    }
}

void ConnectedSourceRow::showMarks()
{
    const bool content = m_source.fileCount != 0 || m_source.folderCount != 0;
    m_dot->setVisible(content && m_source.lastSynced);
    m_count->setVisible(content);
    m_count->setText(content ? numberInKsOrMillions(m_source.fileCount) : QString());
    m_plus->setVisible(!content);
}

void ConnectedSourceRow::writeSubtitle()
{
    const QString main = connected_source_text::mainText(m_source);
    const QString update = connected_source_text::updateText(m_source, QDateTime::currentDateTimeUtc());
    m_shownSubtitle = main + update;
    const QColor tertiary = CorvaneTheme::Text::tertiary().current();
    m_subtitle->setText(QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:%3\">%4</span>")
                            .arg(withOpacity(tertiary, 0.7).name(QColor::HexArgb), main.toHtmlEscaped(),
                                withOpacity(tertiary, 0.5).name(QColor::HexArgb), update.toHtmlEscaped()));
}

void ConnectedSourceRow::showEvent(QShowEvent* event)
{
    HoverButton::showEvent(event);
    writeSubtitle();
    m_clockTick->start();
}

void ConnectedSourceRow::hideEvent(QHideEvent* event)
{
    m_clockTick->stop();
    HoverButton::hideEvent(event);
}

QString ConnectedSourceRow::nameText() const
{
    return m_name->text();
}

QString ConnectedSourceRow::countText() const
{
    return m_count->isHidden() ? QString() : m_count->text();
}

QString ConnectedSourceRow::subtitleText() const
{
    return m_shownSubtitle;
}

bool ConnectedSourceRow::showsSyncedDot() const
{
    return !m_dot->isHidden();
}

void ConnectedSourceRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(
        painter, QRectF(rect()), 16, withOpacity(AssetColor::LumenoCardShadow().current(), isHovered() ? 0.3 : 0.1));
}

// ---- notes guide ----

AddTextStepRow::AddTextStepRow(int number, const QString& title, const QString& description,
    bool showSuperCommandShortcut, std::optional<QString> exampleText, const QString& paletteHotkey, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_shortcut(showSuperCommandShortcut ? paletteHotkey : QString())
    , m_example(exampleText.value_or(QString()))
{
    setObjectName(QStringLiteral("addTextStep"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    class Badge : public QWidget
    {
    public:
        Badge(int number, QWidget* parent)
            : QWidget(parent)
            , m_number(number)
        {
            setFixedSize(28, 28);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(CorvaneTheme::Primary::p500().current());
            painter.drawEllipse(rect());
            painter.setPen(Qt::white);
            painter.setFont(sourceFont(14, QFont::Bold));
            painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
        }

    private:
        int m_number;
    };
    row->addWidget(new Badge(number, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(8);
    column->addWidget(sourceLabel(title, sourceFont(15, QFont::DemiBold), AssetColor::activeTextLumeno(), this));
    auto* text = sourceLabel(description, sourceFont(14), AssetColor::nonActiveTextLumeno(), this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto boxed = [this](const QString& content, const QFont& font, AdaptiveColor fill, AdaptiveColor color) {
        auto* label = sourceLabel(content, font, color, this);
        label->setContentsMargins(12, 8, 12, 8);
        followAppearance(label, [label, fill] {
            label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; }")
                                     .arg(fill.current().name(QColor::HexArgb)));
        });
        return label;
    };
    if (!m_shortcut.isEmpty()) {
        auto* shortcut = boxed(
            m_shortcut, sourceFont(13, QFont::Medium), CorvaneTheme::Primary::subtle(), CorvaneTheme::Primary::p500());
        shortcut->setObjectName(QStringLiteral("paletteShortcut"));
        shortcut->setMinimumHeight(32);
        column->addWidget(shortcut, 0, Qt::AlignLeft);
    }
    if (!m_example.isEmpty()) {
        QFont mono = sourceFont(13, QFont::Medium);
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        column->addWidget(
            boxed(m_example, mono, CorvaneTheme::Primary::subtle(), CorvaneTheme::Primary::p500()), 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
}

void AddTextStepRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 12, withOpacity(AssetColor::LumenoCardShadow().current(), 0.08));
}

NotesDetailView::NotesDetailView(const QString& paletteHotkey, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("notesGuide"));
    setWindowTitle(QStringLiteral("Quickly save notes from any app"));
    setFixedSize(800, 720);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    auto* header = new QHBoxLayout();
    header->addWidget(new CorvaneText(QStringLiteral("Quickly save notes from any app"), TextStyleType::semiBold, 18,
        AssetColor::activeTextLumeno(), 1.0, this));
    header->addStretch(1);
    IconButtonLumenoView::Options closeLook;
    closeLook.color = AssetColor::dimHeaderTextLumeno();
    closeLook.iconSize = 15;
    closeLook.hoverPadding = 5;
    auto* close = new IconButtonLumenoView(QStringLiteral("xmark"), closeLook, this);
    close->setObjectName(QStringLiteral("closeNotesGuide"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::close);
    m_close = close;
    header->addWidget(close);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget();
    auto* steps = new QVBoxLayout(content);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(16);
    struct Step
    {
        QString title;
        QString description;
        bool shortcut;
        std::optional<QString> example;
    };
    const QList<Step> table {
        { QStringLiteral("Select the text"), QStringLiteral("Highlight the text you want to add to your Duzev Arizi."),
            false, std::nullopt },
        { QStringLiteral("Open Zudav Adiduda"), QStringLiteral("Press the keyboard shortcut to open Zudav Adiduda."),
            true, std::nullopt },
        { QStringLiteral("Use the Add Text command"), QStringLiteral("Type the command with your Brain name:"), false,
            QStringLiteral("Add text to [Brain name]") },
        { QStringLiteral("Add the text"),
            QStringLiteral("Select the option and press Enter. The text is added in the background."), false,
            std::nullopt },
        { QStringLiteral("Chat with your text"),
            QStringLiteral("Open your Duzev Arizi and start asking questions about the added text."), false,
            std::nullopt },
    };
    int number = 1;
    for (const Step& step : table) {
        auto* row = new AddTextStepRow(
            number++, step.title, step.description, step.shortcut, step.example, paletteHotkey, content);
        steps->addWidget(row);
        m_steps.append(row);
    }
    steps->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// ---- list ----

const QString ConnectedSourcesView::sharedBrainWarning
    = QStringLiteral("You can't add files to this brain as it is shared by another user");

ConnectedSourcesView::ConnectedSourcesView(BrainViewModel& brains, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_brains(&brains)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("connectedSources"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    auto* caption = makeCapitalHeaderText(QStringLiteral("CONNECTED SOURCES"), 12, this);
    caption->setContentsMargins(4, 0, 4, 0);
    column->addWidget(caption);
    m_list = new QVBoxLayout();
    m_list->setSpacing(20);
    m_list->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_list);
    brains.connectedSources().cached.subscribe(this, [this](const QList<ConnectedSource>&) { rebuild(); });
    rebuild();
}

void ConnectedSourcesView::rebuild()
{
    const QList<ConnectedSource> sources
        = m_brains ? m_brains->connectedSources().cached.get() : QList<ConnectedSource>();
    // The summaries are published again as a run indexes, mostly with the same kinds in the same
    // order: those rows take the new counts where they stand, so the list neither flickers nor is
    // laid out and painted anew at each change.
    bool sameKinds = sources.size() == m_rows.size();
    for (qsizetype i = 0; sameKinds && i < sources.size(); ++i) {
        sameKinds = m_rows[i]->source().brainFileType == sources[i].brainFileType;
    }
    if (sameKinds) {
        for (qsizetype i = 0; i < sources.size(); ++i) {
            m_rows[i]->setSource(sources[i]);
        }
        return;
    }
    for (ConnectedSourceRow* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    for (const ConnectedSource& source : sources) {
        auto* row = new ConnectedSourceRow(source, this);
        connect(row, &QAbstractButton::clicked, this, [this, row] { rowTapped(row->source()); });
        m_list->addWidget(row);
        m_rows.append(row);
    }
}

void ConnectedSourcesView::rowTapped(const ConnectedSource& source)
{
    if (source.fileCount != 0 || source.folderCount != 0) {
        if (m_hooks.onSourceSelected) {
            m_hooks.onSourceSelected(source);
        }
        return;
    }
    if (source.brainFileType == BrainFileType::Notes) {
        // The guide explains capturing; it adds nothing, so a shared brain may open it too.
        if (!m_notes) {
            m_notes = new NotesDetailView(m_hooks.paletteHotkey, window());
            m_notes->setAttribute(Qt::WA_DeleteOnClose);
            m_notes->open();
        }
        return;
    }
    addContent(source.brainFileType);
}

void ConnectedSourcesView::addContent(BrainFileType kind)
{
    if (!m_brains) {
        return;
    }
    const std::optional<BrainItemNew>& brain = m_brains->selectedBrain.get();
    if (brain && brain->sharedByOther) {
        LumenoErrorItem warning;
        warning.message = sharedBrainWarning;
        warning.type = LumenoErrorType::warning;
        warning.autoDismissAfter = 5;
        m_brains->errorListView.update([&warning](QList<LumenoErrorItem>& items) { items.append(warning); });
        return;
    }
    switch (kind) {
    case BrainFileType::File:
        detach(m_brains->fileAdds().openFinderToSelectFileOrFolder(),
            QStringLiteral("Adding files from the sources list"));
        return;
    case BrainFileType::WebURL:
    case BrainFileType::YouTube:
        if (m_hooks.addWebContent) {
            m_hooks.addWebContent(kind);
        } else {
            print(QStringLiteral("No sheet adds web content here"));
        }
        return;
    case BrainFileType::Integrations:
        if (m_hooks.addIntegrations) {
            m_hooks.addIntegrations();
        }
        return;
    case BrainFileType::Notes:
        return;
    }
}

} // namespace corvane::ui

#include "moc_ConnectedSourcesView.cpp"
