#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <ostream>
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
    /// The note of the brain the conversation is asked in, its lines joined: the brain chat's search finds its
    /// passages, which name people the turns name by shorter forms. A conversation with a note goes through the
    /// brain chat of the composed program; the other roads, which search no brain, take none with a note.
    QString brainNote;
    /// Forms two people of the conversation share ("Brand" of Tom Brand and Mia Brand): a mention of one that nothing
    /// says whose it is leaves under a placeholder of its own, one more beside the people's.
    QStringList shared;
    /// Words of a person's name the conversation also writes as a place's or a firm's ("the office in Florence"
    /// before "Florence Martin"), which may leave under a place's or a firm's placeholder.
    QStringList places;
    /// Phrases that name someone, the name between brackets ("thank [Brand] for them"): wherever one leaves with a
    /// placeholder for the bracketed name, it is a person's, and it leaves so at least once.
    QStringList someone;
    /// What an answer to the last turn that names each person of it once, in its own words ("Noted: PERSON_1."),
    /// shows: each person as the user last wrote them.
    QString lastAnswer;
    QStringList turns;
    /// The turn (from 1) whose request first holds each person as one placeholder: forms met apart before it are
    /// joined by the full name it gives, in that request and every later one, the earlier turns they carry included;
    /// the requests before it could not know them for one person.
    qsizetype joinedFrom = 1;
    /// The text of a file the user drops on the chat with the first turn, its lines joined: the question names by a
    /// shorter form someone the file names in full. Only the brain chat of the composed program drops it.
    QString droppedFile;
};

/// A failing row is named by its name, not by its bytes.
inline void PrintTo(const TableConversation& c, std::ostream* os)
{
    *os << c.name;
}

/// The conversations of a table file: "[name]" opens one, then "person:", "keep:", "program: yes", "brain:", "file:",
/// "shared:", "place:", "someone:", "last answer:" and "joined from turn:" lines, then one "> " line per turn; "#"
/// opens a comment line.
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
            table.append({ m.captured(1).toStdString(), {}, {}, false, {}, {}, {}, {}, {}, {}, 1 });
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
        } else if (line.startsWith(u"brain: ")) {
            c.brainNote += line.mid(7) + u'\n';
        } else if (line.startsWith(u"file: ")) {
            c.droppedFile += line.mid(6) + u'\n';
        } else if (line.startsWith(u"shared: ")) {
            c.shared.append(line.mid(8).trimmed());
        } else if (line.startsWith(u"place: ")) {
            c.places.append(line.mid(7).trimmed());
        } else if (line.startsWith(u"someone: ")) {
            c.someone.append(line.mid(9).trimmed());
        } else if (line.startsWith(u"last answer: ")) {
            c.lastAnswer = line.mid(13).trimmed();
        } else if (line.startsWith(u"joined from turn: ")) {
            c.joinedFrom = line.mid(18).trimmed().toLongLong();
        } else if (line.startsWith(u"> ")) {
            c.turns.append(line.mid(2));
        } else if (line.startsWith(u">> ") && !c.turns.isEmpty()) {
            // A turn of several lines, as a pasted mail is.
            c.turns.back() += u'\n' + line.mid(3);
        } else {
            ADD_FAILURE() << "a line of no known kind in " << c.name << ": " << line.toStdString();
        }
    }
    return table;
}

/// A conversation's name as a test's name: letters and digits, anything else an underscore.
inline std::string tableTestName(const TableConversation& c)
{
    std::string name = c.name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

/// The person placeholders a text names, in the order first met.
inline QStringList personPlaceholdersOf(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        if (!found.contains(match.captured())) {
            found << match.captured();
        }
    }
    return found;
}

/// An answer that names each person of `sent` once, in words of the model's own.
inline QString ownWordsAnswerTo(const QString& sent)
{
    return QStringLiteral("Noted: ") + personPlaceholdersOf(sent).join(QStringLiteral(" and ")) + u'.';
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

/// What every request of a conversation sent must hold, `requests[k]` being the texts that left for turn k + 1 (the
/// turn and the earlier turns it carries again, or the bodies of the requests the turn made): no word of a person's
/// name in clear, in any case, outside the ordinary words kept; one placeholder per person over every text of the
/// requests from `joinedFrom` on, whichever turn the text was first written in; each kept phrase as written in one
/// of them.
inline void expectSentAsTheTableSays(const TableConversation& c, const QList<QStringList>& requests)
{
    QSet<QString> placeholders;
    QStringList all;
    for (qsizetype turn = 0; turn < requests.size(); ++turn) {
        for (const QString& text : requests[turn]) {
            all.append(text);
            QString prose = text;
            for (const QString& phrase : c.kept) {
                prose.replace(phrase, QStringLiteral(" "));
            }
            for (const QString& person : c.people) {
                for (const QString& word : person.split(u' ', Qt::SkipEmptyParts)) {
                    const QRegularExpression inClear(
                        QStringLiteral("(?<!\\w)") + QRegularExpression::escape(word) + QStringLiteral("(?!\\w)"),
                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
                    EXPECT_FALSE(inClear.match(prose).hasMatch())
                        << c.name << ": " << person.toStdString() << " left as \"" << word.toStdString()
                        << "\" in: " << text.toStdString();
                }
            }
            if (turn + 1 >= c.joinedFrom) {
                placeholders.unite(personPlaceholdersIn(text));
            }
        }
    }
    // "thank [Brand] for them": the bracketed name, wherever a placeholder stands for it, is someone's.
    for (const QString& phrase : c.someone) {
        const qsizetype open = phrase.indexOf(u'[');
        const qsizetype close = phrase.indexOf(u']');
        EXPECT_TRUE(open >= 0 && close > open) << c.name << ": " << phrase.toStdString();
        const QRegularExpression asPlaceholder(QRegularExpression::escape(phrase.left(open))
            + QStringLiteral("([A-Z]+)_\\d+") + QRegularExpression::escape(phrase.mid(close + 1)));
        int asSomeone = 0;
        for (const QString& text : std::as_const(all)) {
            for (const QRegularExpressionMatch& m : asPlaceholder.globalMatch(text)) {
                EXPECT_EQ(m.captured(1).toStdString(), "PERSON") << c.name << ": " << m.captured().toStdString();
                ++asSomeone;
            }
        }
        EXPECT_GT(asSomeone, 0) << c.name << ": \"" << phrase.toStdString() << "\" never left with a placeholder";
    }
    QStringList seen(placeholders.cbegin(), placeholders.cend());
    seen.sort();
    EXPECT_EQ(placeholders.size(), c.people.size() + c.shared.size())
        << c.name << ": " << seen.join(u", ").toStdString() << " for " << c.people.join(u", ").toStdString();
    for (const QString& phrase : c.kept) {
        EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [&](const QString& text) { return text.contains(phrase); }))
            << c.name << ": \"" << phrase.toStdString() << "\" never left as written";
    }
}

} // namespace corvane::test
