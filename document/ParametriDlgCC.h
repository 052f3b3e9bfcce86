#pragma once
// The base of every persistent option record (report, print, import and
// export options). A record writes its values into a value bag from a key
// base on (the base: its start page at keyBase + 1; derived records their own
// keys from keyBase + 10, a nested record at keyBase + 1100), reads them back
// the same way, and takes options from a command request. In a document a
// record lives as one parameter row, its items beside the row's key columns.
//
// Derived records call the base first in each of the three operations; a key
// absent on Load gives the value's empty state, whatever the constructor set.

#include "core/CStringW.h"
#include "core/ContCampo.h"

class NamedValues;
class OrvCartella;
class RigaList;

class ParametriDlgCC {
public:
    ParametriDlgCC() = default;
    ParametriDlgCC(const ParametriDlgCC& other) = default;
    ParametriDlgCC& operator=(const ParametriDlgCC& other) = default;
    virtual ~ParametriDlgCC();

    // Takes the record's options from a command request; the base has none.
    virtual void ReadCommandParameters(const NamedValues& params);
    // Start page = the integer under keyBase + 1 (0 when absent).
    virtual void Load(const ContCampo& bag, int keyBase);
    // The start page under keyBase + 1; absent when 0.
    virtual void Save(ContCampo& bag, int keyBase);

    // The parameter row of k1, k2, k3 loaded with key base 0; false (the
    // record unchanged) when there is no list or no such row.
    bool LoadFromParams(const RigaList* params, const CStringW& k1, const CStringW& k2, const CStringW& k3);
    // The record saved with key base 0 into an empty bag, stored as the row
    // of k1, k2, k3. The result is the store's: false when nothing changed.
    bool SaveToParams(RigaList* params, const CStringW& k1, const CStringW& k2, const CStringW& k3);
    // The same on a document's parameter table with Key3 empty; false
    // without a document or a parameter table.
    bool LoadFromDocument(const OrvCartella* document, const CStringW& k1, const CStringW& k2);
    bool SaveToDocument(OrvCartella* document, const CStringW& k1, const CStringW& k2);

    // Index of the property-sheet page shown first.
    int GetStartPage() const { return startPage_; }
    void SetStartPage(int page) { startPage_ = page; }

private:
    int startPage_ = 0;
};
