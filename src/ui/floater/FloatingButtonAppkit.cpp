#include "ui/floater/FloatingButtonAppkit.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::ui {

namespace floater_detail {

constexpr qreal armedOpacity = 0.65;

// The round icon: the application's mark on its accent colour.
class FloaterIconButton final : public QPushButton
{
public:
    explicit FloaterIconButton(QWidget* parent)
        : QPushButton(parent)
    {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Corvane"));
        setFont(corvaneFont(TextStyleType::bold, 15));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = CorvaneTheme::Primary::p500().current();
        if (isDown()) {
            fill = fill.darker(115);
        } else if (underMouse()) {
            fill = fill.lighter(110);
        }
        QPainterPath path;
        path.addEllipse(circle);
        painter.fillPath(path, fill);
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(circle, Qt::AlignCenter, QStringLiteral("C"));
    }
};

struct MenuEntry
{
    QString title;
    QStringList children;
    /// A submenu whose entries come from the user's own lists (snippets, brains); empty until
    /// those lists are wired in.
    bool userList = false;
};

const std::vector<MenuEntry>& menuEntries()
{
    static const std::vector<MenuEntry> entries {
        { QStringLiteral("Rewrite"),
            { QStringLiteral("Professional"), QStringLiteral("Friendly"), QStringLiteral("Brevane mode"),
                QStringLiteral("Viral mode"), QStringLiteral("Persuasive") } },
        { QStringLiteral("Continue"), {} },
        { QStringLiteral("Fix grammar"), {} },
        { QStringLiteral("Smart write"), {} },
        { QStringLiteral("Snippets"), {}, true },
        { QStringLiteral("Add to Brain"), {}, true },
        { QStringLiteral("Content"),
            { QStringLiteral("Smart reply"), QStringLiteral("Summarize"), QStringLiteral("Repurpose"),
                QStringLiteral("Counter argument") } },
    };
    return entries;
}

} // namespace floater_detail

FloatingButtonAppkit::FloatingButtonAppkit(QString appName, QWidget* parent)
    : QWidget(parent)
    , m_appName(std::move(appName))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new floater_detail::FloaterIconButton(this);
    layout->addWidget(m_button);
    resize(32, 32);
}

FloatingButtonAppkit::~FloatingButtonAppkit() = default;

void FloatingButtonAppkit::removeButton()
{
    delete m_button;
}

void FloatingButtonAppkit::setClick()
{
    if (!m_button) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(m_button);
    effect->setOpacity(floater_detail::armedOpacity);
    m_button->setGraphicsEffect(effect);
    // Armed once per view: the tracker builds a fresh view for every selection.
    m_button->disconnect(this);
    connect(m_button, &QPushButton::clicked, this, &FloatingButtonAppkit::showPopover);
}

void FloatingButtonAppkit::buildMenu()
{
    m_menu = new QMenu(this);
    for (const floater_detail::MenuEntry& entry : floater_detail::menuEntries()) {
        if (entry.children.isEmpty() && !entry.userList) {
            QAction* action = m_menu->addAction(entry.title);
            connect(action, &QAction::triggered, this, [this, title = entry.title] { Q_EMIT actionTriggered(title); });
            continue;
        }
        QMenu* submenu = m_menu->addMenu(entry.title);
        for (const QString& child : entry.children) {
            QAction* action = submenu->addAction(child);
            connect(action, &QAction::triggered, this, [this, child] { Q_EMIT actionTriggered(child); });
        }
        submenu->setEnabled(!entry.children.isEmpty());
    }
}

void FloatingButtonAppkit::showPopover()
{
    if (!m_menu) {
        buildMenu();
    }
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

bool FloatingButtonAppkit::isPopoverShown() const
{
    return m_menu && m_menu->isVisible();
}

void FloatingButtonAppkit::closePopover()
{
    if (m_menu) {
        m_menu->hide();
    }
}

QStringList FloatingButtonAppkit::actionTitles()
{
    QStringList titles;
    for (const floater_detail::MenuEntry& entry : floater_detail::menuEntries()) {
        titles.append(entry.title);
    }
    return titles;
}

} // namespace corvane::ui

#include "moc_FloatingButtonAppkit.cpp"
