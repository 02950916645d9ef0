/*
 * Shows a one-line button that drops a popup list of models grouped by provider. A click on the
 * button calls open(), which asks the source for the current models, builds a fresh panel and
 * places it by the button. Clicking a row closes the panel and then emits the chosen model with
 * its provider. The chevron and the "closed" notification hang on the panel's hidden signal, so
 * the ways of dismissing it share one path. Row and section lookups answer only while the panel is
 * visible, since each panel is thrown away once closed.
 */
#include "ui/brain/settings/ModelDropDown.h"

#include "brain/settings/BrainSettingsRules.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "vocabulary/AIProviderEnum.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

namespace model_drop_down_detail {

/// The drop-down's face: the label, then a chevron that points up while the list is open.
class DropDownFace : public HoverButton
{
public:
    explicit DropDownFace(QWidget* parent)
        : HoverButton(parent)
    {
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(corvaneFont(TextStyleType::regularText, 13));
    }
    // The chevron is picked while painting, so a repaint has to be requested here.
    void setOpen(bool open)
    {
        m_open = open;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = CorvaneTheme::isDarkAppearance();
        painter.setPen(QPen(KitColor::textFeildBorderColor().resolve(dark), 1));
        painter.setBrush(AssetColor::contentCardLumeno().resolve(dark));
        // The half-pixel inset centres the one-pixel pen on whole pixels and keeps the border
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(AssetColor::activeTextLumeno().resolve(dark));
        // The right inset leaves room for the chevron: 14 margin, 12 icon and 8 gap. At a width of
        // 412 the text ends at 378 and the chevron starts at 386.
        const QRect textRect = rect().adjusted(14, 0, -34, 0);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
        const QPixmap chevron = symbolPixmap(m_open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
            AssetColor::nonActiveIconLumeno().resolve(dark), 12, devicePixelRatioF());
        painter.drawPixmap(QPointF(width() - 14 - 12, (height() - 12) / 2.0), chevron);
    }

private:
    bool m_open = false;
};

/// One model of the list: the whole 412-point row takes the click.
class ModelRow : public HoverButton
{
public:
    ModelRow(const QString& text, QWidget* parent)
        : HoverButton(parent)
    {
        setText(text);
        setFixedHeight(28);
        setFont(corvaneFont(TextStyleType::lightText, 11));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = CorvaneTheme::isDarkAppearance();
        if (isHovered()) {
            painter.fillRect(rect(), AssetColor::hoverColorLumeno().resolve(dark));
        }
        painter.setPen(AssetColor::activeTextLumeno().resolve(dark));
        painter.drawText(rect().adjusted(43, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace model_drop_down_detail

using namespace model_drop_down_detail;

/// The popup that holds the list. Escape closes it; hiding it tells the drop-down.
class ModelListPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ModelListPanel(QWidget* parent)
        : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    {
        // Without it the press on the drop-down that closes the popup is replayed and reopens it.
        setAttribute(Qt::WA_NoMouseReplay);
        // Qt defers this deletion to the event loop, which lets a row close the panel from inside
        // its own click handler.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("modelListPanel"));
    }
    // Keyed by "provider/model". The pointers are borrowed: the rows belong to the panel's widget
    // tree and die with it.
    QHash<QString, QAbstractButton*> rows;
    QStringList sectionTitles;

Q_SIGNALS:
    void hidden();

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QFrame::keyPressEvent(event);
    }
    // Escape, a chosen row and a click outside all end in a hide, so signalling from here covers
    // them together.
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        Q_EMIT hidden();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = CorvaneTheme::isDarkAppearance();
        painter.setPen(QPen(KitColor::textFeildBorderColor().resolve(dark), 1));
        painter.setBrush(AssetColor::LumenoBgColor().resolve(dark));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

ModelDropDown::ModelDropDown(ListSource source, int maxListHeight, bool heightByRows, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_maxListHeight(maxListHeight)
    , m_heightByRows(heightByRows)
    , m_button(new DropDownFace(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setObjectName(QStringLiteral("modelDropDownButton"));
    attachTip(m_button, chat::InAppTip::SelectBrainModelTip);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (isOpen()) {
            close();
        } else {
            open();
        }
    });
}

void ModelDropDown::setLabel(const QString& label)
{
    m_button->setText(label);
    m_button->update();
}

// Returns the full text, even when the face paints it shortened with an ellipsis.
QString ModelDropDown::label() const
{
    return m_button->text();
}

// Visibility is checked as well as the pointer, because a closed panel can still exist until its
// deferred deletion runs.
bool ModelDropDown::isOpen() const
{
    return m_panel && m_panel->isVisible();
}

QFrame* ModelDropDown::panel() const
{
    return isOpen() ? m_panel.data() : nullptr;
}

void ModelDropDown::open()
{
    if (isOpen()) {
        return;
    }
    // The panel is a window of its own, but having the drop-down as parent ties its lifetime to
    // this widget.
    auto* panel = new ModelListPanel(this);
    m_panel = panel;
    auto* scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the content fills its background, so the one painted by the panel
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 5, 0, 5);
    column->setSpacing(0);
    // The source is queried on each opening, so changes to the models appear next time. With no
    // source the list is simply empty.
    const ModelsByProvider models = m_source ? m_source() : ModelsByProvider();
    int rowCount = 0;
    for (const QString& provider : brainsettings::providerSections(models)) {
        panel->sectionTitles.append(provider);
        auto* header = new QWidget(content);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(12, 5, 12, 5);
        headerRow->setSpacing(6);
        // A provider the enum does not recognise still gets its title and rows, just without a
        // logo.
        if (aiProvider::fromRaw(provider)) {
            const int size = provider == u"Corvane" ? 18 : 20;
            auto* logo = new QLabel(header);
            logo->setPixmap(symbolPixmap(QStringLiteral("sparkles"), KitColor::gray().current(), size));
            headerRow->addWidget(logo);
        }
        headerRow->addWidget(new CorvaneText(provider, TextStyleType::regularText, 12, KitColor::gray()));
        headerRow->addStretch();
        column->addWidget(header);
        // at() has no fallback, so each section name must be a key of the models map.
        for (const QString& model : models.at(provider)) {
            auto* row = new ModelRow(model, content);
            row->setAccessibleName(provider + u'/' + model);
            // Model and provider are captured by value because the loop references are gone by the
            // time of a click. Closing first means listeners receive openChanged(false) before
            // chosen.
            connect(row, &QAbstractButton::clicked, this, [this, model, provider] {
                close();
                Q_EMIT chosen(model, provider);
            });
            // Including the provider keeps equal model names from different providers apart; row()
            // must build the same key.
            panel->rows.insert(provider + u'/' + model, row);
            column->addWidget(row);
            ++rowCount;
        }
    }
    // Takes up spare height so that a short list stays at the top.
    column->addStretch();
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 10, 0, 10);
    outer->addWidget(scroll);
    // The 20 covers the outer layout's margins of 10 above and below the scroll area.
    const int natural = content->sizeHint().height() + 20;
    // By rows, the height depends on the row count alone and the maximum is ignored. Otherwise the
    // content decides up to the maximum: content of 200 gives 220, and a maximum of 180 cuts that
    // to 180 and makes the list scroll.
    const int height = m_heightByRows ? brainsettings::offlineListHeight(rowCount) : std::min(natural, m_maxListHeight);
    // The list is never narrower than the button: a 500-wide button gets a 500-wide list. An empty
    // list sized by content would need 30 and is raised to 40.
    const QSize size(std::max(412, m_button->width()), std::max(height, 40));
    // Global coordinates are needed because the popup is positioned on the desktop, not inside
    // this widget.
    const QRect anchor(m_button->mapToGlobal(QPoint(0, 0)), m_button->size());
    QScreen* screen = m_button->screen() ? m_button->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(4000, 4000));
    panel->setGeometry(brainsettings::panelRect(anchor, size, available, 0, 4));
    // Connected before show() so that no hide can be missed. The cast holds because the
    // constructor always creates the button as a DropDownFace.
    connect(panel, &ModelListPanel::hidden, this, [this] {
        static_cast<DropDownFace*>(m_button)->setOpen(false);
        Q_EMIT openChanged(false);
    });
    panel->show();
    static_cast<DropDownFace*>(m_button)->setOpen(true);
    Q_EMIT openChanged(true);
}

// Does nothing if there is no panel. The chevron and openChanged(false) follow from the hide, not
// from here.
void ModelDropDown::close()
{
    if (m_panel) {
        m_panel->close();
    }
}

// Null while the list is closed or when it has no such pair.
QAbstractButton* ModelDropDown::row(const QString& provider, const QString& model) const
{
    return isOpen() ? m_panel->rows.value(provider + u'/' + model) : nullptr;
}

QStringList ModelDropDown::sections() const
{
    return isOpen() ? m_panel->sectionTitles : QStringList();
}

} // namespace corvane::ui

#include "ModelDropDown.moc"

#include "moc_ModelDropDown.cpp"
