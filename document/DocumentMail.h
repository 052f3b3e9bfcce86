#pragma once
// "Send file via Email": the document's file on disk goes to the desktop's
// mail program as the attachment of a new message whose subject is the
// document's first header text. Only a document that had a name when the
// command started is sent; changes are offered for saving first, whatever the
// answer. A desktop that has no mail program, or one that fails, is reported
// by the hand-over itself (Shell::HandToDesktop), so the user always gets a
// word.

class OrvCartella;

// The command's enabler: the document has a file name.
bool CanSendMail(const OrvCartella& document);
// False without an active data window, for a document unnamed at the start,
// and when the mail program did not take the file.
bool CmdSendMail(OrvCartella& document);
