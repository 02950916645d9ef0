/*
 * Plain Return or keypad Enter asks for a send and leaves the field's text as it is.
 */
#include "ui/support/SupportInputEdit.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace corvane::ui {

void SupportInputEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier) {
            insertPlainText(u"\n"_s);
        } else {
            Q_EMIT sendRequested();
        }
        // The base class never gets these keys, so sending adds no line break.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace corvane::ui

#include "moc_SupportInputEdit.cpp"
