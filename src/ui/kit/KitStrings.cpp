#include "ui/kit/KitStrings.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <QTextLayout>

namespace corvane::ui {

QString localizedString(QStringView key)
{
    static const QHash<QString, QString> table {
        { QStringLiteral("Localized_Skip_Text"), QStringLiteral("Skip") },
    };
    return table.value(key.toString(), key.toString());
}

QString firstLines(const QString& text, const QFont& font, int width, int lines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList kept;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            kept << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        } else {
            kept << part.trimmed();
        }
    }
    layout.endLayout();
    return kept.join(u'\n');
}

} // namespace corvane::ui
