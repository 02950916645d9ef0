// The brain model picker: what it offers, and how a choice reaches the brain it was made for.
#include "brain/settings/BrainModelPicker.h"

#include "brain/BrainFileTestSupport.h"
#include "brain/settings/BrainSettingsTestSupport.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::brainsettingstest::brain_model_picker_test {
namespace {

using async_test::awaitResult;

// The settings fixture supplies the store, the brains and the stored test brain, and this class
// adds the picker and scripted answers to its questions. Each test runs on a fresh instance, so
// neither brains nor recorded questions carry over.
class BrainModelPickerTest : public ::testing::Test, public SettingsFixture
{
protected:
    // The services hold raw pointers into the fixture, so a picker must not outlive the test that
    // made it.
    std::unique_ptr<BrainModelPicker> picker()
    {
        BrainModelPickerServices services;
        services.brains = brains.get();
        services.store = &main;
        services.alerts = &alerts;
        services.modelLists = [this] {
            return listSources();
        };
        return std::make_unique<BrainModelPicker>(services);
    }

    /// The selected brain now holds one file.
    void giveFile(const BrainItemNew& brain)
    {
        // The file is stored as indexed and linked as a root of the brain, which is what makes a
        // later change of model ask about re-indexing.
        BrainFileGraph graph;
        const QList<QUuid> roots { brainfiletest::leaf(graph, QStringLiteral("/docs/a.txt"), brainfile::indexed) };
        StoreContext& context = main.viewContext();
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, brain.objectId, roots);
        ASSERT_TRUE(context.save().ok());
    }

    ScriptedAlertService alerts;
};

TEST_F(BrainModelPickerTest, OffersEmbeddingModelsOnlyInAFixedOrder)
{
    storedBrain(QStringLiteral("Research"));
    auto model = picker();
    const ModelsByProvider choices = model->choices();
    ASSERT_FALSE(choices.empty());
    QStringList providers;
    for (const auto& [provider, models] : choices) {
        providers.append(provider);
        for (const QString& id : models) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_FALSE(id == u"gpt-4o" || id == u"gpt-4o-mini" || id == u"claude-sonnet") << "a chat model";
        }
    }
    // The providers are compared with a sorted copy of themselves, so the fixed order is
    // alphabetical whatever providers the sources contain.
    QStringList sorted = providers;
    sorted.sort();
    EXPECT_EQ(providers, sorted);
    // Checked first because at() throws for a missing key, which would hide the real failure.
    ASSERT_TRUE(choices.count(QStringLiteral("VoyageAI")));
    EXPECT_EQ(choices.at(QStringLiteral("VoyageAI")), QStringList { QStringLiteral("voyage-3") });
}

TEST_F(BrainModelPickerTest, AChoiceWritesTheBrainAndKeepsItsPreviousModel)
{
    // This picker is made before any brain is stored. A choice is then answered with false.
    auto none = picker();
    EXPECT_FALSE(none->canChoose());
    EXPECT_FALSE(awaitResult(none->choose(QStringLiteral("voyage-3"), QStringLiteral("VoyageAI"))));
    EXPECT_TRUE(none->label.get().isEmpty()) << "no brain, no label claiming a model";

    const BrainItemNew brain
        = storedBrain(QStringLiteral("Research"), QStringLiteral("text-embedding-3-small"), QStringLiteral("OpenAI"));
    auto model = picker();
    EXPECT_EQ(model->label.get(), QStringLiteral("text-embedding-3-small (OpenAI)"));
    // The middle step repeats the current model. It must not push voyage-3 into previousModel, or
    // the model really used before, text-embedding-3-small, would be lost. Only the third step, a
    // real change, moves voyage-3 there.
    const struct
    {
        const char* model;
        const char* provider;
        const char* previous;
    } steps[] = {
        { "voyage-3", "VoyageAI", "text-embedding-3-small" },
        { "voyage-3", "VoyageAI", "text-embedding-3-small" },
        { "openai/text-embedding-ada-002", "OpenAI", "voyage-3" },
    };
    bool shown = false;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.model);
        EXPECT_TRUE(awaitResult(model->choose(QString::fromUtf8(step.model), QString::fromUtf8(step.provider))));
        // Read back from the store by id, so the check covers what was saved and not only what the
        // picker shows.
        const std::optional<BrainItemNew> stored = read(brain.objectId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->model, QString::fromUtf8(step.model));
        EXPECT_EQ(stored->provider, QString::fromUtf8(step.provider));
        EXPECT_EQ(stored->previousModel, QString::fromUtf8(step.previous));
        EXPECT_EQ(model->label.get(), QString::fromUtf8(step.model) + u" (" + QString::fromUtf8(step.provider) + u")");
        // The flag toggles and is not simply set: over the three steps it reads true, false, true,
        // and the repeated choice flips it as well.
        shown = !shown;
        EXPECT_EQ(model->showDropDown.get(), shown) << "each choice flips the host's flag";
    }
    EXPECT_TRUE(alerts.questions().isEmpty()) << "a model that only holds the Ada name is written at once";
}

TEST_F(BrainModelPickerTest, AdaIsConfirmedAndABrainWithVectorsIsReindexedOrLeftAlone)
{
    const BrainItemNew brain
        = storedBrain(QStringLiteral("Research"), QStringLiteral("text-embedding-3-small"), QStringLiteral("OpenAI"));
    auto model = picker();
    // The answer has to be scripted before the choice, because the question is asked while choose
    // is running.
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    EXPECT_FALSE(awaitResult(model->choose(BrainModelPicker::adaModel, QStringLiteral("OpenAI"))));
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().at(0).title, BrainModelPicker::adaNotice);
    EXPECT_EQ(read(brain.objectId)->model, QStringLiteral("text-embedding-3-small"));
    // A cancelled choice neither writes the model nor flips the flag.
    EXPECT_FALSE(model->showDropDown.get());

    alerts.setNextAnswer(QStringLiteral("Proceed"));
    // The brain has no files yet, so confirming the Ada notice is enough for the model to be
    // written.
    EXPECT_TRUE(awaitResult(model->choose(BrainModelPicker::adaModel, QStringLiteral("OpenAI"))));
    EXPECT_EQ(read(brain.objectId)->model, BrainModelPicker::adaModel);

    // Vectors of one model are never left under another: the user is asked, and a declined or
    // refused re-index leaves the model as it was.
    giveFile(brain);
    // Clearing the earlier questions lets the count of 1 below refer to the re-index question
    // alone. Voyage is not Ada, so no notice is added to it.
    alerts.clearRecords();
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    EXPECT_FALSE(awaitResult(model->choose(QStringLiteral("voyage-3"), QStringLiteral("VoyageAI"))));
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().at(0).title, BrainModelPicker::reindexQuestion);
    alerts.setNextAnswer(QStringLiteral("Re-index"));
    EXPECT_FALSE(awaitResult(model->choose(QStringLiteral("voyage-3"), QStringLiteral("VoyageAI"))))
        << "this controller has no indexing pipeline, so the re-index is refused";
    // Checked after both attempts: neither the cancelled nor the refused re-index may change the
    // stored model, and the label has to agree with the store.
    EXPECT_EQ(read(brain.objectId)->model, BrainModelPicker::adaModel);
    EXPECT_EQ(model->label.get(), BrainModelPicker::adaModel + QStringLiteral(" (OpenAI)"));
}

} // namespace
} // namespace corvane::brainsettingstest::brain_model_picker_test
