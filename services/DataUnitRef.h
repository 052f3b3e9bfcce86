#pragma once
// Names a data unit by the serial of its document and the unit's number,
// instead of by address. Serials are never reused while the program runs, so a
// message or guard entry about a unit of a closed document can never be taken
// for a unit of a document opened later at the same address.
//
// A unit type that answers GetUnitRef() converts implicitly, so callers pass
// their unit pointers (null gives no unit) as they hold them.

#include <concepts>
#include <cstddef>
#include <cstdint>

class DataUnitRef {
public:
    DataUnitRef() = default;
    DataUnitRef(std::nullptr_t) {}
    // Serial 0 names no document: the result is no unit.
    DataUnitRef(uint64_t documentSerial, int unitNumber)
        : documentSerial_(documentSerial), unitNumber_(documentSerial ? unitNumber : 0) {}
    template <class Unit>
    requires requires(const Unit& unit) {
        { unit.GetUnitRef() } -> std::same_as<DataUnitRef>;
    }
    DataUnitRef(const Unit* unit) {
        if (unit) *this = unit->GetUnitRef();
    }

    bool IsNone() const { return documentSerial_ == 0; }
    uint64_t GetDocumentSerial() const { return documentSerial_; }
    int GetUnitNumber() const { return unitNumber_; }
    bool operator==(const DataUnitRef& other) const = default;

private:
    uint64_t documentSerial_ = 0;
    int unitNumber_ = 0;
};
