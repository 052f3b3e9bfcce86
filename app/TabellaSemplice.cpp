/*
 * Supplies the document-kind hooks for a kind made only of tables and registers a factory for its
 * group and kind pair. CreateTables only needs a document, and BindTables accepts a document once
 * it holds any table other than the parameter table. AddFileInfo collects the saved, non-parameter
 * tables, orders them by unit id, and hands each one to AddTableFileInfo together with the list of
 * its base columns to hash. RegisterTabellaSemplice and UnregisterTabellaSemplice add and remove
 * the same factory entry.
 */
#include "app/TabellaSemplice.h"

#include "core/ContCampo.h"
#include "document/ColonnaList.h"
#include "document/FileInfo.h"
#include "document/FileKinds.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"

#include <algorithm>
#include <memory>
#include <vector>

TabellaSemplice::TabellaSemplice(OrvCartella* document, const NewFileDescriptor* descriptor)
    : OrvAction(document, descriptor) {}

bool TabellaSemplice::CreateTables() {
    return GetDocument() != nullptr;
}

bool TabellaSemplice::BindTables() {
    const OrvCartella* document = GetDocument();
    if (!document) return false;
    for (int i = 0; i < document->GetUnitCount(); ++i) {
        const OrvDataUnit* unit = document->GetUnitAt(i);
        // Null units and non-table units are skipped. A document holding only the parameter table
        // is not accepted.
        if (unit && unit->IsTable() && unit->GetUnitId() != OrvDataUnit::kParameterTableId) return true;
    }
    return false;
}

void TabellaSemplice::AddFileInfo(FileInfoBuilder& info) {
    OrvCartella* document = GetDocument();
    if (!document) return;
    // By table number: the same file gives the same sections and hash total
    // whatever the order its units were read in.
    std::vector<ODTabDati*> tables;
    for (int i = 0; i < document->GetUnitCount(); ++i) {
        OrvDataUnit* unit = document->GetUnitAt(i);
        if (!unit || !unit->IsTable() || !unit->GetSaveRows()) continue;
        if (unit->GetUnitId() == OrvDataUnit::kParameterTableId) continue;
        // The cast relies on every unit whose IsTable is true being an ODTabDati.
        tables.push_back(static_cast<ODTabDati*>(unit));
    }
    // A stable sort keeps equal ids in their unit order.
    std::stable_sort(tables.begin(), tables.end(),
                     [](const ODTabDati* a, const ODTabDati* b) { return a->GetUnitId() < b->GetUnitId(); });
    for (ODTabDati* table : tables) {
        const ColonnaList& columns = table->GetBaseColumns();
        ContCampo hashColumns;
        int key = 0;
        for (int index = 0; index < columns.GetCount(); ++index) {
            int column = 0;
            // Keys run from 1 with no gaps, one per column whose number resolves. If the column at
            // index 1 of three fails, key 1 holds column 0's number and key 2 holds column 2's.
            if (columns.GetColumnNumberAt(index, column)) hashColumns.SetInt(++key, column);
        }
        AddTableFileInfo(info, table, hashColumns);
    }
}

void RegisterTabellaSemplice() {
    RegisterFileKindLogic(TabellaSemplice::kGroup, TabellaSemplice::kKind,
                          [](OrvCartella* document, const NewFileDescriptor& descriptor, int) {
                              return std::make_unique<TabellaSemplice>(document, &descriptor);
                          });
}

void UnregisterTabellaSemplice() {
    UnregisterFileKindLogic(TabellaSemplice::kGroup, TabellaSemplice::kKind);
}
