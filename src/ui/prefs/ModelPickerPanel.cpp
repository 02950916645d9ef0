/*
 * Builds a searchable popup list of models in collapsible provider groups, and the form of it that
 * offers a given table. The base panel keeps the search field, the set of open groups and the
 * layout of rows, while the derived form supplies the groups and acts on a choice. Typing,
 * toggling a group and a new table lead to rebuild(), which discards the rows, makes new ones from
 * groups() and fits the panel's height to them. The lookup methods read that same layout, so they
 * tell what the last rebuild left there.
 */
#include "ui/prefs/ModelPickerPanel.h"

#include "ui/kit/CorvaneText.h"
#include "ui/prefs/ModelPickerAccessible.h"
#include "ui/prefs/ProviderLogo.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace model_picker_detail {

// Lets clicks on a row's logo, text or chevron fall through to the button under them. The widget
// is returned so the call can sit inside addWidget().
QWidget* drawOnly(QWidget* widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace model_picker_detail

ModelPickerRow::ModelPickerRow(const QString& provider, const QString& model, QWidget* parent)
    : QPushButton(parent)
    , m_provider(provider)
    , m_model(model)
{
    // An empty model is what marks a header, here and in isGroup(), so a model row must be given a
    // non-empty id.
    setObjectName(model.isEmpty() ? QStringLiteral("modelGroupHeader") : QStringLiteral("modelRow"));
    setAccessibleName(model.isEmpty() ? provider : model);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // A click on a row leaves the keyboard focus in the search field, so the user can go on
    // typing.
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
}

using namespace model_picker_detail;

// Builds the frame, field and empty list but makes no rows: groups() is pure virtual here, so a
// rebuild() from this constructor would have no form to ask. The derived constructor calls it once
// its own data is in place.
ModelPickerPanel::ModelPickerPanel(bool tovaloEdition, QWidget* anchor)
    : AnchoredPopup(anchor)
    , m_tovalo(tovaloEdition)
{
    installModelPickerAccessibility();
    setObjectName(QStringLiteral("modelPopover"));
    setFrameShape(QFrame::NoFrame);
    // Whatever the window system fills the panel with is the panel's own colour.
    setAdaptiveRole(this, QPalette::Window, AssetColor::LumenoBgColor());
    setAdaptiveRole(this, QPalette::Base, AssetColor::LumenoBgColor());
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 8, 4, 4);
    column->setSpacing(0);

    auto* searchRow = new QFrame(this);
    searchRow->setObjectName(QStringLiteral("modelSearchRow"));
    searchRow->setFixedHeight(searchHeight);
    followAppearance(searchRow, [searchRow] {
        // The tint is one tenth opaque, and HexArgb keeps that alpha in the style sheet; the
        // default colour name would drop it and give solid gray.
        searchRow->setStyleSheet(QStringLiteral("#modelSearchRow { background: %1; border-radius: 4px; }")
                                     .arg(withOpacity(KitColor::gray().current(), 0.1).name(QColor::HexArgb)));
    });
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(5, 5, 5, 5);
    searchLayout->setSpacing(5);
    auto* glass = new QLabel(searchRow);
    glass->setPixmap(
        symbolPixmap(QStringLiteral("magnifyingglass"), withOpacity(QColor(Qt::gray), 0.5), 11, devicePixelRatioF()));
    searchLayout->addWidget(glass);
    m_search = new QLineEdit(searchRow);
    m_search->setObjectName(QStringLiteral("modelSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search models"));
    m_search->setAccessibleName(QStringLiteral("Search models"));
    m_search->setFrame(false);
    m_search->setFont(corvaneFont(TextStyleType::regularText, 11));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchLayout->addWidget(m_search, 1);
    m_clear = new QToolButton(searchRow);
    m_clear->setObjectName(QStringLiteral("modelSearchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFocusPolicy(Qt::NoFocus);
    followAppearance(m_clear, [clear = m_clear] {
        clear->setIcon(symbolIcon(QStringLiteral("xmark"), AssetColor::dimHeaderTextLumeno().current(), 10));
    });
    m_clear->setIconSize(QSize(10, 10));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setAccessibleName(QStringLiteral("Clear"));
    // The field starts empty and textChanged has not fired yet, so the button has to be hidden by
    // hand.
    m_clear->hide();
    searchLayout->addWidget(m_clear);
    column->addWidget(searchRow);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, a long list still scrolls by wheel, and the rows keep the full width
    // that fitToRows() measures against.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new ModelPickerList(scroll);
    m_list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 6, 0, 6);
    m_rows->setSpacing(0);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        rebuild();
    });
    // Clearing the field fires textChanged, so the handler above also hides this button and brings
    // back the unfiltered rows.
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
}

void ModelPickerPanel::showEvent(QShowEvent* event)
{
    AnchoredPopup::showEvent(event);
    announcePickerChange(anchor());
    // The first show alone sets the focus and the open groups. A panel shown again keeps the
    // groups as the user left them.
    if (m_appeared) {
        return;
    }
    m_appeared = true;
    // After the panel is on screen: the field takes the focus and the edition's own service opens.
    QTimer::singleShot(0, this, [this] {
        m_search->setFocus(Qt::PopupFocusReason);
        // The edition's own service opens only with models to pick: an open group saying
        // "No models" is the first thing the user would read.
        const QSet<QString> opening = initiallyExpandedProviders(providers(), m_tovalo);
        // Asks for the groups with an empty query, so text already in the field cannot keep the
        // edition's service from opening.
        for (const PickerGroup& group : groups(QString())) {
            if (opening.contains(group.provider) && !group.models.isEmpty()) {
                m_expanded.insert(group.provider);
            }
        }
        rebuild();
    });
}

void ModelPickerPanel::hideEvent(QHideEvent* event)
{
    AnchoredPopup::hideEvent(event);
    announcePickerChange(anchor());
}

void ModelPickerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The edge sets the panel apart from a page of the same ground under it.
    painter.setPen(QPen(KitColor::textFeildBorderColor().current(), 1));
    painter.setBrush(AssetColor::LumenoBgColor().current());
    // A pen one unit wide is centred on its path, so the half-unit inset keeps the edge inside the
    // widget: at width 248 the path runs from 0.5 to 247.5 and the stroke covers 0 to 248.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// Sums the height by hand and fixes the panel to it. With no row heights, the list margins give 6
// + 6 = 12 and the panel 8 + 30 + 12 + 4 = 54. The 352 limit leaves 310 for the list, so rows
// adding up to more than 298 make it scroll.
void ModelPickerPanel::fitToRows()
{
    // As tall as the rows it lists, up to a long list's height, past which the list scrolls: a
    // panel taller than its rows would hide what lies under its blank part.
    const QMargins margins = layout()->contentsMargins();
    // The width a row really gets, 248 - 4 - 4 = 240; wrapped text measured at another width could
    // come out with the wrong number of lines.
    const int inner = panelWidth - margins.left() - margins.right();
    // The rows just made are not shown yet, and a layout counts no hidden widget: they are added
    // up one by one.
    const QMargins listMargins = m_rows->contentsMargins();
    int rows = listMargins.top() + listMargins.bottom();
    for (int i = 0; i < m_rows->count(); ++i) {
        // The stretch that closes the list is a layout item without a widget and adds nothing to
        // the height.
        if (const QWidget* row = m_rows->itemAt(i)->widget()) {
            const int hint = row->hasHeightForWidth() ? row->heightForWidth(inner) : row->sizeHint().height();
            // Headers and model rows have a fixed height, so their minimum and maximum are equal
            // and the clamp yields that height whatever the button's own hint says.
            rows += std::clamp(hint, row->minimumHeight(), row->maximumHeight());
        }
    }
    const int wanted = margins.top() + searchHeight + rows + margins.bottom();
    setFixedHeight(std::min(tallestHeight, wanted));
    if (isVisible()) {
        followAnchor();
    }
}

void ModelPickerPanel::rebuild()
{
    // takeAt() hands over the layout item but not the widget, which stays a child of the list. It
    // is hidden at once because deleteLater() frees it only when control is back in the event
    // loop, and until then it would show among the new rows.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QString query = m_search->text();
    const QList<PickerGroup> shown = groups(query);
    if (shown.isEmpty()) {
        // A bare list under the field reads as still loading: say there is nothing to pick.
        m_rows->addWidget(emptyLine(query.trimmed().isEmpty() ? QStringLiteral("No models are set up yet.")
                                                              : QStringLiteral("No models match your search.")));
    }
    for (const PickerGroup& group : shown) {
        // Open groups are remembered by provider name and are not dropped when a search or a new
        // table leaves the provider out, so it comes back open.
        const bool expanded = m_expanded.contains(group.provider);
        auto* header = new ModelPickerRow(group.provider, QString(), m_list);
        header->setExpanded(expanded);
        auto* headerLayout = new QHBoxLayout(header);
        headerLayout->setContentsMargins(12, 5, 12, 5);
        headerLayout->setSpacing(8);
        // A provider name that matches no known kind still gets a header, just without a logo.
        if (const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(group.provider)) {
            auto* logo = new ProviderLogo(*kind, header);
            logo->setFixedSize(logoSize(*kind));
            headerLayout->addWidget(drawOnly(logo));
        }
        headerLayout->addWidget(
            drawOnly(new CorvaneText(group.provider, TextStyleType::regularText, 12, KitColor::gray(), 1.0, header)));
        headerLayout->addStretch(1);
        auto* chevron = new QLabel(header);
        chevron->setPixmap(symbolPixmap(expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
            withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.5), 11, devicePixelRatioF()));
        headerLayout->addWidget(drawOnly(chevron));
        // A button's own size hint comes from its text and icon, both unset here, and ignores the
        // layout inside it. The height is taken from that layout, or the contents would be cut
        // off.
        header->setFixedHeight(headerLayout->sizeHint().height());
        // The name is copied into the handler because the group belongs to a local list that is
        // gone once this method returns.
        connect(header, &QPushButton::clicked, this, [this, provider = group.provider] { toggle(provider); });
        m_rows->addWidget(header);
        if (!expanded) {
            continue;
        }
        if (group.models.isEmpty()) {
            // The indent of 43 equals the left margin of the model rows, so the line stands where
            // a model would.
            m_rows->addWidget(emptyLine(QStringLiteral("No models"), 43));
        }
        for (const QString& id : group.models) {
            auto* row = new ModelPickerRow(group.provider, id, m_list);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(43, 5, 12, 5);
            auto* label = new CorvaneText(id, TextStyleType::lightText, 11, AssetColor::activeTextLumeno(), 1.0, row);
            rowLayout->addWidget(drawOnly(label));
            rowLayout->addStretch(1);
            row->setFixedHeight(rowLayout->sizeHint().height());
            connect(row, &QPushButton::clicked, this,
                [this, model = ModelPreference { group.provider, id }] { choose(model); });
            m_rows->addWidget(row);
        }
    }
    // Takes up spare height so the rows stay packed at the top.
    m_rows->addStretch(1);
    // Must come last, since it measures the rows now in the layout.
    fitToRows();
}

QWidget* ModelPickerPanel::emptyLine(const QString& text, int indent)
{
    auto* line = new CorvaneText(text, TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 1.0, m_list);
    // emptyText() finds the line by this name, so the two must change together.
    line->setObjectName(QStringLiteral("modelPickerEmpty"));
    line->setContentsMargins(indent ? indent : 12, 8, 12, 8);
    // Wrapping makes the height depend on the width, which is why fitToRows() asks for the height
    // at a given width.
    line->setWordWrap(true);
    if (!indent) {
        line->setAlignment(Qt::AlignCenter);
    }
    return line;
}

// Gives the first such line from the top, so with several open groups of no models the text is
// returned once.
QString ModelPickerPanel::emptyText() const
{
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* line = qobject_cast<QLabel*>(m_rows->itemAt(i)->widget());
            line && line->objectName() == u"modelPickerEmpty") {
            return line->text();
        }
    }
    return {};
}

void ModelPickerPanel::toggle(const QString& provider)
{
    // remove() returns true if the provider was in the set, which closes the group. If it was not,
    // the insert opens it, so two clicks end where they began.
    if (!m_expanded.remove(provider)) {
        m_expanded.insert(provider);
    }
    // A click lands here from inside a header that the rebuild replaces.
    QTimer::singleShot(0, this, &ModelPickerPanel::rebuild);
}

// Headers and model rows share one class and one layout, and isGroup() tells them apart. After
// toggle() the layout changes only at the next turn of the event loop, and so do these answers.
QStringList ModelPickerPanel::groupTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<ModelPickerRow*>(m_rows->itemAt(i)->widget()); row && row->isGroup()) {
            titles << row->provider();
        }
    }
    return titles;
}

QStringList ModelPickerPanel::visibleRows() const
{
    QStringList rows;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<ModelPickerRow*>(m_rows->itemAt(i)->widget()); row && !row->isGroup()) {
            rows << row->provider() + u'/' + row->model();
        }
    }
    return rows;
}

// The button found is good only until the next rebuild(), which deletes it; look it up again after
// a search, a toggle or a new table. Null if the provider has no header now.
QAbstractButton* ModelPickerPanel::groupHeader(const QString& provider) const
{
    for (int i = 0; i < m_rows->count(); ++i) {
        auto* row = qobject_cast<ModelPickerRow*>(m_rows->itemAt(i)->widget());
        if (row && row->isGroup() && row->provider() == provider) {
            return row;
        }
    }
    return nullptr;
}

// Matches provider and model together, as two providers may list the same id. A model in a closed
// group has no row, so the result is null until the group is opened.
QAbstractButton* ModelPickerPanel::modelRow(const QString& provider, const QString& model) const
{
    for (int i = 0; i < m_rows->count(); ++i) {
        auto* row = qobject_cast<ModelPickerRow*>(m_rows->itemAt(i)->widget());
        if (row && !row->isGroup() && row->provider() == provider && row->model() == model) {
            return row;
        }
    }
    return nullptr;
}

// ---- the settings form ----

ModelSettingsPopoverView::ModelSettingsPopoverView(PickerTable myModels, bool tovaloEdition, QWidget* anchor)
    : ModelPickerPanel(tovaloEdition, anchor)
    , m_models(std::move(myModels))
{
    // Replaces the object name set by the base constructor.
    setObjectName(QStringLiteral("modelSettingsPopover"));
    // The base is complete and the table is stored, so groups() now resolves to this class and can
    // fill the list.
    rebuild();
}

void ModelSettingsPopoverView::setModels(PickerTable myModels)
{
    m_models = std::move(myModels);
    rebuild();
}

QList<PickerGroup> ModelSettingsPopoverView::groups(const QString& query) const
{
    // The search narrows the table before it is grouped, so the grouping sees only what passed the
    // filter.
    return settingsPickerGroups(filterSettingsModels(m_models, query), tovaloEdition());
}

QStringList ModelSettingsPopoverView::providers() const
{
    QStringList names;
    for (const auto& entry : m_models) {
        names << entry.first;
    }
    return names;
}

QSize ModelSettingsPopoverView::logoSize(AIProviderEnum provider) const
{
    return provider == AIProviderEnum::corvane ? QSize(18, 18) : QSize(20, 20);
}

void ModelSettingsPopoverView::choose(const ModelPreference& model)
{
    // Closes first, so whoever handles the signal runs after close() has returned. The signal is
    // then sent from this same object, which therefore has to outlive the call.
    close();
    Q_EMIT chosen(model.provider, model.model);
}

} // namespace corvane::ui

#include "moc_ModelPickerPanel.cpp"
