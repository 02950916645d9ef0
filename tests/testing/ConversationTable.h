#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>

namespace corvane::test {

/// One conversation of the redaction table: the people it names, the ordinary words beside them, and its turns.
struct TableConversation
{
    std::string name;
    /// Each person as named in full (or as the conversation ever names them); no word of it may leave in clear.
    QStringList people;
    /// Ordinary words that must leave as written, in one turn or another.
    QStringList kept;
    /// Whether the conversation is sent through the composed program too.
    bool throughTheProgram = false;
    QStringList turns;
    /// The turn (from 1) from which each person is one placeholder: where forms met apart before are first joined
    /// by the full name, the turns before it hold the placeholders they were sent with.
    qsizetype joinedFrom = 1;
};

/// The conversations of a table file: "[name]" opens one, then "person:", "keep:", "program: yes" and "joined from
/// turn:" lines, then one "> " line per turn; "#" opens a comment line.
inline QList<TableConversation> readConversationTable(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<TableConversation> table;
    static const QRegularExpression opening(QStringLiteral("^\\[(.+)\\]$"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (const QRegularExpressionMatch m = opening.match(line); m.hasMatch()) {
            table.append({ m.captured(1).toStdString(), {}, {}, false, {}, 1 });
            continue;
        }
        EXPECT_FALSE(table.isEmpty()) << "a line before the first conversation: " << line.toStdString();
        if (table.isEmpty()) {
            continue;
        }
        TableConversation& c = table.back();
        if (line.startsWith(u"person: ")) {
            c.people.append(line.mid(8).trimmed());
        } else if (line.startsWith(u"keep: ")) {
            c.kept.append(line.mid(6).trimmed());
        } else if (line.startsWith(u"program: ")) {
            c.throughTheProgram = line.mid(9).trimmed() == u"yes";
        } else if (line.startsWith(u"joined from turn: ")) {
            c.joinedFrom = line.mid(18).trimmed().toLongLong();
        } else if (line.startsWith(u"> ")) {
            c.turns.append(line.mid(2));
        } else {
            ADD_FAILURE() << "a line of no known kind in " << c.name << ": " << line.toStdString();
        }
    }
    return table;
}

/// The PERSON_n placeholders of a text.
inline QSet<QString> personPlaceholdersIn(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("\\bPERSON_\\d+\\b"));
    QSet<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        found.insert(it.next().captured());
    }
    return found;
}

/// What every text a conversation sent must hold: no word of a person's name in clear, in any case, outside the
/// ordinary words kept; one placeholder per person over all of them (from `joinedFrom` on); each kept phrase as
/// written in one of them.
inline void expectSentAsTheTableSays(const TableConversation& c, const QStringList& sent)
{
    QSet<QString> placeholders;
    for (qsizetype turn = 0; turn < sent.size(); ++turn) {
        const QString& text = sent[turn];
        QString prose = text;
        for (const QString& phrase : c.kept) {
            prose.replace(phrase, QStringLiteral(" "));
        }
        for (const QString& person : c.people) {
            for (const QString& word : person.split(u' ', Qt::SkipEmptyParts)) {
                const QRegularExpression inClear(
                    QStringLiteral("(?<!\\w)") + QRegularExpression::escape(word) + QStringLiteral("(?!\\w)"),
                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
                EXPECT_FALSE(inClear.match(prose).hasMatch()) << c.name << ": " << person.toStdString() << " left as \""
                                                              << word.toStdString() << "\" in: " << text.toStdString();
            }
        }
        if (turn + 1 >= c.joinedFrom) {
            placeholders.unite(personPlaceholdersIn(text));
        }
    }
    QStringList seen(placeholders.cbegin(), placeholders.cend());
    seen.sort();
    EXPECT_EQ(placeholders.size(), c.people.size())
        << c.name << ": " << seen.join(u", ").toStdString() << " for " << c.people.join(u", ").toStdString();
    for (const QString& phrase : c.kept) {
        EXPECT_TRUE(std::any_of(sent.cbegin(), sent.cend(), [&](const QString& text) { return text.contains(phrase); }))
            << c.name << ": \"" << phrase.toStdString() << "\" never left as written";
    }
}

} // namespace corvane::test
