// "The other application" of the desktop suite: a small Qt window with a few text fields that the
// suite reads through the desktop layers. It is driven over stdin, one command a line, and answers
// each on stdout with one line:
//   focus FIELD           bring the window forward and focus the field; "ok" once both hold
//   geometry FIELD        the field's frame on screen: "x y width height"
//   select FIELD FROM N   select N characters from FROM; "ok"
//   selection FIELD       the field's selected text
//   text FIELD            the field's whole text
//   exposed FIELD         the text the field's toolkit hands to assistive technologies
//   quit
// Its first line is "ready WINDOW-ID" once the window is shown.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// A password field whose toolkit does not withhold its text: it says "password" to assistive
// technologies and still hands out the clear text, as a careless toolkit would.
class UnmaskedPasswordField : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

class UnmaskedPasswordAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit UnmaskedPasswordAccessible(UnmaskedPasswordField* field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.passwordEdit = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? field()->text() : QAccessibleWidget::text(kind);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = *start + field()->selectionLength();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { field()->setSelection(start, end - start); }
    void removeSelection(int) override { field()->deselect(); }
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    UnmaskedPasswordField* field() const { return static_cast<UnmaskedPasswordField*>(widget()); }
};

QAccessibleInterface* unmaskedFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("UnmaskedPasswordField") && object && object->isWidgetType()) {
        return new UnmaskedPasswordAccessible(static_cast<UnmaskedPasswordField*>(object));
    }
    return nullptr;
}

class Peer : public QWidget
{
    Q_OBJECT
public:
    Peer()
    {
        setWindowTitle(QStringLiteral("Peer notes — draft"));
        auto* form = new QFormLayout(this);
        notes = new QLineEdit(QStringLiteral("The quick brown fox jumps over the lazy dog"), this);
        password = new QLineEdit(QStringLiteral("hunter2-masked"), this);
        password->setEchoMode(QLineEdit::Password);
        unmasked = new UnmaskedPasswordField(QStringLiteral("hunter2-unmasked"), this);
        // The overlay leaves out fields shorter than 25 points; this one gets its badge.
        notes->setMinimumHeight(40);
        notes->setAccessibleName(QStringLiteral("Notes"));
        password->setAccessibleName(QStringLiteral("Password"));
        unmasked->setAccessibleName(QStringLiteral("Unmasked password"));
        form->addRow(QStringLiteral("Notes"), notes);
        form->addRow(QStringLiteral("Password"), password);
        form->addRow(QStringLiteral("Legacy password"), unmasked);
        resize(520, 160);
        move(80, 80);
    }

    QLineEdit* field(const QString& name) const
    {
        if (name == QLatin1String("notes"))
            return notes;
        if (name == QLatin1String("password"))
            return password;
        if (name == QLatin1String("unmasked"))
            return unmasked;
        return nullptr;
    }

    QString answer(const QString& line)
    {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            return QStringLiteral("error empty command");
        }
        if (words[0] == QLatin1String("quit")) {
            QApplication::quit();
            return QStringLiteral("ok");
        }
        QLineEdit* target = words.size() > 1 ? field(words[1]) : nullptr;
        if (!target) {
            return QStringLiteral("error no such field");
        }
        if (words[0] == QLatin1String("focus")) {
            // The window manager may take a moment to hand the focus over.
            QElapsedTimer waited;
            waited.start();
            while (!(isActiveWindow() && target->hasFocus()) && waited.elapsed() < 5000) {
                raise();
                activateWindow();
                target->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents(QEventLoop::AllEvents, 50);
                QThread::msleep(10);
            }
            return isActiveWindow() && target->hasFocus() ? QStringLiteral("ok") : QStringLiteral("error not focused");
        }
        if (words[0] == QLatin1String("geometry")) {
            const QPoint origin = target->mapToGlobal(QPoint(0, 0));
            return QStringLiteral("%1 %2 %3 %4")
                .arg(origin.x())
                .arg(origin.y())
                .arg(target->width())
                .arg(target->height());
        }
        if (words[0] == QLatin1String("select") && words.size() == 4) {
            target->setSelection(words[2].toInt(), words[3].toInt());
            return QStringLiteral("ok");
        }
        if (words[0] == QLatin1String("selection")) {
            return target->selectedText();
        }
        if (words[0] == QLatin1String("selectionEnd")) {
            return target->hasSelectedText() ? QString::number(target->selectionEnd()) : QString();
        }
        if (words[0] == QLatin1String("positionAt") && words.size() == 4) {
            const QPoint local = target->mapFromGlobal(QPoint(words[2].toInt(), words[3].toInt()));
            return QString::number(target->cursorPositionAt(local));
        }
        if (words[0] == QLatin1String("text")) {
            return target->text();
        }
        if (words[0] == QLatin1String("setText")) {
            target->setText(line.section(QLatin1Char(' '), 2));
            return QStringLiteral("ok");
        }
        if (words[0] == QLatin1String("exposed")) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
            QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
            return text ? text->text(0, text->characterCount()) : QString();
        }
        return QStringLiteral("error unknown command");
    }

    QLineEdit* notes = nullptr;
    QLineEdit* password = nullptr;
    UnmaskedPasswordField* unmasked = nullptr;
};

void reply(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    // Assistive technologies are asked for; a peer that waited for a screen reader would expose nothing.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QAccessible::installFactory(unmaskedFactory);
    Peer peer;
    peer.show();
    peer.notes->setFocus();

    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &peer, [&peer, &input] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        reply(peer.answer(QString::fromStdString(line).trimmed()));
    });
    reply(QStringLiteral("ready %1").arg(peer.winId()));
    return app.exec();
}

#include "PeerWindow.moc"
