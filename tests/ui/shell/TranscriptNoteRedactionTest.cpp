// What the transcription window's actions send, over the program as main() composes it with
// redaction on, when a transcript naming two people is rewritten and then kept as a note of a
// brain: the actions' own instructions leave as written, the people as placeholders, and the
// transcript shown and the note written on disk name them again.
#include "ui/shell/TranscriptionWindowOpening.h"

#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::transcript_note_redaction_test {

using async_test::processEventsUntil;

const QString spoken = QStringLiteral("Margaret Holloway told Daniel Okafor the roof is done.");

class TranscriptNoteRedaction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
            // The answer names the two as the request did, in the other order.
            static const QRegularExpression told(
                QStringLiteral("(\\w+_\\d+|[A-Z]\\w+ [A-Z]\\w+) told (\\w+_\\d+|[A-Z]\\w+ [A-Z]\\w+)"));
            const QRegularExpressionMatch found = told.match(QString::fromUtf8(request.body));
            return test::ScriptedResponse::chatAnswer(request,
                QStringLiteral("%1 heard from %2 that the roof is done.")
                    .arg(found.captured(2), found.captured(1))
                    .toStdString());
        });
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Meetings"),
            { { QStringLiteral("agenda.md"), QStringLiteral("# Agenda\n\nThe roof, then the gutters.\n") } }, brain));
        actions = std::make_unique<TranscriptActions>(
            transcriptActionServices(
                *delegate, [] { return static_cast<QWidget*>(nullptr); }, QString()),
            QStringLiteral("31 December 2026"));
    }

    /// The user's turn of the one request `run` sent.
    QString sentBy(const std::function<QCoro::Task<void>()>& run)
    {
        const std::size_t before = server.requests().size();
        QCoro::waitFor(run());
        EXPECT_EQ(server.requests().size(), before + 1);
        if (server.requests().size() != before + 1) {
            return QString();
        }
        const nlohmann::json body = nlohmann::json::parse(server.requests().back().body.toStdString());
        return QString::fromStdString(body["messages"].back()["content"].get<std::string>());
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    BrainItemNew brain;
    std::unique_ptr<TranscriptActions> actions;
};

// Every translation and every conversion the window offers sends its instruction byte for byte and the
// transcript's people as placeholders.
TEST_F(TranscriptNoteRedaction, EveryRewritesInstructionLeavesAsWrittenAndThePeopleRedacted)
{
    QList<std::pair<QString, std::function<QCoro::Task<void>()>>> rewrites;
    for (const QString& language : TranscriptActions::translateOptions()) {
        rewrites.append({ QStringLiteral("Translate the following into ") + language, [this, language] {
                             return actions->applyTranslate(language);
                         } });
    }
    for (auto option = TranscriptActions::convertOptions().constBegin();
         option != TranscriptActions::convertOptions().constEnd(); ++option) {
        const QString name = option.key();
        rewrites.append({ option.value(), [this, name] {
                             return actions->applyConvert(name);
                         } });
    }
    static const QRegularExpression redacted(
        QStringLiteral("^\n\nInput:PERSON_\\d+ told PERSON_\\d+ the roof is done\\.\n\nOutput:$"));
    for (const auto& [instruction, run] : rewrites) {
        SCOPED_TRACE(instruction.toStdString());
        actions->setTranscription(spoken);
        const QString sent = sentBy(run);
        ASSERT_TRUE(sent.startsWith(instruction)) << sent.toStdString();
        EXPECT_TRUE(redacted.match(sent.mid(instruction.size())).hasMatch()) << sent.toStdString();
    }
}

// A translated transcript kept as a note of the brain: the transcript shown and the note on disk
// name the people, each where the answer put them, and hold no placeholder.
TEST_F(TranscriptNoteRedaction, ARewrittenTranscriptKeptAsANoteNamesThePeopleOnDisk)
{
    actions->setTranscription(spoken);
    const QString sent = sentBy([this] { return actions->applyTranslate(QStringLiteral("German")); });
    EXPECT_FALSE(sent.contains(u"Holloway") || sent.contains(u"Okafor")) << sent.toStdString();
    const QString restored = QStringLiteral("Daniel Okafor heard from Margaret Holloway that the roof is done.");
    EXPECT_EQ(actions->transcription(), restored);

    QCoro::waitFor(actions->addToBrain(*brain.name));
    EXPECT_TRUE(actions->errorText().isEmpty()) << actions->errorText().toStdString();
    QStringList notes;
    ASSERT_TRUE(processEventsUntil([&] {
        notes.clear();
        const Result<QList<BrainFiles>> rows = delegate->stores().main().viewContext().fetch<BrainFiles>();
        for (const BrainFiles& row : rows.ok() ? *rows : QList<BrainFiles>()) {
            QFile file(row.path.value_or(QString()));
            if (row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed
                && file.open(QIODevice::ReadOnly)) {
                notes << QString::fromUtf8(file.readAll());
            }
        }
        return !notes.isEmpty();
    })) << "the note was never indexed";
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().trimmed(), restored);
}

} // namespace corvane::transcript_note_redaction_test
