#pragma once

#include "vocabulary/ModelPreference.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The records of the object stores. Every record carries `objectId`, the store's own key (given on
// first insert); an entity's optional `id` attribute is data like any other. Object-valued
// attributes are optional; scalars read false or 0 when never set. To-one relationships are the
// `objectId` of the target; to-many relationships live in join tables (see Relationships.h).
// `fields` lists the stored attributes once, for the schema check, binding and reading.

namespace corvane {

/// One file, folder, web link or integration item of a brain.
struct BrainFiles
{
    static constexpr const char* entityName = "BrainFiles";
    QUuid objectId;
    std::optional<QByteArray> bookMarkData;
    bool canSync = false;
    std::optional<QDateTime> createdTime;
    std::optional<QString> error;
    qint32 fileSize = 0;
    qint32 fileCount = 0;
    std::optional<QUuid> id;
    bool isFile = false;
    qint16 isLoaded = 0;
    std::optional<QByteArray> md5Data;
    std::optional<QByteArray> nsPreviewData;
    std::optional<QUuid> parentId;
    std::optional<QString> path;
    double progressStatus = 0;
    std::optional<QDateTime> timeStamp;
    std::optional<QString> type;
    std::optional<QDateTime> updateTime;
    std::optional<QString> urlDescription;
    std::optional<QString> urlTitle;
    std::optional<QString> isFullyLoadedAsync;
    /// to-one `ExternalIntegration`
    std::optional<QUuid> externalIntegration;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("bookMarkData", r.bookMarkData);
        v("canSync", r.canSync);
        v("createdTime", r.createdTime);
        v("error", r.error);
        v("fileSize", r.fileSize);
        v("fileCount", r.fileCount);
        v("id", r.id);
        v("isFile", r.isFile);
        v("isLoaded", r.isLoaded);
        v("md5Data", r.md5Data);
        v("nsPreviewData", r.nsPreviewData);
        v("parentId", r.parentId);
        v("path", r.path);
        v("progressStatus", r.progressStatus);
        v("timeStamp", r.timeStamp);
        v("type", r.type);
        v("updateTime", r.updateTime);
        v("urlDescription", r.urlDescription);
        v("urlTitle", r.urlTitle);
        v("isFullyLoadedAsync", r.isFullyLoadedAsync);
        v("externalIntegration", r.externalIntegration);
    }
};

/// One brain (a named knowledge base).
struct BrainItemNew
{
    static constexpr const char* entityName = "BrainItemNew";
    QUuid objectId;
    bool useBM25 = false;
    bool autoSync = false;
    std::optional<QStringList> autoSyncLogs;
    std::optional<QStringList> ignoreFileArray;
    std::optional<QUuid> brainId;
    std::optional<QString> brainDescription;
    qint32 contextToken = 0;
    std::optional<QDateTime> createdDate;
    std::optional<QString> filePath;
    bool iSharedWithOthers = false;
    std::optional<QDateTime> lastUpdatedDate;
    std::optional<QString> model;
    std::optional<QString> name;
    std::optional<QByteArray> nsPreviewData;
    std::optional<QString> previousModel;
    std::optional<QString> provider;
    std::optional<QString> safeName;
    bool sharedByOther = false;
    std::optional<QString> sharedID;
    qint32 size = 0;
    std::optional<QString> systemHeadline;
    std::optional<QString> systemIconBrain;
    std::optional<QString> defaultChatModel;
    std::optional<QString> defaultChatProvider;
    std::optional<QString> previousChatModel;
    qint16 smartRedactionModeRaw = 0;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("useBM25", r.useBM25);
        v("autoSync", r.autoSync);
        v("autoSyncLogs", r.autoSyncLogs);
        v("ignoreFileArray", r.ignoreFileArray);
        v("brainId", r.brainId);
        v("brainDescription", r.brainDescription);
        v("contextToken", r.contextToken);
        v("createdDate", r.createdDate);
        v("filePath", r.filePath);
        v("iSharedWithOthers", r.iSharedWithOthers);
        v("lastUpdatedDate", r.lastUpdatedDate);
        v("model", r.model);
        v("name", r.name);
        v("nsPreviewData", r.nsPreviewData);
        v("previousModel", r.previousModel);
        v("provider", r.provider);
        v("safeName", r.safeName);
        v("sharedByOther", r.sharedByOther);
        v("sharedID", r.sharedID);
        v("size", r.size);
        v("systemHeadline", r.systemHeadline);
        v("systemIconBrain", r.systemIconBrain);
        v("defaultChatModel", r.defaultChatModel);
        v("defaultChatProvider", r.defaultChatProvider);
        v("previousChatModel", r.previousChatModel);
        v("smartRedactionModeRaw", r.smartRedactionModeRaw);
    }
};

/// One connected source (note app, drive folder, …) of a brain.
struct ExternalIntegration
{
    static constexpr const char* entityName = "ExternalIntegration";
    QUuid objectId;
    /// Name of the secret-store entry that holds the source's token; the token itself is never
    /// kept in the store, which may be mirrored to the cloud.
    std::optional<QString> apiSecretRef;
    bool autoSync = false;
    std::optional<QUuid> brainID;
    std::optional<QDateTime> createdDate;
    std::optional<QString> integrationType;
    bool isActive = false;
    std::optional<QDateTime> lastUpdatedDate;
    std::optional<QString> mainPath;
    std::optional<QByteArray> selectedList;
    std::optional<QByteArray> settingsJson;
    std::optional<QString> title;
    std::optional<QString> externalReferenceID;
    std::optional<QUuid> externalIntergrationID;
    /// to-one `BrainItemNew` (inverse: the brain's integrations)
    std::optional<QUuid> brainItemNew;
    /// to-one `BrainFiles`
    std::optional<QUuid> externalIntegration;

    /// `selectedList` as texts: empty when nothing is stored or the stored value is not a JSON list
    /// of texts only.
    QStringList selectedListArray() const;
    void setSelectedListArray(const QStringList& list);

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("apiSecretRef", r.apiSecretRef);
        v("autoSync", r.autoSync);
        v("brainID", r.brainID);
        v("createdDate", r.createdDate);
        v("integrationType", r.integrationType);
        v("isActive", r.isActive);
        v("lastUpdatedDate", r.lastUpdatedDate);
        v("mainPath", r.mainPath);
        v("selectedList", r.selectedList);
        v("settingsJson", r.settingsJson);
        v("title", r.title);
        v("externalReferenceID", r.externalReferenceID);
        v("externalIntergrationID", r.externalIntergrationID);
        v("brainItemNew", r.brainItemNew);
        v("externalIntegration", r.externalIntegration);
    }
};

struct ToneItem
{
    static constexpr const char* entityName = "ToneItem";
    QUuid objectId;
    std::optional<QStringList> examples;
    bool showAsRewrite = false;
    std::optional<QString> title;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("examples", r.examples);
        v("showAsRewrite", r.showAsRewrite);
        v("title", r.title);
    }
};

struct PresetData
{
    static constexpr const char* entityName = "PresetData";
    QUuid objectId;
    std::optional<QString> format;
    std::optional<QString> instruction;
    std::optional<QString> language;
    std::optional<QString> title;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("format", r.format);
        v("instruction", r.instruction);
        v("language", r.language);
        v("title", r.title);
    }
};

struct SnippetItem
{
    static constexpr const char* entityName = "SnippetItem";
    QUuid objectId;
    std::optional<QString> brain;
    std::optional<QUuid> id;
    std::optional<QString> instruction;
    bool isReply = false;
    std::optional<QString> model;
    std::optional<ModelPreference> modelPreference;
    bool newWindow = false;
    bool preserveText = false;
    std::optional<QString> title;
    std::optional<QString> tone;
    double snippetTemp = 0;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("brain", r.brain);
        v("id", r.id);
        v("instruction", r.instruction);
        v("isReply", r.isReply);
        v("model", r.model);
        v("modelPreference", r.modelPreference);
        v("newWindow", r.newWindow);
        v("preserveText", r.preserveText);
        v("title", r.title);
        v("tone", r.tone);
        v("snippetTemp", r.snippetTemp);
    }
};

/// A brain of the early versions; only read (the legacy-brain check).
struct BrainItem
{
    static constexpr const char* entityName = "BrainItem";
    QUuid objectId;
    bool autoSync = false;
    std::optional<QStringList> autoSyncLogs;
    bool iSharedWithOthers = false;
    std::optional<QString> name;
    std::optional<QString> safeName;
    bool sharedByOther = false;
    std::optional<QString> sharedID;
    qint32 size = 0;
    std::optional<QStringList> sources;
    std::optional<QString> systemHeadline;
    std::optional<QString> test;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("autoSync", r.autoSync);
        v("autoSyncLogs", r.autoSyncLogs);
        v("iSharedWithOthers", r.iSharedWithOthers);
        v("name", r.name);
        v("safeName", r.safeName);
        v("sharedByOther", r.sharedByOther);
        v("sharedID", r.sharedID);
        v("size", r.size);
        v("sources", r.sources);
        v("systemHeadline", r.systemHeadline);
        v("test", r.test);
    }
};

/// Notes with a formatted description; the description is kept in the text domain's run format
/// (`AttributedStringTransformer` reads and writes it).
struct NotesList
{
    static constexpr const char* entityName = "NotesList";
    QUuid objectId;
    std::optional<QByteArray> noteDescriptionAS;
    std::optional<QString> noteDescriptionPlain;
    std::optional<QString> noteTitle;
    std::optional<QDateTime> noteCreatedDate;
    std::optional<QDateTime> noteLastUpdatedDate;
    std::optional<QUuid> noteID;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("noteDescriptionAS", r.noteDescriptionAS);
        v("noteDescriptionPlain", r.noteDescriptionPlain);
        v("noteTitle", r.noteTitle);
        v("noteCreatedDate", r.noteCreatedDate);
        v("noteLastUpdatedDate", r.noteLastUpdatedDate);
        v("noteID", r.noteID);
    }
};

/// A prompt of the prompt library ("CustomPrompt" store).
struct CustomPrompt
{
    static constexpr const char* entityName = "CustomPrompt";
    QUuid objectId;
    std::optional<QString> act;
    std::optional<QString> category;
    std::optional<QUuid> customPromptID;
    std::optional<QString> prompt;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("act", r.act);
        v("category", r.category);
        v("customPromptID", r.customPromptID);
        v("prompt", r.prompt);
    }
};

/// One recent command-palette run ("superCommandCoreData" store).
struct RecentsSuperCommand
{
    static constexpr const char* entityName = "RecentsSuperCommand";
    QUuid objectId;
    std::optional<QString> appName;
    std::optional<QString> appUrl;
    std::optional<QString> brainSelected;
    /// The id of the brain the run used; none for the general chat (and for runs stored before
    /// runs kept it).
    std::optional<QUuid> brainId;
    std::optional<QString> commandName;
    std::optional<QDateTime> createdDate;
    std::optional<QString> imageName;
    std::optional<QString> outPuttype;
    std::optional<QUuid> parentSuperCommandID;
    std::optional<QString> snippetSelected;
    std::optional<QString> superCommandCategory;
    std::optional<QString> typedMessage;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("appName", r.appName);
        v("appUrl", r.appUrl);
        v("brainSelected", r.brainSelected);
        v("brainId", r.brainId);
        v("commandName", r.commandName);
        v("createdDate", r.createdDate);
        v("imageName", r.imageName);
        v("outPuttype", r.outPuttype);
        v("parentSuperCommandID", r.parentSuperCommandID);
        v("snippetSelected", r.snippetSelected);
        v("superCommandCategory", r.superCommandCategory);
        v("typedMessage", r.typedMessage);
    }
};

/// One chat thread ("BrainMessages" store).
struct BrainMessages
{
    static constexpr const char* entityName = "BrainMessages";
    QUuid objectId;
    qint32 chatHistoryLimit = 0;
    qint32 tokenSize = 0;
    std::optional<QString> conversationSummary;
    std::optional<QUuid> lastSummarizedMessageID;
    std::optional<QString> descriptiontext;
    std::optional<QUuid> id;
    std::optional<QString> title;
    std::optional<QString> selectedBrain;
    std::optional<QDateTime> dateUpdated;
    std::optional<QString> model;
    std::optional<ModelPreference> modelPreference;
    std::optional<QString> tone;
    std::optional<QString> selectedFile;
    std::optional<QString> systemMsg;
    /// The `id` of the brain the thread was written under; absent for the chat without a brain
    /// and for threads written before brains were kept by id. Removing a brain removes the
    /// threads that carry its id, so a renamed or re-created brain of the same name keeps its own.
    std::optional<QUuid> brainId;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("chatHistoryLimit", r.chatHistoryLimit);
        v("tokenSize", r.tokenSize);
        v("conversationSummary", r.conversationSummary);
        v("lastSummarizedMessageID", r.lastSummarizedMessageID);
        v("descriptiontext", r.descriptiontext);
        v("id", r.id);
        v("title", r.title);
        v("selectedBrain", r.selectedBrain);
        v("dateUpdated", r.dateUpdated);
        v("model", r.model);
        v("modelPreference", r.modelPreference);
        v("tone", r.tone);
        v("selectedFile", r.selectedFile);
        v("systemMsg", r.systemMsg);
        v("brainId", r.brainId);
    }
};

/// One chat turn.
struct MessageRowCD
{
    static constexpr const char* entityName = "MessageRowCD";
    QUuid objectId;
    std::optional<QDateTime> date;
    std::optional<QUuid> id;
    bool isInteractingWithChatGPT = false;
    bool isWorkFlow = false;
    std::optional<QString> responseError;
    std::optional<QString> responseImage;
    std::optional<QString> responseText;
    std::optional<QByteArray> responseTextAS;
    std::optional<QString> sendImage;
    std::optional<QString> sendText;
    std::optional<QStringList> taggedName;
    bool wasStopped = false;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("date", r.date);
        v("id", r.id);
        v("isInteractingWithChatGPT", r.isInteractingWithChatGPT);
        v("isWorkFlow", r.isWorkFlow);
        v("responseError", r.responseError);
        v("wasStopped", r.wasStopped);
        v("responseImage", r.responseImage);
        v("responseText", r.responseText);
        v("responseTextAS", r.responseTextAS);
        v("sendImage", r.sendImage);
        v("sendText", r.sendText);
        v("taggedName", r.taggedName);
    }
};

/// One artifact of a chat turn.
struct ArtifactCD
{
    static constexpr const char* entityName = "ArtifactCD";
    QUuid objectId;
    std::optional<QUuid> id;
    std::optional<QString> type;
    std::optional<QString> filePath;
    std::optional<QString> displayText;
    std::optional<QString> textContent;
    /// to-one `MessageRowCD` (inverse: the message's artifacts)
    std::optional<QUuid> messageRowCD;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("id", r.id);
        v("type", r.type);
        v("filePath", r.filePath);
        v("displayText", r.displayText);
        v("textContent", r.textContent);
        v("messageRowCD", r.messageRowCD);
    }
};

struct ShareFile
{
    static constexpr const char* entityName = "ShareFile";
    QUuid objectId;
    std::optional<QByteArray> file;

    template<typename Self, typename V> static void fields(Self& r, V&& v) { v("file", r.file); }
};

} // namespace corvane
