#include "inplace/FloaterMenu.h"

namespace corvane::inplace {

FloaterMenuSource::~FloaterMenuSource() = default;

FloaterMenuEntry FloaterMenuEntry::makeSeparator()
{
    FloaterMenuEntry entry;
    entry.separator = true;
    return entry;
}

namespace floater_menu_detail {

FloaterMenuEntry action(const QString& title, const QString& symbol, FloaterCommand command)
{
    FloaterMenuEntry entry;
    entry.title = title;
    entry.symbol = symbol;
    entry.command = std::move(command);
    return entry;
}

FloaterMenuEntry writing(
    const QString& title, const QString& symbol = QString(), const QString& engineTitle = QString())
{
    return action(title, symbol,
        FloaterCommand { FloaterCommand::Kind::WritingAction, engineTitle.isEmpty() ? title : engineTitle, 0 });
}

FloaterMenuEntry submenu(const QString& title, const QString& symbol, QList<FloaterMenuEntry> children)
{
    FloaterMenuEntry entry;
    entry.title = title;
    entry.symbol = symbol;
    entry.enabled = !children.isEmpty();
    entry.children = std::move(children);
    return entry;
}

FloaterMenuEntry named(const QString& title, FloaterCommand::Kind kind)
{
    return action(title, QString(), FloaterCommand { kind, title, 0 });
}

FloaterMenuEntry settings(const QString& pane)
{
    return action(QStringLiteral("Settings "), QString(), FloaterCommand { FloaterCommand::Kind::Settings, pane, 0 });
}

} // namespace floater_menu_detail

QList<FloaterMenuEntry> floaterActionMenu(const FloaterContext& context, const FloaterMenuLists& lists)
{
    using namespace floater_menu_detail;
    QList<FloaterMenuEntry> menu;
    if (context.editable && inSupportedApps(context.appId, context.url)) {
        // The reply is written from the mail thread on screen, and no mail client here lets another
        // program read it: an entry that says so rather than a reply to nothing.
        FloaterMenuEntry reply;
        reply.title = QStringLiteral("Inline Reply");
        reply.symbol = QStringLiteral("arrowshape.turn.up.left");
        reply.enabled = false;
        reply.note = QStringLiteral("Unavailable: the mail thread cannot be read on this desktop");
        menu.append(reply);
    }
    QList<FloaterMenuEntry> rewrite;
    for (const char* title : { "Professional", "Friendly", "Brevane mode", "Viral mode", "Persuasive" }) {
        rewrite.append(writing(QString::fromUtf8(title)));
    }
    QList<FloaterMenuEntry> tones;
    for (const QString& tone : lists.rewriteTones) {
        if (!tone.isEmpty()) {
            tones.append(named(tone, FloaterCommand::Kind::ToneRewrite));
        }
    }
    if (!tones.isEmpty()) {
        rewrite.append(FloaterMenuEntry::makeSeparator());
        rewrite.append(tones);
    }
    menu.append(submenu(QStringLiteral("Rewrite"), QStringLiteral("pencil.and.outline"), rewrite));
    menu.append(writing(QStringLiteral("Continue"), QStringLiteral("ellipsis"), QStringLiteral("Continue writing")));
    menu.append(writing(QStringLiteral("Fix grammar"), QStringLiteral("wand.and.rays")));
    menu.append(writing(QStringLiteral("Smart write"), QStringLiteral("bolt")));
    QList<FloaterMenuEntry> snippets;
    for (const QString& snippet : lists.snippets) {
        snippets.append(named(snippet, FloaterCommand::Kind::Snippet));
    }
    menu.append(submenu(QStringLiteral("Snippets"), QStringLiteral("text.bubble"), snippets));
    QList<FloaterMenuEntry> brains;
    for (const QString& brain : lists.brains) {
        if (!brain.startsWith(u"xauto")) {
            brains.append(named(brain, FloaterCommand::Kind::AddToBrain));
        }
    }
    menu.append(submenu(QStringLiteral("Add to Brain"), QStringLiteral("brain"), brains));
    QList<FloaterMenuEntry> content;
    for (const char* title : { "Smart reply", "Summarize", "Repurpose", "Counter argument" }) {
        content.append(writing(QString::fromUtf8(title)));
    }
    menu.append(submenu(QStringLiteral("Content"), QStringLiteral("list.bullet.circle"), content));
    if (lists.updateAvailable) {
        FloaterMenuEntry update = action(QStringLiteral("Update available"), QStringLiteral("arrow.down.circle"),
            FloaterCommand { FloaterCommand::Kind::Update, QString(), 0 });
        update.accent = true;
        menu.append(update);
    }
    return menu;
}

QList<FloaterMenuEntry> switchOffEntries(const QString& titlePrefix, const QString& key)
{
    const struct
    {
        const char* suffix;
        double seconds;
    } offs[] = { { " for 30 mins", 1800 }, { " for 24 hours", 86400 }, { "", 2592000 } };
    QList<FloaterMenuEntry> menu;
    for (const auto& off : offs) {
        menu.append(floater_menu_detail::action(titlePrefix + QString::fromUtf8(off.suffix), QString(),
            FloaterCommand { FloaterCommand::Kind::SwitchOff, key, off.seconds }));
    }
    menu.append(FloaterMenuEntry::makeSeparator());
    return menu;
}

QList<FloaterMenuEntry> floaterSwitchOffMenu(const QString& appName)
{
    QList<FloaterMenuEntry> menu;
    if (!appName.isEmpty()) {
        menu = switchOffEntries(QStringLiteral("Turn off Corvane in ") + appName, appName);
    }
    menu.append(floater_menu_detail::settings(QStringLiteral("Snippets")));
    return menu;
}

QList<FloaterMenuEntry> diffBadgeMenu()
{
    return { floater_menu_detail::settings(QStringLiteral("iOS")) };
}

bool inSupportedApps(const QString& appId, const QString& url)
{
    static const QStringList mailClients { QStringLiteral("thunderbird"), QStringLiteral("org.mozilla.thunderbird"),
        QStringLiteral("evolution"), QStringLiteral("org.gnome.Evolution"), QStringLiteral("geary"),
        QStringLiteral("org.gnome.Geary"), QStringLiteral("com.apple.mail") };
    if (mailClients.contains(appId, Qt::CaseInsensitive)) {
        return true;
    }
    return url.contains(u"mail.google.com") || url.contains(u"outlook.office.com");
}

QString inlineReplyPrompt(const QString& selection, const QString& conversation)
{
    QString prompt = QStringLiteral("Reply to the email.");
    if (!selection.isEmpty()) {
        prompt += QStringLiteral("Use hint: ") + selection + QStringLiteral("\n\n");
    }
    return prompt + QStringLiteral("\nInput:\n") + conversation;
}

} // namespace corvane::inplace
