#include "ui/chat/composer/ComposerToolbar.h"

#include "chat/ViewModel.h"
#include "ui/chat/render/DotLoadingView.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVariantAnimation>

#include <cmath>

namespace corvane::ui {

namespace composer_toolbar_detail {

QWidget* page(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* page = new QWidget(parent);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return page;
}

} // namespace composer_toolbar_detail

ComposerPillButton::ComposerPillButton(QString symbol, QString caption, QWidget* parent)
    : HoverButton(parent)
    , m_symbol(std::move(symbol))
{
    setText(caption);
    connect(this, &HoverButton::hoverChanged, this, qOverload<>(&QWidget::update));
}

void ComposerPillButton::setOn(bool on)
{
    m_on = on;
    update();
}

void ComposerPillButton::setFontSize(int pixelSize)
{
    m_pixelSize = pixelSize;
    updateGeometry();
    update();
}

QSize ComposerPillButton::sizeHint() const
{
    QFont caption = font();
    caption.setPixelSize(m_pixelSize);
    const QFontMetrics metrics(caption);
    return { 10 + m_pixelSize + 4 + metrics.horizontalAdvance(text()) + 10, metrics.height() + 12 };
}

void ComposerPillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = isHovered();
    const QColor tint = m_on ? CorvaneTheme::Primary::p500().current() : KitColor::gray().current();
    fillRounded(painter, QRectF(rect()), 10, withOpacity(tint, hovered ? 0.2 : 0.1));
    const QColor foreground = withOpacity(tint, m_on ? (hovered ? 0.9 : 0.8) : (hovered ? 0.8 : 0.7));
    const int iconTop = (height() - m_pixelSize) / 2;
    painter.setOpacity(m_on || hovered ? 1.0 : 0.75);
    painter.drawPixmap(10, iconTop, symbolPixmap(m_symbol, foreground, m_pixelSize, devicePixelRatioF()));
    painter.setOpacity(1.0);
    QFont caption = font();
    caption.setPixelSize(m_pixelSize);
    painter.setFont(caption);
    painter.setPen(foreground);
    painter.drawText(QRect(10 + m_pixelSize + 4, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

ComposerToolbar::ComposerToolbar(chat::ChatInputModel& model, QWidget* fileFilter, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    using Options = IconButtonLumenoView::Options;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 30, 25);
    if (fileFilter) {
        fileFilter->setParent(this);
        row->addWidget(fileFilter);
    }
    Options settings;
    settings.hoverPadding = 5;
    // The table has no sliders symbol; the gear says the same.
    m_settings = new IconButtonLumenoView(QStringLiteral("gearshape"), settings, this);
    m_settings->setToolTip(QStringLiteral("Chat settings"));
    attachTip(m_settings, chat::InAppTip::ChatSettingsViewTip);
    row->addWidget(m_settings);

    m_agent = new ComposerPillButton(QStringLiteral("sparkles"), QStringLiteral("Agentic"), this);
    attachTip(m_agent, chat::InAppTip::AgenticModeTip);
    spotlightAnchor(m_agent, chat::BrainSpotlightAnchorID::agenticMode);
    row->addSpacing(5);
    row->addWidget(m_agent);
    m_source = new ComposerPillButton(QStringLiteral("folder"), QStringLiteral("Source"), this);
    m_source->setToolTip(QStringLiteral("Open the Knowledge Base"));
    spotlightAnchor(m_source, chat::BrainSpotlightAnchorID::sourceButton);
    row->addSpacing(5);
    row->addWidget(m_source);
    row->addStretch(1);

    const AdaptiveColor active = AssetColor::activeTextLumeno();
    Options stop;
    stop.color = active;
    stop.pressedColor = AssetColor::nonActiveTextLumeno();
    m_stop = new IconButtonLumenoView(QStringLiteral("square"), stop, this);
    m_stop->setToolTip(QStringLiteral("Stop"));
    m_dots = new DotLoadingView(this);
    m_dots->setFixedSize(60, 20);
    Options send = stop;
    send.hoverPadding = 5;
    m_send = new IconButtonLumenoView(QStringLiteral("paperplane.fill"), send, this);
    m_send->setToolTip(QStringLiteral("Send"));
    Options library;
    library.hoverPadding = 5;
    library.pressedColor = AssetColor::nonActiveTextLumeno();
    m_library = new IconButtonLumenoView(QStringLiteral("book"), library, this);
    m_library->setToolTip(QStringLiteral("Prompt library (Ctrl+L)"));
    attachTip(m_library, chat::InAppTip::PromptLibraryTip);

    m_actions = new QStackedWidget(this);
    m_actions->addWidget(composer_toolbar_detail::page(m_actions, { m_stop, m_dots }));
    m_actions->addWidget(composer_toolbar_detail::page(m_actions, { m_send }));
    m_actions->addWidget(composer_toolbar_detail::page(m_actions, { m_library }));
    row->addWidget(m_actions);

    m_libraryShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    m_libraryShortcut->setContext(Qt::WindowShortcut);
    connect(m_libraryShortcut, &QShortcut::activated, this, [this] { m_model.openPromptLibrary(); });

    connect(m_settings, &QAbstractButton::clicked, this, [this] { m_model.settingsButtonClicked(); });
    connect(m_agent, &QAbstractButton::clicked, this, [this] { m_model.toggleAgentic(); });
    connect(m_source, &QAbstractButton::clicked, this, [this] {
        if (m_model.services().onAddSource) {
            m_model.services().onAddSource();
        }
    });
    connect(m_source, &HoverButton::hoverChanged, m_source, &ComposerPillButton::setOn);
    connect(m_stop, &QAbstractButton::clicked, this, [this] { m_model.stopClicked(); });
    connect(m_send, &QAbstractButton::clicked, this, [this] { m_model.sendButtonClicked(); });
    connect(m_library, &QAbstractButton::clicked, this, [this] { m_model.openPromptLibrary(); });
    refresh();
}

chat::ChatInputModel::ActionButton ComposerToolbar::shownAction() const
{
    return chat::ChatInputModel::ActionButton(m_actions->currentIndex());
}

void ComposerToolbar::refresh()
{
    const int fontSize = m_model.shared().fontSize.get() - 1;
    m_agent->setVisible(m_model.showsAgentToggle());
    m_agent->setOn(m_model.agenticChatMode.get());
    m_agent->setFontSize(fontSize);
    m_agent->setToolTip(m_model.agentToggleHelp());
    m_source->setVisible(m_model.showsSourceButton());
    m_source->setFontSize(fontSize);
    const auto action = m_model.actionButton();
    m_actions->setCurrentIndex(int(action));
    // The shortcut lives only while its button is shown.
    m_libraryShortcut->setEnabled(action == chat::ChatInputModel::ActionButton::PromptLibrary);
}

} // namespace corvane::ui

#include "moc_ComposerToolbar.cpp"
