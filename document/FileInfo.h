#pragma once
// The file-information report of a document: its own rows (when and by which
// version the report was made, the file on disk, the base data, the free
// texts), then what the kind's logic adds (a section per table with row
// counts and digests), shown in the derived table 1000 ("FileInfo"). The
// hash total, a digest over the tables' digests, lets two reports be
// compared at a glance.

class ContCampo;
class FileInfoBuilder;
class ODTabDati;
class OrvCartella;

// Fills the builder's rows for its document and shows them in table 1000;
// with open the document's active data window opens that table. False for a
// builder without a document.
bool FillFileInfo(FileInfoBuilder& info, bool open);

// A table's section: its names, its row counts and, when hashColumns (column
// numbers under keys 1..n) is not empty, the chained digests of all rows and
// of the locked rows, both added to the hash total. Nothing for a null table.
void AddTableFileInfo(FileInfoBuilder& info, ODTabDati* table, const ContCampo& hashColumns);

// Table 1000 made or emptied as the file-information table, holding a copy
// of the builder's rows; the builder's table is set. Null for a builder
// without a document.
ODTabDati* ShowFileInfoTable(FileInfoBuilder& info, bool open);

// "File info": the report asked for by the user, shown in the active window.
bool CmdFileInfo(OrvCartella& document);
