#pragma once
// The logic of the plain table kind: a document that is only its tables, with
// no rules of its own. Its tables come from the file (or from whoever builds a
// new document of the kind); the logic makes none, accepts every value the
// column types accept, and reports each saved table with its digest in the
// file information. The sample documents and the command language's tests use
// it until the accounting kinds exist.
//
// The kind is outside the kind table, so the program registers it with the
// factory at start-up (RegisterTabellaSemplice).

#include "document/OrvAction.h"

class TabellaSemplice : public OrvAction {
public:
    static constexpr int kGroup = 900;
    static constexpr int kKind = 100;

    TabellaSemplice(OrvCartella* document, const NewFileDescriptor* descriptor);

    // A new document starts without tables.
    bool CreateTables() override;
    // A loaded document is usable when it holds a table besides the parameters.
    bool BindTables() override;
    // A section per saved table, its digest over every column of the table.
    void AddFileInfo(FileInfoBuilder& info) override;
};

// Makes the factory build TabellaSemplice for the kind; idempotent.
void RegisterTabellaSemplice();
void UnregisterTabellaSemplice();
