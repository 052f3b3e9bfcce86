/*
 * Mirrors fourteen address properties to the page's texts. Members gives pointers to the property
 * strings. Setup copies them into texts, and CanClose copies them back and always accepts.
 */
#include "accounting/PP_DatiBase_ContBase_Address.h"

#include "accounting/AccountingProperties.h"

PP_DatiBase_ContBase_Address::PP_DatiBase_ContBase_Address(const ContBase& /*owner*/,
                                                           AccountingProperties& properties)
    : properties_(properties) {}

// This order must match texts and kControls; swapping two entries would store each edit into the
// wrong property.
std::array<CStringW*, PP_DatiBase_ContBase_Address::kFieldCount> PP_DatiBase_ContBase_Address::Members() {
    AccountingProperties& p = properties_;
    return {&p.addressCompany, &p.addressName,    &p.addressStreet1, &p.addressStreet2, &p.addressZip,
            &p.addressCity,    &p.addressRegion,  &p.addressCountry, &p.addressWeb,     &p.addressEmail,
            &p.addressPhone,   &p.addressFax,     &p.addressFiscalNumber, &p.addressVatNumber};
}

void PP_DatiBase_ContBase_Address::Setup() {
    const auto members = Members();
    for (size_t i = 0; i < members.size(); ++i)
        texts[i] = *members[i];
}

bool PP_DatiBase_ContBase_Address::CanClose() {
    const auto members = Members();
    for (size_t i = 0; i < members.size(); ++i)
        *members[i] = texts[i];
    return true;
}
