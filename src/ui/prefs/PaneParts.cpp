#include "ui/prefs/PaneParts.h"

#include "platform/AlertService.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

QPushButton* outlinedPaneButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: 5px 12px; }")
                              .arg(AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)));
    return button;
}

QWidget* editableListRow(const QString& title, const QString& titleName, const QString& mark,
    std::function<void()> edit, std::function<void()> remove, QWidget* parent, QWidget* extra)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("listRow"));
    auto* line = new QHBoxLayout(row);
    auto* name = new QPushButton(title, row);
    name->setObjectName(titleName);
    name->setFlat(true);
    name->setCursor(Qt::PointingHandCursor);
    QObject::connect(name, &QPushButton::clicked, row, edit);
    line->addWidget(name);
    if (!mark.isEmpty()) {
        auto* warning = new CorvaneText(mark, TextStyleType::regularText, 11, KitColor::alertColor(), 1.0, row);
        warning->setObjectName(QStringLiteral("rowMark"));
        line->addWidget(warning);
    }
    line->addStretch(1);
    if (extra) {
        extra->setParent(row);
        line->addWidget(extra);
    }
    const QColor icon = AssetColor::nonActiveIconLumeno().current();
    for (const auto& [symbol, name, action] :
        { std::tuple { QStringLiteral("pencil"), QStringLiteral("editRow"), edit },
            std::tuple { QStringLiteral("trash"), QStringLiteral("deleteRow"), remove } }) {
        auto* button = new QToolButton(row);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(symbolIcon(symbol, icon, 14));
        QObject::connect(button, &QToolButton::clicked, row, action);
        line->addWidget(button);
    }
    return row;
}

void addEmptyState(QVBoxLayout* rows, const QString& hint, const QString& name, const QString& addTitle,
    std::function<void()> add, QWidget* parent)
{
    auto* empty = new CorvaneText(hint, TextStyleType::regularText, 14, AssetColor::nonActiveTextLumeno(), 0.8, parent);
    empty->setObjectName(name);
    empty->setAlignment(Qt::AlignCenter);
    rows->addWidget(empty);
    auto* button = outlinedPaneButton(addTitle, parent);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(add));
    rows->addWidget(button, 0, Qt::AlignHCenter);
}

QCoro::Task<bool> confirmDeletion(AlertService& alerts, QString question)
{
    AlertQuestion asked { std::move(question), QString(), { QStringLiteral("Yes"), QStringLiteral("No") },
        AlertStyle::Warning };
    auto asking = alerts.ask(std::move(asked));
    const AlertAnswer answer = co_await std::move(asking);
    co_return answer.index == 0;
}

} // namespace corvane::ui
