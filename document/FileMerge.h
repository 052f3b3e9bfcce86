#pragma once
// Merging another file into a document (command 2202 "Merge file...") and
// comparing a document with another file (command 2237). The other file is
// chosen, opened and closed again through MergeFileDialogs; it is never
// changed.

class MergeFileDialogs;
class OrvCartella;

// The whole command: choose the other file, refuse an incompatible kind
// (3067) or the document itself (3135), ask before a merge across kinds
// (3136) and before the merge that cannot be taken back step by step (3125),
// then MergeDocumentFrom. True when merged.
bool CmdMergeFile(OrvCartella& document, MergeFileDialogs& dialogs);

// The confirmed merge: the undo history is cleared and replaced by one step
// that puts every table and the parameters back; pending memorized texts of
// both are committed; the tables take the other's rows and columns; the
// headers only when the user says so (3137); then the other properties and
// the kind's own merge. False (only the history cleared) when the tables
// could not be taken.
bool MergeDocumentFrom(OrvCartella& document, OrvCartella& other, MergeFileDialogs& dialogs);

// Compare with a file: the file last compared is proposed and the choice
// remembered; the empty "Differences" table 1000 is made and opened in the
// active window. True when the table was made.
bool Cmd2237(OrvCartella& document, MergeFileDialogs& dialogs);
