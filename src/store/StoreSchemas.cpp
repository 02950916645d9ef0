/*
 * Builds the definitions and profiles of four SQLite stores. The SQL texts at the top are
 * migration steps; a definition lists them, oldest first, in a named part, and the number of steps
 * is that part's version. A new file runs the steps from the first on and an older file those past
 * its version, so both end with the same tables. The functions return fresh values built from
 * constant texts and keep no state. StoreStacks hands a definition and its matching profile to the
 * store it makes.
 */
#include "store/StoreSchemas.h"

#include "store/VisibleModelStore.h"

namespace corvane {

namespace {
// NOT NULL is spelled out on objectId because SQLite lets a TEXT primary key hold NULL.
// ExternalIntegration and BrainFiles refer to each other, so the key checks are deferred to the
// commit and rows can go in in either order. Deleting a brain keeps its integrations with a NULL
// brain, while the link tables cascade: a brain linked to 3 files loses 3 link rows, and the 3
// BrainFiles rows stay. UNIQUE rejects a repeated pair and also serves lookups by its first
// column; the separate index serves the second. SQLite applies the key rules only on connections
// with foreign keys switched on.
const QString schemaMainV1 = QStringLiteral(R"sql(
CREATE TABLE "BrainItemNew" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "useBM25" INTEGER NOT NULL DEFAULT 0,
  "autoSync" INTEGER NOT NULL DEFAULT 0,
  "autoSyncLogs" TEXT,
  "ignoreFileArray" TEXT,
  "brainId" TEXT,
  "brainDescription" TEXT,
  "contextToken" INTEGER NOT NULL DEFAULT 0,
  "createdDate" INTEGER,
  "filePath" TEXT,
  "iSharedWithOthers" INTEGER NOT NULL DEFAULT 0,
  "lastUpdatedDate" INTEGER,
  "model" TEXT,
  "name" TEXT,
  "nsPreviewData" BLOB,
  "previousModel" TEXT,
  "provider" TEXT,
  "safeName" TEXT,
  "sharedByOther" INTEGER NOT NULL DEFAULT 0,
  "sharedID" TEXT,
  "size" INTEGER NOT NULL DEFAULT 0,
  "systemHeadline" TEXT,
  "systemIconBrain" TEXT,
  "defaultChatModel" TEXT,
  "defaultChatProvider" TEXT,
  "previousChatModel" TEXT,
  "smartRedactionModeRaw" INTEGER NOT NULL DEFAULT 0,
  "brainFilesSet" INTEGER
);
CREATE INDEX "BrainItemNew_sharedID" ON "BrainItemNew"("sharedID");

CREATE TABLE "ExternalIntegration" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "api" TEXT,
  "apiSecretRef" TEXT,
  "autoSync" INTEGER NOT NULL DEFAULT 0,
  "brainID" TEXT,
  "createdDate" INTEGER,
  "integrationType" TEXT,
  "isActive" INTEGER NOT NULL DEFAULT 0,
  "lastUpdatedDate" INTEGER,
  "mainPath" TEXT,
  "selectedList" TEXT,
  "settingsJson" BLOB,
  "title" TEXT,
  "externalReferenceID" TEXT,
  "externalIntergrationID" TEXT,
  "brainItemNew" TEXT REFERENCES "BrainItemNew"(objectId) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED,
  "externalIntegration" TEXT REFERENCES "BrainFiles"(objectId) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX "ExternalIntegration_brain" ON "ExternalIntegration"("brainItemNew");

CREATE TABLE "BrainFiles" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "bookMarkData" BLOB,
  "canSync" INTEGER NOT NULL DEFAULT 0,
  "createdTime" INTEGER,
  "error" TEXT,
  "fileSize" INTEGER NOT NULL DEFAULT 0,
  "fileCount" INTEGER NOT NULL DEFAULT 0,
  "id" TEXT,
  "isFile" INTEGER NOT NULL DEFAULT 0,
  "isLoaded" INTEGER NOT NULL DEFAULT 0,
  "md5Data" BLOB,
  "nsPreviewData" BLOB,
  "parentId" TEXT,
  "path" TEXT,
  "progressStatus" REAL NOT NULL DEFAULT 0,
  "timeStamp" INTEGER,
  "type" TEXT,
  "updateTime" INTEGER,
  "urlDescription" TEXT,
  "urlTitle" TEXT,
  "isFullyLoadedAsync" TEXT,
  "externalIntegration" TEXT REFERENCES "ExternalIntegration"(objectId) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED,
  "brainFilesSet" INTEGER
);
CREATE INDEX "BrainFiles_parentId" ON "BrainFiles"("parentId");
CREATE INDEX "BrainFiles_path" ON "BrainFiles"("path");

CREATE TABLE "BrainFiles_brainFiles" (
  "owner" TEXT NOT NULL REFERENCES "BrainFiles"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  "member" TEXT NOT NULL REFERENCES "BrainFiles"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  UNIQUE ("owner", "member")
);
CREATE INDEX "BrainFiles_brainFiles_member" ON "BrainFiles_brainFiles"("member");

CREATE TABLE "BrainItemNew_brainFiles" (
  "brain" TEXT NOT NULL REFERENCES "BrainItemNew"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  "file" TEXT NOT NULL REFERENCES "BrainFiles"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  UNIQUE ("brain", "file")
);
CREATE INDEX "BrainItemNew_brainFiles_file" ON "BrainItemNew_brainFiles"("file");

CREATE TABLE "ToneItem" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "examples" TEXT,
  "showAsRewrite" INTEGER NOT NULL DEFAULT 0,
  "title" TEXT
);

CREATE TABLE "PresetData" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "format" TEXT,
  "instruction" TEXT,
  "language" TEXT,
  "title" TEXT
);

CREATE TABLE "SnippetItem" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "brain" TEXT,
  "id" TEXT,
  "instruction" TEXT,
  "isReply" INTEGER NOT NULL DEFAULT 0,
  "model" TEXT,
  "modelPreference" TEXT,
  "newWindow" INTEGER NOT NULL DEFAULT 0,
  "preserveText" INTEGER NOT NULL DEFAULT 0,
  "title" TEXT,
  "tone" TEXT,
  "snippetTemp" REAL NOT NULL DEFAULT 0
);

CREATE TABLE "BrainItem" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "autoSync" INTEGER NOT NULL DEFAULT 0,
  "autoSyncLogs" TEXT,
  "iSharedWithOthers" INTEGER NOT NULL DEFAULT 0,
  "name" TEXT,
  "safeName" TEXT,
  "sharedByOther" INTEGER NOT NULL DEFAULT 0,
  "sharedID" TEXT,
  "size" INTEGER NOT NULL DEFAULT 0,
  "sources" TEXT,
  "systemHeadline" TEXT,
  "test" TEXT
);

CREATE TABLE "NotesList" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "noteDescriptionAS" BLOB,
  "noteDescriptionPlain" TEXT,
  "noteTitle" TEXT,
  "noteCreatedDate" INTEGER,
  "noteLastUpdatedDate" INTEGER,
  "noteID" TEXT
);
)sql");

// Only objectId is unique. customPromptID has no constraint and no index, so two rows may carry
// the same one, and a lookup by it scans the table.
const QString schemaPromptsV1 = QStringLiteral(R"sql(
CREATE TABLE "CustomPrompt" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "act" TEXT,
  "category" TEXT,
  "customPromptID" TEXT,
  "prompt" TEXT
);
)sql");

// parentSuperCommandID is plain text and not a foreign key, so SQLite neither checks it nor clears
// it when another row is deleted. brainId must stay out of this CREATE: the next step adds it, and
// ADD COLUMN fails when the name is already there.
const QString schemaRecentsV1 = QStringLiteral(R"sql(
CREATE TABLE "RecentsSuperCommand" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "appName" TEXT,
  "appUrl" TEXT,
  "brainSelected" TEXT,
  "commandName" TEXT,
  "createdDate" INTEGER,
  "imageName" TEXT,
  "outPuttype" TEXT,
  "parentSuperCommandID" TEXT,
  "snippetSelected" TEXT,
  "superCommandCategory" TEXT,
  "typedMessage" TEXT
);
)sql");

// A run keeps the id of its brain, so a brain called "default" is not taken for the general chat.
const QString schemaRecentsV2 = QStringLiteral(R"sql(
ALTER TABLE "RecentsSuperCommand" ADD COLUMN "brainId" TEXT;
)sql");

// Messages hang on a thread through a link table, so the cascade from a thread stops at the links:
// deleting a thread with 3 messages removes 3 link rows and leaves the 3 MessageRowCD rows for the
// caller to delete. Deleting a message row does take its ArtifactCD rows along. The link table has
// no position column, so the order of turns has to come from the messages themselves. The id
// columns are separate from objectId and may repeat.
const QString schemaChatV1 = QStringLiteral(R"sql(
CREATE TABLE "BrainMessages" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "chatHistoryLimit" INTEGER NOT NULL DEFAULT 0,
  "tokenSize" INTEGER NOT NULL DEFAULT 0,
  "conversationSummary" TEXT,
  "lastSummarizedMessageID" TEXT,
  "descriptiontext" TEXT,
  "id" TEXT,
  "title" TEXT,
  "selectedBrain" TEXT,
  "dateUpdated" INTEGER,
  "model" TEXT,
  "modelPreference" TEXT,
  "tone" TEXT,
  "selectedFile" TEXT,
  "systemMsg" TEXT
);
CREATE INDEX "BrainMessages_dateUpdated" ON "BrainMessages"("dateUpdated");

CREATE TABLE "MessageRowCD" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "date" INTEGER,
  "id" TEXT,
  "isInteractingWithChatGPT" INTEGER NOT NULL DEFAULT 0,
  "isWorkFlow" INTEGER NOT NULL DEFAULT 0,
  "responseError" TEXT,
  "responseImage" TEXT,
  "responseText" TEXT,
  "responseTextAS" BLOB,
  "sendImage" TEXT,
  "sendText" TEXT,
  "taggedName" TEXT
);

CREATE TABLE "BrainMessages_messageRowCD" (
  "thread" TEXT NOT NULL REFERENCES "BrainMessages"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  "message" TEXT NOT NULL REFERENCES "MessageRowCD"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,
  UNIQUE ("thread", "message")
);
CREATE INDEX "BrainMessages_messageRowCD_message" ON "BrainMessages_messageRowCD"("message");

CREATE TABLE "ArtifactCD" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "id" TEXT,
  "type" TEXT,
  "filePath" TEXT,
  "displayText" TEXT,
  "textContent" TEXT,
  "messageRowCD" TEXT REFERENCES "MessageRowCD"(objectId) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX "ArtifactCD_message" ON "ArtifactCD"("messageRowCD");

CREATE TABLE "ShareFile" (
  objectId TEXT PRIMARY KEY NOT NULL,
  "file" BLOB
);
)sql");

// Threads keep the id of their brain; lists are fetched by brain and date.
const QString schemaChatV2 = QStringLiteral(R"sql(
ALTER TABLE "BrainMessages" ADD COLUMN "brainId" TEXT;
CREATE INDEX "BrainMessages_brainId" ON "BrainMessages"("brainId");
CREATE INDEX "BrainMessages_selectedBrain_dateUpdated" ON "BrainMessages"("selectedBrain", "dateUpdated");
CREATE INDEX "MessageRowCD_id" ON "MessageRowCD"("id");
)sql");

// A reply the user stopped is kept as such, so it is shown as stopped and never replayed as an answer.
const QString schemaChatV3 = QStringLiteral(R"sql(
ALTER TABLE "MessageRowCD" ADD COLUMN "wasStopped" INTEGER NOT NULL DEFAULT 0;
)sql");
} // namespace

StoreDefinition mainStoreDefinition()
{
    // The name becomes the file CorvanePresets.sqlite, so another name would open a different file
    // and leave the saved data behind. StoreStacks appends the parts of other domains after this
    // one, and their names must differ from "main" to be told apart.
    return { QStringLiteral("CorvanePresets"), { SchemaPart { QStringLiteral("main"), { { schemaMainV1 } } } } };
}

StoreProfile mainStoreProfile()
{
    // The fields are filled by position, and the first two are both strings, so swapping them
    // would still compile. This is the one profile here that passes true, which makes a save
    // without a loaded store an error even with nothing to write.
    return { QStringLiteral("PersistenceController"), QString(), true };
}

StoreDefinition promptStoreDefinition()
{
    // The two parts count their versions separately: "prompts" is at 1 whatever
    // visibleModelSchemaPart returns, so a step added to one does not move the other.
    return { QStringLiteral("CustomPrompt"),
        { SchemaPart { QStringLiteral("prompts"), { { schemaPromptsV1 } } }, visibleModelSchemaPart() } };
}

StoreProfile promptStoreProfile()
{
    // The tag matches the store's name here, but the recents and chat profiles use a tag that
    // differs from theirs, so neither can be derived from the other.
    return { QStringLiteral("PersistenceControllerCustom"), QStringLiteral("CustomPrompt"), false };
}

StoreDefinition recentsStoreDefinition()
{
    // Two steps make version 2. A file at version 1 runs just the second and gains brainId, with
    // NULL in its existing rows; a new file runs both. Swapping them would alter a table that does
    // not exist yet.
    return { QStringLiteral("superCommandCoreData"),
        { SchemaPart { QStringLiteral("recents"), { { schemaRecentsV1 }, { schemaRecentsV2 } } } } };
}

StoreProfile recentsStoreProfile()
{
    return { QStringLiteral("PersistenceControllerCustomSuperCommand"), QStringLiteral("SuperCommand"), false };
}

// Kept apart from the store definition so that the same tables can be put into a definition built
// elsewhere. Both then share one list of steps and cannot drift to different versions.
SchemaPart chatSchemaPart()
{
    // Three steps make version 3: a file at version 1 runs the second and third. New steps go at
    // the end, since inserting one would shift the version that existing files have recorded. The
    // wasStopped column of the last step needs its default, because SQLite refuses to add a NOT
    // NULL column without one; older messages read as 0, not stopped.
    return SchemaPart { QStringLiteral("chat"), { { schemaChatV1 }, { schemaChatV2 }, { schemaChatV3 } } };
}

StoreDefinition chatStoreDefinition()
{
    // "BrainMessages" names the store's file and also a table inside it; the two are independent,
    // and renaming one does not rename the other.
    return { QStringLiteral("BrainMessages"), { chatSchemaPart() } };
}

StoreProfile chatStoreProfile()
{
    return { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false };
}

} // namespace corvane
