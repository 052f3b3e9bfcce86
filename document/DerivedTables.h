#pragma once
// The temporary tables a document builds from its own data: table 1000, the
// derived table (a selection of another table's rows, the file information,
// the differences with another file), and table 1001, the memorized texts of
// a table edited in a grid of their own and written back before the table
// is used or saved. Neither is saved with the file.
//
// These are the bodies of the document's derived-table operations; the
// document reaches them through its host (DerivedTableHost) so that they can
// be replaced in tests.

class ExtractionCondition;
class ODTabDati;
class OrvCartella;

// Table newId emptied (rows removed, views kept) or made and added, with a
// copy of the views of table sourceId; derived and source table 0. 1000 gets
// order 990 and the names of "Selections", 1001 order 991 and the names of
// "MemorizedText". Null (nothing changed) when the source is missing or
// newId is the parameter table.
ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId);

// Table id emptied, or made and added, with no views of its own yet; derived
// and source table 0, not saved with the file. The start of the file
// information and of the differences table. Null for the parameter table.
ODTabDati* ResetDerivedTable(OrvCartella& document, int id);

// Every row of the source (or those that satisfy keep), protected, as the
// selection 1000 ("Selections(Name)"); the document's windows hear of it.
// Null when the source is missing or is the selection itself.
ODTabDati* ShowRowsAsSelection(OrvCartella& document, int sourceId,
                               const ExtractionCondition* keep = nullptr);

// Table 1001 with the source's memorized rows (one empty row when it has
// none), after pending memorized texts were written back. Null when the
// source is missing, is 1001, or is itself a derived table.
ODTabDati* OpenMemorizedTextTable(OrvCartella& document, int sourceId);

// When table 1001 was changed, its rows become the memorized rows of the
// table it serves. False only when changed rows are left pending because
// that table is gone.
bool CommitMemorizedTextTable(OrvCartella& document);

// Table 1000 as the empty "Differences" table of the compare command: the
// system columns, Description, Actual and Previous.
ODTabDati* CreateDifferencesTable(OrvCartella& document);
