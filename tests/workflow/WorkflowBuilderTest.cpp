/*
 * Runs the workflow builder's view model against a real SQLite file and an in-memory secret store,
 * then tests PDF form filling, test runs and closing the builder during edits. Tests change
 * workflows through the model and then read the storage, the tables or the secret store directly,
 * so a result does not rest on the model's own copy. SQL triggers make chosen inserts fail, which
 * shows what is rolled back and what stays. The PDF tests build their own small form, fill copies
 * of it and read those copies again.
 */
#include "platform/InMemorySecretStore.h"
#include "workflow/WorkflowCodec.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/WorkflowViewModel.h"
#include "workflow/tools/APICallsToolLogic.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/PDFFormFillToolLogic.h"
#include "workflow/tools/PdfForms.h"

#include "WorkflowTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::workflow_test;
using async_test::awaitResult;

namespace workflow_workflow_builder_test {

class WorkflowBuilderTest : public ::testing::Test
{
protected:
    WorkflowStoreFile file;
    // Opens the file declared above it, so that member has to come first.
    std::shared_ptr<SqliteWorkflowStorage> storage = std::make_shared<SqliteWorkflowStorage>(file.path);
    InMemorySecretStore secrets;
    // Declared last because it holds a plain pointer to the secret store; it is therefore
    // destroyed first. The empty third service means this fixture cannot supply what a test run
    // needs.
    WorkflowViewModel model { { storage, &secrets, {} }, QStringLiteral("Brain A") };
};

} // namespace workflow_workflow_builder_test

using namespace workflow_workflow_builder_test;

TEST_F(WorkflowBuilderTest, ImportStoresTheWholeWorkflowOrNothing)
{
    const Workflow source = makeWorkflow(QStringLiteral("Shared"),
        { makeAgent(QStringLiteral("one"), 0), makeAgent(QStringLiteral("two"), 1) }, QStringLiteral("Elsewhere"));
    const QString text = WorkflowCodec::exportWorkflow(source);

    // Lets agent "one" in and aborts on "two". Zero rows in both tables afterwards means that the
    // workflow and its first agent were not left behind by the failed import.
    file.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON workflow_agent WHEN NEW.name = 'two'"
                             " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(awaitResult(model.importWorkflowFromJSON(text)).ok());
    EXPECT_EQ(file.count(QStringLiteral("workflow")), 0);
    EXPECT_EQ(file.count(QStringLiteral("workflow_agent")), 0);
    file.exec(QStringLiteral("DROP TRIGGER refuse"));

    // The text is valid JSON but has no desc, so it is refused before any row is stored.
    EXPECT_FALSE(awaitResult(model.importWorkflowFromJSON(QStringLiteral(R"({"name":"x","agents":[]})"))).ok());
    EXPECT_EQ(file.count(QStringLiteral("workflow")), 0);

    auto imported = awaitResult(model.importWorkflowFromJSON(text));
    ASSERT_TRUE(imported.ok()) << imported.error().describe().toStdString();
    // The exported workflow named the brain "Elsewhere"; an import is tied to the brain of the
    // builder that receives it.
    EXPECT_EQ(imported->brainName, QStringLiteral("Brain A"));
    // An import starts with the trust flag off, whereas a workflow created in the builder has it
    // on. The flag matters later: the PDF tool refuses to run without it.
    EXPECT_FALSE(*storage->isTrusted(imported->id));
    ASSERT_EQ(model.workflows().size(), 1);
    EXPECT_EQ(model.workflows()[0].agents.size(), 2);
    ASSERT_TRUE(model.selectedWorkflow().has_value());
    // A successful import also becomes the selected workflow.
    EXPECT_EQ(model.selectedWorkflow()->id, imported->id);
}

TEST_F(WorkflowBuilderTest, EditsGoThroughTheStoreAndReloadTheList)
{
    auto created = awaitResult(model.createWorkflow(QStringLiteral("Mine"), QStringLiteral("d")));
    ASSERT_TRUE(created.ok());
    EXPECT_TRUE(*storage->isTrusted(created->id));
    for (const char* name : { "A", "B", "C" }) {
        // Every agent is handed in with order 0, so the numbers checked below cannot come from the
        // caller.
        ASSERT_TRUE(awaitResult(model.addAgent(makeAgent(QString::fromUtf8(name), 0), created->id)).ok());
    }
    QList<Agent> agents = model.selectedWorkflow()->agents;
    ASSERT_EQ(agents.size(), 3);
    // [C, A, B] after the reorder, stored in one call and read back when it returns.
    QList<Agent> reordered;
    // Picks the agents by name into the new sequence and leaves their order fields alone. The
    // store has to number them by position, which is why the last one reads back as 2.
    for (const char* name : { "C", "A", "B" }) {
        for (const Agent& a : agents) {
            if (a.name == QString::fromUtf8(name)) {
                reordered.append(a);
            }
        }
    }
    ASSERT_TRUE(awaitResult(model.updateOrder(reordered, created->id)).ok());
    const QList<Agent> stored = model.selectedWorkflow()->agents;
    EXPECT_EQ(stored[0].name, QStringLiteral("C"));
    EXPECT_EQ(stored[2].order, 2);

    Agent probe = stored[2];
    // The probe is last of three, so the two agents ahead of it count as previous.
    EXPECT_EQ(WorkflowViewModel::getPreviousAgents(probe, *model.selectedWorkflow()).size(), 2);

    ASSERT_TRUE(awaitResult(model.deleteWorkflow(created->id)).ok());
    EXPECT_FALSE(model.selectedWorkflow().has_value());
    EXPECT_TRUE(model.workflows().isEmpty());
    // The workflow is already gone, and deleting an unknown id is reported as a failure.
    EXPECT_FALSE(awaitResult(model.deleteWorkflow(created->id)).ok());
}

TEST_F(WorkflowBuilderTest, CredentialHeadersGoToTheSecretStore)
{
    auto created = awaitResult(model.createWorkflow(QStringLiteral("Api"), QString()));
    Agent api = makeAgent(QStringLiteral("api"), 0, AgentTool::api);
    api.actions[0].configuration = { { QStringLiteral("headers"),
        JSONValue::dictionary(
            { { QStringLiteral("Authorization"), JSONValue::string(QStringLiteral("Bearer sk-9")) } }) } };
    ASSERT_TRUE(awaitResult(model.addAgent(api, created->id)).ok());
    // Read from the storage and not from the model, to see what was really written.
    const Workflow stored = *storage->getWorkflow(created->id);
    const QString reference = *stored.agents[0]
                                   .actions[0]
                                   .configuration.at(QStringLiteral("headers"))
                                   .dictionaryValue()
                                   ->at(QStringLiteral("Authorization"))
                                   .stringValue();
    EXPECT_TRUE(reference.startsWith(QStringLiteral("{{secret:")));
    // Cuts the account out of "{{secret:ACCOUNT}}": the opening part has 9 characters and the
    // closing braces 2, hence the start at 9 and the length reduced by 11.
    const QString account = reference.mid(9, reference.size() - 11);
    auto secret = awaitResult(secrets.get(APICallsToolLogic::secretService, account));
    ASSERT_TRUE(secret.ok() && secret->has_value());
    EXPECT_EQ((*secret)->reveal(), QStringLiteral("Bearer sk-9"));
    // References point into the local secret store, so an export must not carry them.
    EXPECT_FALSE(model.exportWorkflow(stored).contains(QStringLiteral("secret:")));
}

// A header secret lives as long as a stored agent names it: changing the value, removing the agent
// or deleting its workflow takes it out of the secret store; other agents' secrets stay.
TEST_F(WorkflowBuilderTest, CredentialHeadersLeaveTheSecretStoreWithTheirAgent)
{
    // Works on a copy and replaces the whole configuration of the first action, so a stored
    // reference is overwritten by the plain value.
    const auto withKey = [](Agent agent, const QString& value) {
        agent.actions[0].configuration = { { QStringLiteral("headers"),
            JSONValue::dictionary({ { QStringLiteral("Authorization"), JSONValue::string(value) } }) } };
        return agent;
    };
    // Fetches the agent afresh on each call. That matters because an agent read before an edit
    // would still name the old account.
    const auto storedAgent = [this](const QUuid& workflow) {
        return storage->getWorkflow(workflow)->agents.value(0);
    };
    // Gives an empty string when the agent names no account, which the assertion on the original
    // account below rules out.
    const auto accountOf = [](const Agent& agent) {
        return APICallsToolLogic::secretAccounts(agent).value(0);
    };
    // A lookup that succeeds but finds nothing counts as not held.
    const auto held = [this](const QString& account) {
        return awaitResult(secrets.get(APICallsToolLogic::secretService, account)).value().has_value();
    };
    auto first = awaitResult(model.createWorkflow(QStringLiteral("One"), QString()));
    auto second = awaitResult(model.createWorkflow(QStringLiteral("Two"), QString()));
    ASSERT_TRUE(first.ok() && second.ok());
    const Agent api = makeAgent(QStringLiteral("api"), 0, AgentTool::api);
    ASSERT_TRUE(awaitResult(model.addAgent(withKey(api, QStringLiteral("Bearer sk-1")), first->id)).ok());
    // Lives in a second workflow, so the clean-up in the first can be seen to leave its secret
    // alone.
    const Agent otherApi = makeAgent(QStringLiteral("other"), 0, AgentTool::api);
    ASSERT_TRUE(awaitResult(model.addAgent(withKey(otherApi, QStringLiteral("Bearer sk-other")), second->id)).ok());
    const QString other = accountOf(storedAgent(second->id));
    const QString original = accountOf(storedAgent(first->id));
    ASSERT_FALSE(original.isEmpty());

    // This agent carries the reference, not the plain key. Saving it again must recognise the
    // reference as still in use and neither store it as a new value nor delete what it names.
    Agent unchanged = storedAgent(first->id);
    unchanged.name = QStringLiteral("renamed");
    ASSERT_TRUE(awaitResult(model.updateAgent(unchanged, first->id)).ok());
    EXPECT_TRUE(held(original)) << "an agent saved with its key untouched keeps it";

    // A plain value in place of the reference counts as a new key. It gets an account of its own,
    // so the old one can be removed without touching the new value.
    ASSERT_TRUE(
        awaitResult(model.updateAgent(withKey(storedAgent(first->id), QStringLiteral("Bearer sk-2")), first->id)).ok());
    const QString changed = accountOf(storedAgent(first->id));
    EXPECT_NE(changed, original);
    EXPECT_TRUE(held(changed));
    EXPECT_FALSE(held(original)) << "the old value goes when the header changes";

    ASSERT_TRUE(awaitResult(model.removeAgent(storedAgent(first->id).id, first->id)).ok());
    EXPECT_FALSE(held(changed));
    EXPECT_TRUE(held(other));
    // Deleting the workflow has to take its agents' secrets along, since no separate agent removal
    // happens here.
    ASSERT_TRUE(awaitResult(model.deleteWorkflow(second->id)).ok());
    EXPECT_FALSE(held(other));
}

TEST_F(WorkflowBuilderTest, CredentialQueryValuesGoToTheSecretStoreAndLeaveExportsAsPlaceholders)
{
    auto created = awaitResult(model.createWorkflow(QStringLiteral("Api"), QString()));
    Agent api = makeAgent(QStringLiteral("api"), 0, AgentTool::api);
    api.actions[0].type = ActionType::get;
    // One credential and one ordinary parameter side by side: the first is swapped for a
    // reference, while the second keeps its "{{input}}" template and must not be mistaken for a
    // secret.
    api.actions[0].configuration = { { QStringLiteral("params"),
        JSONValue::dictionary({ { QStringLiteral("api_key"), JSONValue::string(QStringLiteral("abc123")) },
            { QStringLiteral("q"), JSONValue::string(QStringLiteral("{{input}}")) } }) } };
    ASSERT_TRUE(awaitResult(model.addAgent(api, created->id)).ok());
    const Workflow stored = *storage->getWorkflow(created->id);
    const JSONDictionary params
        = *stored.agents[0].actions[0].configuration.at(QStringLiteral("params")).dictionaryValue();
    const QString reference = *params.at(QStringLiteral("api_key")).stringValue();
    EXPECT_TRUE(reference.startsWith(QStringLiteral("{{secret:")));
    EXPECT_EQ(*params.at(QStringLiteral("q")).stringValue(), u"{{input}}");
    auto secret = awaitResult(secrets.get(APICallsToolLogic::secretService, reference.mid(9, reference.size() - 11)));
    ASSERT_TRUE(secret.ok() && secret->has_value());
    EXPECT_EQ((*secret)->reveal(), QStringLiteral("abc123"));
    const QString exported = model.exportWorkflow(stored);
    EXPECT_FALSE(exported.contains(QStringLiteral("secret:")));
    // The placeholder keeps the parameter visible in the export, so a receiver can see that a
    // value has to be filled in.
    EXPECT_TRUE(exported.contains(WorkflowCodec::secretPlaceholder));
}

TEST_F(WorkflowBuilderTest, DefaultWorkflowsInstallOnceAndReportFailure)
{
    QFile resource(QStringLiteral(":/workflows/AgentWorkflowsDefault.json"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray defaults = resource.readAll();
    EXPECT_TRUE(awaitResult(loadDefaultWorkflows(storage, defaults)));
    const qint64 installed = file.count(QStringLiteral("workflow"));
    EXPECT_GE(installed, 2);
    // A second install reports success and adds nothing, so it can be repeated.
    EXPECT_TRUE(awaitResult(loadDefaultWorkflows(storage, defaults)));
    EXPECT_EQ(file.count(QStringLiteral("workflow")), installed);

    EXPECT_TRUE(awaitResult(loadDefaultWorkflows(storage, "[]")));
    // A separate, empty store makes the row counts below absolute.
    WorkflowStoreFile other;
    auto fresh = std::make_shared<SqliteWorkflowStorage>(other.path);
    // The first entry is valid and the second is not, yet nothing is stored: the whole array is
    // checked before the first insert.
    EXPECT_FALSE(awaitResult(loadDefaultWorkflows(fresh, R"([{"name":"ok","desc":"","agents":[]},{"name":"bad"}])")));
    EXPECT_EQ(other.count(QStringLiteral("workflow")), 0);
    other.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON workflow WHEN NEW.name = 'second'"
                              " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Here both entries are valid and the store refuses the second. The first stays, so defaults
    // are stored one workflow at a time, and the call still reports failure.
    EXPECT_FALSE(awaitResult(loadDefaultWorkflows(
        fresh, R"([{"name":"first","desc":"","agents":[]},{"name":"second","desc":"","agents":[]}])")));
    EXPECT_EQ(other.count(QStringLiteral("workflow")), 1);
}

namespace workflow_workflow_builder_test {

/// A one-page form with a text field, a check box and a choice field.
QByteArray formPdf()
{
    // There is no cross-reference table, so a reader has to find the objects by scanning for them.
    // The check box starts as /Off and names its checked state /Yes. The text and choice fields
    // have no /V entry, which is why they read back without a value until filled.
    return QByteArrayLiteral(
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] /DA (/Helv 0 Tf 0 g)"
        " /DR << /Font << /Helv 7 0 R >> >> >> >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 6 0 R] >> endobj\n"
        "4 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Name Text Box) /Rect [10 250 200 270] /P 3 0 R"
        " /DA (/Helv 12 Tf 0 g) >> endobj\n"
        "5 0 obj << /Type /Annot /Subtype /Widget /FT /Btn /T (Agree Check Box) /Rect [10 200 30 220] /P 3 0 R"
        " /V /Off /AS /Off /AP << /N << /Yes 8 0 R /Off 9 0 R >> >> >> endobj\n"
        "6 0 obj << /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (Color) /Opt [(Red) (Blue)]"
        " /Rect [10 150 200 170] /P 3 0 R /DA (/Helv 12 Tf 0 g) >> endobj\n"
        "7 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
        "8 0 obj << /BBox [0 0 20 20] /Length 0 >> stream\nendstream endobj\n"
        "9 0 obj << /BBox [0 0 20 20] /Length 0 >> stream\nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 10 >>\n%%EOF\n");
}

// Keys are normalised names, so "Name Text Box" is found under "Name". If two fields normalise
// alike, the later one replaces the earlier.
QHash<QString, PDFFormField> byName(const QList<PDFFormField>& fields)
{
    QHash<QString, PDFFormField> out;
    for (const PDFFormField& f : fields) {
        out.insert(normalizeFieldName(f.name), f);
    }
    return out;
}

} // namespace workflow_workflow_builder_test

using namespace workflow_workflow_builder_test;

TEST(PdfFormsTest, FieldNamesNormaliseAlike)
{
    // Descriptive words and the options list are dropped from the end of a name, several at once
    // if need be, as in "Date Formatted Field". "Field Notes" stays whole because its descriptive
    // word comes first.
    const std::pair<const char*, const char*> cases[] = {
        { "Name Text Box", "Name" },
        { "Date Formatted Field", "Date" },
        { "Agree Check Box", "Agree" },
        { "Color (options: Red, Blue)", "Color" },
        { "Email Input", "Email" },
        { "Field Notes", "Field Notes" },
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(normalizeFieldName(QString::fromUtf8(name)), QString::fromUtf8(expected));
    }
}

TEST(PdfFormsTest, AGeneratedFormIsFilledAndReadBack)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("form.pdf"));
    {
        // The inner block closes the file, which flushes it to disk before the form reader opens
        // it by path.
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(formPdf());
    }
    QpdfForms forms;
    auto fields = forms.fields(templ);
    ASSERT_TRUE(fields.ok()) << fields.error().describe().toStdString();
    ASSERT_EQ(fields->size(), 3);
    EXPECT_EQ(byName(*fields).value(QStringLiteral("Color")).options,
        QStringList({ QStringLiteral("Red"), QStringLiteral("Blue") }));

    const QString out = dir.filePath(QStringLiteral("filled.pdf"));
    // Keys may be short names or carry the options list, because they match fields after
    // normalising. For the check box, "yes" stands for checked.
    ASSERT_TRUE(forms
                    .fill(templ, out,
                        { { QStringLiteral("Name"), QStringLiteral("Alice") },
                            { QStringLiteral("Agree"), QStringLiteral("yes") },
                            { QStringLiteral("Color (options: Red, Blue)"), QStringLiteral("Blue") } })
                    .ok());
    auto filled = byName(*forms.fields(out));
    EXPECT_EQ(filled.value(QStringLiteral("Name")).value, QStringLiteral("Alice"));
    EXPECT_TRUE(filled.value(QStringLiteral("Agree")).isChecked);
    EXPECT_EQ(filled.value(QStringLiteral("Color")).value, QStringLiteral("Blue"));
    // The template stays as it was, and an existing copy is never replaced.
    EXPECT_FALSE(byName(*forms.fields(templ)).value(QStringLiteral("Name")).value.has_value());
    // The output already exists from the fill above, so this is refused even though it would
    // change no field.
    EXPECT_FALSE(forms.fill(templ, out, {}).ok());

    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    // "Green" is not among the options. The fill still succeeds, but the field is left without a
    // value instead of holding one the form does not offer.
    ASSERT_TRUE(forms.fill(templ, second, { { QStringLiteral("Color"), QStringLiteral("Green") } }).ok());
    EXPECT_FALSE(byName(*forms.fields(second)).value(QStringLiteral("Color")).value.has_value());
    EXPECT_FALSE(forms.fields(dir.filePath(QStringLiteral("missing.pdf"))).ok());
}

TEST(PdfFormsTest, TheToolWritesOneCopyPerRecord)
{
    QTemporaryDir dir;
    const QString templ = dir.filePath(QStringLiteral("form.pdf"));
    {
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(formPdf());
    }
    ToolServices services;
    services.pdfForms = std::make_shared<QpdfForms>();
    PDFFormFillToolLogic tool(services);
    Agent agent = makeAgent(QStringLiteral("pdf"), 0, AgentTool::pdfFormFill);
    agent.actions[0].type = ActionType::fill;
    agent.actions[0].configuration = { { QStringLiteral("pathInput"), JSONValue::string(templ) },
        { QStringLiteral("pathOutput"), JSONValue::string(dir.path()) } };
    const WorkflowContext context { QString(), QString() };
    const QString input = QStringLiteral(R"([{"Name":"A"},{"Name":"B"}])");
    // The fifth value tells the tool that the workflow is trusted; the later call differs from
    // this one in that value alone.
    auto result = awaitResult(tool.execute(ToolCall { agent, input, {}, context, true, CancelToken() }));
    ASSERT_TRUE(result.ok()) << result.error().describe().toStdString();
    ASSERT_EQ(result->metadata.fileArtifacts.size(), 2);
    // Copies are numbered from 1 in the order of the records, so both can share one output folder
    // without colliding.
    EXPECT_TRUE(result->metadata.fileArtifacts[0].toLocalFile().endsWith(QStringLiteral("_1.pdf")));
    EXPECT_TRUE(result->metadata.fileArtifacts[1].toLocalFile().endsWith(QStringLiteral("_2.pdf")));
    QpdfForms forms;
    // Reading the second copy shows that it holds its own record and not the first one's value.
    EXPECT_EQ(
        byName(*forms.fields(result->metadata.fileArtifacts[1].toLocalFile())).value(QStringLiteral("Name")).value,
        QStringLiteral("B"));

    // The same agent and input are refused as an invalid configuration once the trust value is
    // false.
    auto untrusted = awaitResult(tool.execute(ToolCall { agent, input, {}, context, false, CancelToken() }));
    EXPECT_TRUE(isAgentError(untrusted.error(), AgentErrorKind::invalidConfiguration));
    // An empty array is a valid list of no records, while a record with a number as its value
    // makes the whole input unusable.
    EXPECT_TRUE(PDFFormFillToolLogic::recordsFromInput(QStringLiteral("[]"))->isEmpty());
    EXPECT_FALSE(PDFFormFillToolLogic::recordsFromInput(QStringLiteral(R"([{"a":1}])")).has_value());
}

TEST(WorkflowBuilderRunTest, OneTestRunAtATimeWithItsPreview)
{
    WorkflowStoreFile file;
    auto storage = std::make_shared<SqliteWorkflowStorage>(file.path);
    auto runs = std::make_shared<SqliteWorkflowRunStorage>(file.path);
    // The run services are built by a function, and its captures share ownership of both storages.
    // There is no secret store, because none of these agents has a credential.
    WorkflowViewModel::Services services { storage, nullptr,
        [storage, runs] {
            return WorkflowRunServices { runs, std::make_shared<const AgentToolFactory>(ToolServices {}), storage };
        } };
    WorkflowViewModel model(services, QStringLiteral("B"));
    auto created = awaitResult(model.createWorkflow(QStringLiteral("Echo"), QString()));
    // An agent without a tool hands its input on unchanged, so the run needs no outside service
    // and its output is known in advance.
    ASSERT_TRUE(awaitResult(model.addAgent(makeAgent(QStringLiteral("echo"), 0, std::nullopt), created->id)).ok());

    // The task starts at once and runs to its first suspension, so the running flag is already set
    // when the call returns. Awaiting it here would leave no moment for a second run to collide
    // with.
    auto first = model.runTest(QStringLiteral("hello"));
    EXPECT_TRUE(model.isRunningTest());
    // Refused because the first run has not been collected yet; it is not queued behind it.
    auto second = awaitResult(model.runTest(QStringLiteral("again")));
    ASSERT_FALSE(second.ok());
    auto done = awaitResult(std::move(first));
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->content, QStringLiteral("hello"));
    EXPECT_FALSE(model.isRunningTest());
    // The preview collects a heading and the output for the agent, then the final result. Nothing
    // from the refused second run appears in it.
    EXPECT_EQ(model.previewText(),
        QStringLiteral("Running agent echo\n\n**Agent Output:**\nhello\n\nFinal WF Output:\n hello\n"));

    // A failing run replaces the preview with its error.
    Agent broken = makeAgent(QStringLiteral("broken"), 1, AgentTool::youtube);
    ASSERT_TRUE(awaitResult(model.addAgent(broken, created->id)).ok());
    auto failed = awaitResult(model.runTest(QStringLiteral("x")));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(model.previewText(), QStringLiteral("Error: ") + failed.error().message());
}

TEST(WorkflowBuilderLifetimeTest, EditsStillRunningWhenTheBuilderClosesFinishWithoutIt)
{
    WorkflowStoreFile file;
    auto storage = std::make_shared<SqliteWorkflowStorage>(file.path);
    InMemorySecretStore secrets;
    // Held by pointer so that the test can destroy it while its tasks are still running.
    auto model = std::make_unique<WorkflowViewModel>(WorkflowViewModel::Services { storage, &secrets, {} }, QString());
    auto created = awaitResult(model->createWorkflow(QStringLiteral("Flow"), QString()));
    ASSERT_TRUE(created.ok());
    Agent first = makeAgent(QStringLiteral("first"), 0);
    // Stored completely before the race begins, so it is the one row expected at the end.
    ASSERT_TRUE(awaitResult(model->addAgent(first, created->id)).ok());

    Agent api = makeAgent(QStringLiteral("api"), 1, AgentTool::api);
    // The credential gives this addition a secret to put away in addition to the agent row, so
    // there is more work for the closing builder to interrupt.
    api.actions[0].configuration = { { QStringLiteral("headers"),
        JSONValue::dictionary(
            { { QStringLiteral("Authorization"), JSONValue::string(QStringLiteral("Bearer x")) } }) } };
    // Declared outside the model so that the tasks still have somewhere to report after it is
    // gone.
    async_test::Outcome<Result<void>> added;
    async_test::Outcome<Result<void>> ordered;
    // Both tasks are started without being awaited and their handles are kept, so the two edits
    // are under way together when the model is destroyed.
    auto adding = async_test::captureOutcome(model->addAgent(api, created->id), &added);
    auto ordering = async_test::captureOutcome(model->updateOrder({ first }, created->id), &ordered);
    model.reset();
    // Waits for both to report while events run. An edit that lost its builder has to come to an
    // end instead of hanging.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return added.value.has_value() && ordered.value.has_value(); }));
    EXPECT_FALSE(added.failed());
    // The remaining row is the agent added before the race; the interrupted addition left none
    // behind.
    EXPECT_EQ(file.count(QStringLiteral("workflow_agent")), 1) << "a builder that closed stores nothing more";
}
