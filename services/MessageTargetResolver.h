#pragma once
// What the message manager asks about the units its messages name: whether an
// open document still holds the unit, and the names to show for it. The list
// of open documents answers; without one every unit counts as closed.

#include "services/DataUnitRef.h"
#include "core/CStringW.h"

class MessageTargetResolver {
public:
    virtual ~MessageTargetResolver() = default;
    // True while an open document holds the unit.
    virtual bool IsUnitOpen(const DataUnitRef& unit) const = 0;
    // The unit's displayed name (a table's name as its tab shows it).
    virtual CStringW GetUnitDisplayName(const DataUnitRef& unit) const = 0;
    // The displayed name of column number column of a table unit; false, out
    // untouched, when the unit is no table or has no such column.
    virtual bool GetColumnDisplayName(const DataUnitRef& unit, int column, CStringW& out) const = 0;
};
