#pragma once
// The description of a document about to be made: its kind and the settings
// a new file starts from. A plain record, copied by value; its defaults are
// the program settings of the user.

#include "document/FileTypeTriple.h"

class OrvCartella;
class ProgramSettings;

class NewFileDescriptor {
public:
    // The type zero and every other field from the program settings.
    NewFileDescriptor();
    // The type set, then TakeProgramDefaults.
    NewFileDescriptor(int group, int kind, int variant);

    // Every field but the type from the program settings; the language is the
    // settings' new-file language, else the program language, else the
    // primary language of the user's locale, resolved against the installed
    // language modules.
    void TakeProgramDefaults();
    void TakeDefaultsFrom(const ProgramSettings& settings);
    // Every field but the type back into the program settings (the language
    // into LangIDNewFile).
    void StoreAsProgramDefaults() const;
    void StoreInto(ProgramSettings& settings) const;
    // Type cleared, program defaults, then the document's own values (its type,
    // base data and what its logic adds).
    void InitFromDocument(OrvCartella* document);

    FileTypeTriple fileType;
    int amountDecimals = 2;
    int currencyDecimals = 2;
    int language = 0;
    int country = 0;
    int roundingType = 1;
    bool withAddressColumns = false;
    bool withCostCentres = true;
    bool withSecondCurrency = false;
};
