/*
 * Moves new-file defaults between a descriptor and the program settings. TakeDefaultsFrom and
 * StoreInto mirror each other field for field. The exception is the language: it is read with
 * fallbacks and stored as LangIDNewFile. InitFromDocument lays the document's own values over the
 * defaults.
 */
#include "document/NewFileDescriptor.h"

#include "services/ProgramSettings.h"
#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "document/DocumentHost.h"
#include "document/OrvCartella.h"

NewFileDescriptor::NewFileDescriptor() {
    // The type keeps its zero member values; the other field initializers are overwritten at once.
    TakeProgramDefaults();
}

NewFileDescriptor::NewFileDescriptor(int group, int kind, int variant) {
    fileType.Set(group, kind, variant);
    TakeProgramDefaults();
}

void NewFileDescriptor::TakeProgramDefaults() {
    TakeDefaultsFrom(CurrentProgramSettings());
}

void NewFileDescriptor::TakeDefaultsFrom(const ProgramSettings& settings) {
    amountDecimals = settings.DecimalAmount;
    currencyDecimals = settings.DecimalAmountCurrency;
    country = settings.CountryIDNewFile;
    roundingType = settings.Round05Up;
    withAddressColumns = settings.NewFilesWithAddressInTabAccounts;
    withCostCentres = settings.NewFilesWithCostCenters;
    withSecondCurrency = settings.NewFilesWithCurrency2;

    language = settings.LangIDNewFile;
    if (language == 0) language = settings.LangIDProgram;
    // Only when both settings are 0; the locale id is cut to its low ten bits.
    if (language == 0) language = GetUserLocaleId() & 0x3FF;
    // The resolved language replaces even a value taken from the settings.
    if (const LanguageModules* modules = GetLanguageModules()) language = modules->ResolveLanguage(language);
}

void NewFileDescriptor::StoreAsProgramDefaults() const {
    StoreInto(CurrentProgramSettings());
}

void NewFileDescriptor::StoreInto(ProgramSettings& settings) const {
    settings.DecimalAmount = amountDecimals;
    settings.DecimalAmountCurrency = currencyDecimals;
    settings.LangIDNewFile = language;
    settings.CountryIDNewFile = country;
    settings.Round05Up = roundingType;
    settings.NewFilesWithAddressInTabAccounts = withAddressColumns;
    settings.NewFilesWithCostCenters = withCostCentres;
    settings.NewFilesWithCurrency2 = withSecondCurrency;
}

void NewFileDescriptor::InitFromDocument(OrvCartella* document) {
    // Cleared first, so with a null document the type ends zero rather than keeping a previous
    // value.
    fileType.Clear();
    TakeProgramDefaults();
    if (document) document->FillNewFileDescriptor(*this);
}
