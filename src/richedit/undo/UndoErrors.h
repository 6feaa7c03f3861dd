#pragma once
// The messages the undo machinery fails with: misuse of the lists by a caller, a record whose
// place in the document is gone.
namespace richedit {

constexpr const char* errDVUndoEmptyList = "Can't modify empty undo list";
constexpr const char* errDVUndoIncorrectAdding = "Incorrect adding into undo list";
constexpr const char* errDVUndoBufferEmpty = "Undo buffer is empty";
constexpr const char* errDVUndo = "Undo error";
constexpr const char* errDVCheckpoint = "Checkpoint error";

}  // namespace richedit
