#pragma once
// The base data of a document: its kind, header texts, amount format,
// languages, country, file password and free texts. Kept in the document and,
// for saving, in the rows "CARTELLA" / "DATIBASECARTELLA" of its parameter
// table; the stored fields carry the names of their items there.
//
// The password is never kept as its text. Setting it stores a salted
// PBKDF2-HMAC-SHA256 digest of the upper-cased text behind a marker; files
// of older versions hold the plain upper-case text, which is still accepted
// and is replaced by the protected form at the next save. Passwords compare
// without regard to case.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/FileTypeTriple.h"

class NewFileDescriptor;
class RigaList;

class DocumentBaseData {
public:
    // The marker that starts the protected form of a password.
    static constexpr const char16_t* kPasswordMarker = u"$orvpw1$";

    DocumentBaseData() = default;
    // Type zero; amount format, country and the three languages from the
    // descriptor; everything else empty or 0.
    explicit DocumentBaseData(const NewFileDescriptor& descriptor);
    DocumentBaseData(const DocumentBaseData& other) = default;
    DocumentBaseData& operator=(const DocumentBaseData& other) = default;

    // The stored items, under "CARTELLA" / "DATIBASECARTELLA", in this order;
    // the three bags as whole rows. The row of LangID_current marks that the
    // base data are present.
    void WriteTo(RigaList& params) const;
    // Reads every item back when the LangID_current row exists (numbers that
    // are missing or not numbers read as 0); false, nothing read, otherwise.
    bool ReadFrom(const RigaList& params);

    // Password.
    bool HasPassword() const { return PW.HasText(); }
    // Stores the protected form of text (empty: no password).
    void SetPassword(const CStringW& text);
    // The typed text is the password (any case); true when there is none.
    bool CheckPassword(const CStringW& typed) const;
    // A plain password read from an older file takes the protected form;
    // true when it changed.
    bool ProtectPlainPassword();
    static CStringW ProtectPassword(const CStringW& text);
    static bool IsProtectedForm(const CStringW& stored);
    // typed against a stored value, protected or plain.
    static bool PasswordMatches(const CStringW& stored, const CStringW& typed);
    // The same form for passwords that keep their case (the transaction
    // lock's): hashed as typed, a plain stored value compared as typed.
    static CStringW ProtectPasswordAsTyped(const CStringW& text);
    static bool PasswordMatchesAsTyped(const CStringW& stored, const CStringW& typed);

    FileTypeTriple fileType;
    int lastPage = 0;
    // Shown in the title of a new unnamed document; 0 = none.
    int newFileNumber = 0;
    CStringW PW;
    CStringW Intestazione1;
    CStringW Intestazione2;
    int StileDefault = 0;
    // "DecimaliImporto" and "ArrotondaSu05".
    AmountFormat amountFormat;
    int LangID_current = 0;
    int LangID_creazione = 0;
    // Set with the other two when the record is made; not stored.
    int thirdLanguage = 0;
    int NazioneNr = 0;
    int hashMethod = 0;
    ContCampo ccVarLibereChiave;
    ContCampo ccVarLibereValore;
    ContCampo ccPrefVisualizza;

private:
    static CStringW Protect(const CStringW& text, bool asTyped);
    static bool Matches(const CStringW& stored, const CStringW& typed, bool asTyped);
};
