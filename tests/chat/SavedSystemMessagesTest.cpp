#include "chat/SavedSystemMessages.h"

#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace corvane::chat::test {
namespace saved_system_messages_test {

using namespace Qt::StringLiterals;

BrainMessages thread(std::optional<QString> systemMsg, int minute)
{
    BrainMessages messages;
    messages.systemMsg = std::move(systemMsg);
    messages.dateUpdated = QDateTime(QDate(2026, 5, 1), QTime(9, minute), Qt::UTC);
    return messages;
}

// The list lives in the settings: another reader over the same settings sees what was saved, new
// messages come first, and neither an empty message nor a repeat is listed.
TEST(SavedSystemMessagesTest, AppliedMessagesAreKeptNewestFirstWithoutRepeats)
{
    const std::shared_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    SavedSystemMessages saved(settings);
    const QString standard = SavedSystemMessages::defaultMessage;
    EXPECT_EQ(saved.list(), QStringList { standard });

    saved.insert(u"Pirate"_s);
    saved.insert(u"Lawyer"_s);
    saved.insert(u"Pirate"_s);
    saved.insert(QString());
    const QStringList expected { u"Lawyer"_s, u"Pirate"_s, standard };
    EXPECT_EQ(saved.list(), expected);
    EXPECT_EQ(SavedSystemMessages(settings).list(), expected);
    EXPECT_EQ(settings->stringListValue(u"systemMessageList"_s), expected);

    // The pickers hand the whole list back.
    saved.replace({ u"Chef"_s, QString(), u"Lawyer"_s, u"Chef"_s, standard });
    EXPECT_EQ(saved.list(), (QStringList { u"Chef"_s, u"Lawyer"_s, standard }));
    saved.replace({});
    EXPECT_EQ(saved.list(), QStringList { standard });
}

// The threads held the list before it had a place of its own: their messages join it after the
// saved ones, once each, and the list is stored from then on.
TEST(SavedSystemMessagesTest, TheThreadsMessagesJoinTheSavedOnes)
{
    struct Case
    {
        QString name;
        QStringList savedBefore;
        QList<BrainMessages> threads;
        QStringList expected;
    };
    const QString standard = SavedSystemMessages::defaultMessage;
    const QList<Case> cases {
        { u"nothing saved, no threads"_s, {}, {}, { standard } },
        { u"nothing saved: the threads' messages, newest first"_s, {},
            { thread(u"Pirate"_s, 1), thread(u"Lawyer"_s, 2), thread(std::nullopt, 3), thread(u"Pirate"_s, 4) },
            { standard, u"Pirate"_s, u"Lawyer"_s } },
        { u"saved ones keep their places; the threads' new ones follow"_s, { u"Chef"_s, standard },
            { thread(u"Chef"_s, 1), thread(u"Lawyer"_s, 2), thread(QString(), 3) },
            { u"Chef"_s, standard, u"Lawyer"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::shared_ptr<UserDefaults> settings = UserDefaults::createTemporary();
        SavedSystemMessages saved(settings);
        if (!c.savedBefore.isEmpty()) {
            saved.replace(c.savedBefore);
        }
        saved.adoptThreadMessages(c.threads);
        EXPECT_EQ(saved.list(), c.expected);
        EXPECT_TRUE(settings->contains(SavedSystemMessages::key));
        // Adopting again changes nothing.
        saved.adoptThreadMessages(c.threads);
        EXPECT_EQ(saved.list(), c.expected);
    }
}

} // namespace saved_system_messages_test
} // namespace corvane::chat::test
