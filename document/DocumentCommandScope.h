#pragma once
// Marks a document as held by a running command for the scope's life. A
// command that shows a box lets the user (or a socket request) reach the close
// road while it still works on the document's rows; the document list then
// does not destroy the document under it but closes it when the last command
// holding it ends (DocumentList::Close). Every road that runs commands on a
// document (the window's command road, the command language) holds one.

class OrvCartella;

class DocumentCommandScope {
public:
    // document may be null (nothing is held).
    explicit DocumentCommandScope(OrvCartella* document);
    // The last scope of a document whose close was asked meanwhile closes it.
    ~DocumentCommandScope();
    DocumentCommandScope(const DocumentCommandScope&) = delete;
    DocumentCommandScope& operator=(const DocumentCommandScope&) = delete;

private:
    OrvCartella* document_;
};
