#pragma once

namespace corvane {

/// A to-many relationship kept in a join table. `presenceColumn` (on the owner's table) tells a
/// set that was never made (NULL) from an empty one; relationships without it always exist.
/// Members come back in the order they were added.
struct ToManyRelationship
{
    const char* ownerEntity;
    const char* memberEntity;
    const char* joinTable;
    const char* ownerColumn;
    const char* memberColumn;
    const char* presenceColumn; // nullptr: the set always exists
};

namespace relationships {
/// `BrainFiles.brainFiles`: the records of a folder (not all of them lie below it; readers filter).
inline constexpr ToManyRelationship folderFiles { "BrainFiles", "BrainFiles", "BrainFiles_brainFiles", "owner",
    "member", "brainFilesSet" };
/// `BrainItemNew.brainFiles`, with `brainFileBrains` its inverse `BrainFiles.brainItem`.
inline constexpr ToManyRelationship brainFiles { "BrainItemNew", "BrainFiles", "BrainItemNew_brainFiles", "brain",
    "file", "brainFilesSet" };
inline constexpr ToManyRelationship brainFileBrains { "BrainFiles", "BrainItemNew", "BrainItemNew_brainFiles", "file",
    "brain", nullptr };
/// `BrainMessages.messageRowCD`, with `messageThreads` its inverse `MessageRowCD.brainMessage`.
inline constexpr ToManyRelationship threadMessages { "BrainMessages", "MessageRowCD", "BrainMessages_messageRowCD",
    "thread", "message", nullptr };
inline constexpr ToManyRelationship messageThreads { "MessageRowCD", "BrainMessages", "BrainMessages_messageRowCD",
    "message", "thread", nullptr };
} // namespace relationships

} // namespace corvane
