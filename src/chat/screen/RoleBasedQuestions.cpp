#include "chat/screen/RoleBasedQuestions.h"

#include <QHash>

namespace corvane::chat {

namespace role_questions_detail {
const QHash<QString, QList<SuggestedQuestion>>& brainTable()
{
    static const QHash<QString, QList<SuggestedQuestion>> table {
        { QStringLiteral("Executive"),
            {
                { QStringLiteral("Summarize board meeting insights on {{topic}} as a table"),
                    QStringLiteral("Extracts key performance indicators and decisions from meeting notes") },
                { QStringLiteral("Compare Q3 vs Q4 performance across departments and recommend focus areas"),
                    QStringLiteral("Analyzes metrics from multiple sources, identifies trends, and provides strategic "
                                   "recommendations") },
                { QStringLiteral("Find strategic priorities across departments for {project}"),
                    QStringLiteral("Searches across teams to identify and synthesize strategic objectives") },
                { QStringLiteral("Generate a 5-slide Keynote draft from quarterly reports and export as keynote"),
                    QStringLiteral("Creates presentation with financial charts from quarterly data") },
            } },
        { QStringLiteral("Researcher"),
            {
                { QStringLiteral("Summarize recent publications on {topic} and export as PDF"),
                    QStringLiteral("Compiles and synthesizes key findings from research papers") },
                { QStringLiteral(
                      "Compare methodology effectiveness between {study_A} and {study_B} with statistical analysis"),
                    QStringLiteral("Evaluates research approaches, extracts key findings, and determines which method "
                                   "yields better results") },
                { QStringLiteral("Find all methodologies and datasets in my notes and show as a table"),
                    QStringLiteral("Extracts research methods and data sources into structured format") },
                { QStringLiteral("Create a comparative literature matrix for {research question} and share the result "
                                 "as an image"),
                    QStringLiteral("Builds visual comparison of research findings and approaches") },
            } },
        { QStringLiteral("Academic"),
            {
                { QStringLiteral("Generate a syllabus outline for {course} and export as PDF"),
                    QStringLiteral("Creates structured course outline from teaching materials") },
                { QStringLiteral("Compare student outcomes between {teaching_method_1} and {teaching_method_2}"),
                    QStringLiteral("Analyzes assessment data, identifies learning patterns, and recommends optimal "
                                   "teaching approach") },
                { QStringLiteral("Summarize lecture notes on {topic} and show as table"),
                    QStringLiteral("Organizes lecture content with learning outcomes") },
                { QStringLiteral("Create a 20-question quiz from course content and export as MD"),
                    QStringLiteral("Automatically generates assessment questions from course materials") },
            } },
        { QStringLiteral("Legal Professional"),
            {
                { QStringLiteral("Summarize arguments for {matter} from case files and export as PDF"),
                    QStringLiteral("Compiles legal arguments and key points from case documents") },
                { QStringLiteral("Compare precedents for {case_A} vs {case_B} and identify distinguishing factors"),
                    QStringLiteral("Examines case law, highlights key legal distinctions, and assesses applicability "
                                   "to current matters") },
                { QStringLiteral("Find all precedents mentioning {statute or keyword} and show as table"),
                    QStringLiteral("Searches case files for relevant citations and legal references") },
                { QStringLiteral("Generate a compliance checklist for {regulation} and export as PDF"),
                    QStringLiteral("Creates actionable compliance requirements from regulatory documents") },
            } },
        { QStringLiteral("Entrepreneur"),
            {
                { QStringLiteral("Summarize investor meeting takeaways for {startup} and export as Keynote"),
                    QStringLiteral("Compiles key insights and action items from investor conversations") },
                { QStringLiteral("Compare customer feedback for {feature_A} vs {feature_B} and prioritize development"),
                    QStringLiteral(
                        "Analyzes user feedback, weighs pain points and requests, and recommends feature priority") },
                { QStringLiteral("Find top customer pain points for {product} and show as bar chart"),
                    QStringLiteral("Analyzes feedback to identify and prioritize customer issues") },
                { QStringLiteral("Generate a 7-slide pitch outline and export as Keynote presentation"),
                    QStringLiteral("Creates structured pitch deck from business documents") },
            } },
        { QStringLiteral("Product Manager"),
            {
                { QStringLiteral("Summarize top feature requests for {product} and show as table"),
                    QStringLiteral("Aggregates and prioritizes user feature requests") },
                { QStringLiteral("Compare sprint velocity between {team_1} and {team_2} and identify blockers"),
                    QStringLiteral("Reviews sprint data, identifies performance gaps, and surfaces impediments "
                                   "affecting delivery") },
                { QStringLiteral("Find technical blockers mentioned across docs and show as table"),
                    QStringLiteral("Identifies engineering challenges from team documentation") },
                { QStringLiteral("Generate a 3-month roadmap draft and export as Keynote"),
                    QStringLiteral("Creates timeline with milestones from planning documents") },
            } },
        { QStringLiteral("Consultant"),
            {
                { QStringLiteral("Synthesize client meeting notes into a one-page brief and export as PDF"),
                    QStringLiteral("Condenses client conversations into actionable summary") },
                { QStringLiteral("Compare ROI and outcomes between {project_1} and {project_2} for client report"),
                    QStringLiteral("Evaluates project metrics, calculates return on investment, and presents "
                                   "comparative insights") },
                { QStringLiteral("Find outstanding deliverables and owners across projects and show as table"),
                    QStringLiteral("Tracks project commitments and responsible parties") },
                { QStringLiteral("Generate a project status dashboard and export as Keynote"),
                    QStringLiteral("Creates visual overview of project metrics and progress") },
            } },
        { QStringLiteral("Writer"),
            {
                { QStringLiteral("Summarize recurring themes across drafts on {topic} and export as PDF"),
                    QStringLiteral("Identifies common narrative elements and motifs in writing") },
                { QStringLiteral(
                      "Compare narrative structure between {draft_1} and {draft_2} and suggest improvements"),
                    QStringLiteral("Analyzes story elements, identifies strengths and weaknesses, and recommends "
                                   "structural changes") },
                { QStringLiteral("Find references and research notes for {story or article} and show as table"),
                    QStringLiteral("Compiles source material and supporting research") },
                { QStringLiteral("Generate a content outline for {topic} and export as Keynote"),
                    QStringLiteral("Creates structured narrative framework from notes") },
            } },
        { QStringLiteral("Developer"),
            {
                { QStringLiteral("Summarize technical docs for {repo or module} and export as PDF"),
                    QStringLiteral("Compiles documentation into comprehensive technical overview") },
                { QStringLiteral(
                      "Compare performance of {architecture_A} vs {architecture_B} for scalability decision"),
                    QStringLiteral("Evaluates system metrics, assesses scalability trade-offs, and recommends optimal "
                                   "architecture") },
                { QStringLiteral("Find all mentions of {API or library} and show as table"),
                    QStringLiteral("Locates code references and usage examples") },
                { QStringLiteral("Generate a sprint summary and show as chart"),
                    QStringLiteral("Visualizes development progress and completed work") },
            } },
        { QStringLiteral("Medical Professional"),
            {
                { QStringLiteral("Summarize de-identified case series on {condition} and export as PDF"),
                    QStringLiteral("Compiles clinical observations into structured case summary") },
                { QStringLiteral(
                      "Compare treatment efficacy between {protocol_A} and {protocol_B} with evidence summary"),
                    QStringLiteral("Reviews clinical outcomes, evaluates success rates, and provides evidence-based "
                                   "recommendation") },
                { QStringLiteral("Find treatment protocols for {condition} and show as table"),
                    QStringLiteral("Organizes clinical guidelines and treatment procedures") },
                { QStringLiteral("Generate a concise clinical research summary and export as PDF"),
                    QStringLiteral("Synthesizes research findings with clinical context") },
            } },
    };
    return table;
}

const QHash<QString, QList<SuggestedQuestion>>& generalTable()
{
    static const QHash<QString, QList<SuggestedQuestion>> table {
        { QStringLiteral("Executive"),
            {
                { QStringLiteral("What are the latest market trends in Executive industry?"),
                    QStringLiteral("Searches the web and your knowledge base to identify current industry trends") },
                { QStringLiteral("Compare strategy on {topic} using web search and my Personal Brain"),
                    QStringLiteral("Analyzes external research against your internal strategy documents and highlights "
                                   "key differences") },
                { QStringLiteral("Track competitor updates and visualize performance trends as chart"),
                    QStringLiteral(
                        "Combines web data with your business intelligence to create performance visualizations") },
                { QStringLiteral("Generate an executive presentation image"),
                    QStringLiteral("Creates presentation-ready visuals using web insights and your materials") },
            } },
        { QStringLiteral("Researcher"),
            {
                { QStringLiteral("Find the latest publications on {topic} and export as PDF"),
                    QStringLiteral("Searches academic sources online and your research library for recent findings") },
                { QStringLiteral(
                      "Compare evidence for {hypothesis} using web search and my Research Brain and export as PDF"),
                    QStringLiteral(
                        "Evaluates published research against your collected evidence and synthesizes findings") },
                { QStringLiteral("Identify recent breakthroughs in my research area {Hints} and show in table"),
                    QStringLiteral("Combines web discoveries with your research notes to track field advances") },
                { QStringLiteral("Generate a research methodology visual as image"),
                    QStringLiteral(
                        "Creates methodology diagrams from your research examples and external references") },
            } },
        { QStringLiteral("Academic"),
            {
                { QStringLiteral("What are current trends in higher education? And export as PDF"),
                    QStringLiteral("Searches education news online and your teaching materials for emerging trends") },
                { QStringLiteral(
                      "Compare curricula for {course} using web search and my Course Brain and export as PDF"),
                    QStringLiteral(
                        "Analyzes published curricula against your course design and identifies best practices") },
                { QStringLiteral(
                      "Find open teaching resources related to {subject} and export as keynote presentation"),
                    QStringLiteral("Discovers online educational resources that align with your course content") },
                { QStringLiteral("Generate an infographic for course materials as an image"),
                    QStringLiteral("Creates visual learning aids from your course materials") },
            } },
        { QStringLiteral("Legal Professional"),
            {
                { QStringLiteral("What are the latest regulatory changes relevant to my cases?"),
                    QStringLiteral(
                        "Searches legal databases online and your case files for applicable regulatory updates") },
                { QStringLiteral("Compare precedent applicability on {issue} with web search and my Legal Brain and "
                                 "export as keynote presentation"),
                    QStringLiteral(
                        "Evaluates online case law against your precedent research and assesses relevance") },
                { QStringLiteral("Locate recent court rulings about {statute} and export as PDF"),
                    QStringLiteral("Finds recent case law online and cross-references with your legal research") },
                { QStringLiteral("Generate a legal process flowchart"),
                    QStringLiteral("Creates visual process diagrams from your legal procedures and documentation") },
            } },
        { QStringLiteral("Entrepreneur"),
            {
                { QStringLiteral("Find trending startup ideas in my sector and export as PDF"),
                    QStringLiteral("Scans market trends online and compares with your startup research and insights") },
                { QStringLiteral("Compare market fit for {idea} using web search and my Personal Brain"),
                    QStringLiteral("Analyzes market research online against your business validation data and provides "
                                   "fit assessment") },
                { QStringLiteral("Summarize recent funding rounds in my {space} from web"),
                    QStringLiteral("Tracks investment activity online and relates it to your business notes") },
                { QStringLiteral("Generate a logo or product concept image"),
                    QStringLiteral("Creates visual brand concepts using your brand guidelines and inspiration") },
            } },
        { QStringLiteral("Product Manager"),
            {
                { QStringLiteral(
                      "Which features are competitors launching this quarter? Do web search and export as PDF"),
                    QStringLiteral(
                        "Monitors product announcements online and compares with your competitive analysis") },
                { QStringLiteral("Compare competitor features on {topic} using web search and my Product Brain and "
                                 "export as keynote presentation"),
                    QStringLiteral(
                        "Evaluates competitor offerings online against your product research and identifies gaps") },
                { QStringLiteral("Find latest UX design best practices from web"),
                    QStringLiteral("Discovers current design trends online and relates them to your product notes") },
                { QStringLiteral("Generate a product roadmap visualization as image"),
                    QStringLiteral("Creates visual roadmap from your product planning documents") },
            } },
        { QStringLiteral("Consultant"),
            {
                { QStringLiteral("What are the newest consulting frameworks and models?"),
                    QStringLiteral(
                        "Searches industry resources online and compares with your consulting methodologies") },
                { QStringLiteral("Compare solution approaches for {problem} using web search and my Client Brain and "
                                 "export as keynote presentation"),
                    QStringLiteral(
                        "Analyzes industry solutions online against your client experience and recommends approach") },
                { QStringLiteral("Find recent case studies relevant to my clients and export as PDF"),
                    QStringLiteral("Discovers applicable case studies online and connects them to your client work") },
                { QStringLiteral("Generate a visual consulting framework"),
                    QStringLiteral("Creates framework diagrams from your consulting models and best practices") },
            } },
        { QStringLiteral("Writer"),
            {
                { QStringLiteral("What topics are trending for content writers?"),
                    QStringLiteral("Tracks content trends online and aligns them with your writing portfolio") },
                { QStringLiteral("Compare angles for {story} using web search and my Writing Brain and give me an "
                                 "keynote presentation"),
                    QStringLiteral("Evaluates published story approaches against your creative notes and suggests "
                                   "narrative direction") },
                { QStringLiteral("Find expert writing examples and notes"),
                    QStringLiteral("Searches for quality writing samples online and your personal collection") },
                { QStringLiteral("Generate a cover concept or illustration with visual"),
                    QStringLiteral("Creates visual concepts using your creative references and inspiration") },
            } },
        { QStringLiteral("Developer"),
            {
                { QStringLiteral("What are the newest frameworks and tools for developers? Show as an table"),
                    QStringLiteral("Searches tech news online and compares with your development stack notes") },
                { QStringLiteral("Compare implementation options for {feature} using web search and my Code Brain and "
                                 "export as keynote presentation"),
                    QStringLiteral("Evaluates implementation patterns online against your codebase and recommends "
                                   "technical approach") },
                { QStringLiteral("Find solutions to common coding issues and export as PDF"),
                    QStringLiteral("Searches developer forums online and your code documentation for solutions") },
                { QStringLiteral("Generate a system architecture diagram"),
                    QStringLiteral("Creates architecture visuals from your technical documentation") },
            } },
        { QStringLiteral("Medical Professional"),
            {
                { QStringLiteral("What are the latest findings in {specialty} published online? And export as PDF."),
                    QStringLiteral(
                        "Searches medical literature online and cross-references with your clinical research") },
                { QStringLiteral("Compare case outcomes for {condition} using web search and my Medical Brain"),
                    QStringLiteral("Analyzes published outcomes online against your clinical cases and identifies "
                                   "treatment patterns") },
                { QStringLiteral("Find new treatment protocols and compare options as a table"),
                    QStringLiteral(
                        "Discovers updated protocols online and compares with your treatment documentation") },
                { QStringLiteral("Generate a medical infographic for patient education about COVID-19"),
                    QStringLiteral("Creates patient education visuals from your clinical materials and guidelines") },
            } },
    };
    return table;
}

} // namespace role_questions_detail

const QList<SuggestedQuestion>& RoleBasedQuestions::defaultQuestions()
{
    static const QList<SuggestedQuestion> questions {
        { QStringLiteral("Summarize recent documents on {topic} and export as PDF"),
            QStringLiteral("Creates concise summary from your knowledge base documents") },
        { QStringLiteral("Find all references to {keyword} across my brains and show as table"),
            QStringLiteral("Searches your knowledge base and organizes findings in structured format") },
        { QStringLiteral("Create a chart from numeric tables and export as image"),
            QStringLiteral("Extracts numerical data and generates visual charts") },
        { QStringLiteral("Generate an action list of tasks and export as MD"),
            QStringLiteral("Identifies and organizes actionable items from your documents") },
    };
    return questions;
}

const QHash<QString, QList<SuggestedQuestion>>& RoleBasedQuestions::questionsByRoleForBrain()
{
    return role_questions_detail::brainTable();
}

const QHash<QString, QList<SuggestedQuestion>>& RoleBasedQuestions::questionsByRoleForDefault()
{
    return role_questions_detail::generalTable();
}

QList<SuggestedQuestion> RoleBasedQuestions::questionsForRole(const QString& userRole, bool isFromBrain)
{
    if (userRole.isEmpty()) {
        return defaultQuestions();
    }
    // Exact and case-sensitive: onboarding stores these titles verbatim, and anything else it
    // stores ("Other", "No", a typed role) has no set of its own.
    const auto& table = isFromBrain ? questionsByRoleForBrain() : questionsByRoleForDefault();
    const auto found = table.constFind(userRole);
    return found == table.cend() ? defaultQuestions() : *found;
}

QList<SuggestedQuestion> RoleBasedQuestions::getQuestionsForCurrentUser(const KeyValueStore* defaults, bool isFromBrain)
{
    const QString role = defaults ? defaults->stringValue(userRoleKey) : QString();
    return questionsForRole(role, isFromBrain);
}

} // namespace corvane::chat
