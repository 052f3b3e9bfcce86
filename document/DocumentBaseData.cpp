/*
 * Keeps a document's base settings and its password. WriteTo and ReadFrom move the stored fields
 * through one shared key list into the parameter rows, under section CARTELLA and group
 * DATIBASECARTELLA. Protect hashes a password with PBKDF2-HMAC-SHA256 over a fresh random salt.
 * Matches parses the stored form back and derives the typed text with the stored salt and count. A
 * plain stored password is compared as text instead. Unless the as-typed variants are used, both
 * sides are upper-cased first, so letter case does not matter.
 */
#include "document/DocumentBaseData.h"

#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/RigaList.h"

#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include <string>
#include <vector>

namespace {

constexpr const char16_t* kSection = u"CARTELLA";
constexpr const char16_t* kGroup = u"DATIBASECARTELLA";

// The protected form: marker, iterations, '$', salt in hex, '$', digest in hex.
constexpr unsigned kIterations = 100000;
// Bounds for a form read from a file: a hostile value must not stall the check.
constexpr unsigned kMaxIterations = 5000000;
// 16 salt bytes become 32 hex characters, and the 32-byte digest becomes 64.
constexpr size_t kSaltBytes = 16;
constexpr size_t kDigestBytes = 32;

std::string ToHex(const std::vector<CryptoPP::byte>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (CryptoPP::byte b : bytes) {
        // The high nibble is written first, so byte 0x3c gives "3c".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool FromHex(std::u16string_view text, std::vector<CryptoPP::byte>& out) {
    // An odd length cannot split into byte pairs. Only the lower-case digits that ToHex writes are
    // accepted, so "3C" is rejected.
    if (text.size() % 2 != 0) return false;
    auto value = [](char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(CryptoPP::byte(high * 16 + low));
    }
    return true;
}

std::vector<CryptoPP::byte> Derive(const CStringW& text, const std::vector<CryptoPP::byte>& salt,
                                   unsigned iterations, bool asTyped) {
    CStringW upper = text;
    // Unless asTyped, "abc" and "ABC" hash to the same digest.
    if (!asTyped) upper.MakeUpper();
    const std::string secret = TextToUtf8(upper);
    std::vector<CryptoPP::byte> digest(kDigestBytes);
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    kdf.DeriveKey(digest.data(), digest.size(), 0, reinterpret_cast<const CryptoPP::byte*>(secret.data()),
                  secret.size(), salt.data(), salt.size(), iterations);
    return digest;
}

// The parts of a protected form; false when it is malformed.
bool ParseProtected(const CStringW& stored, unsigned& iterations, std::vector<CryptoPP::byte>& salt,
                    std::vector<CryptoPP::byte>& digest) {
    const std::u16string_view marker(DocumentBaseData::kPasswordMarker);
    std::u16string_view rest = stored.Characters();
    if (!rest.starts_with(marker)) return false;
    rest.remove_prefix(marker.size());
    const size_t first = rest.find(u'$');
    // The count must be one to eight digits; eight cannot overflow unsigned (at most 99999999). A
    // '$' right after the marker, or nine digits, is malformed.
    if (first == std::u16string_view::npos || first == 0 || first > 8) return false;
    iterations = 0;
    for (char16_t c : rest.substr(0, first)) {
        if (c < u'0' || c > u'9') return false;
        iterations = iterations * 10 + unsigned(c - u'0');
    }
    // A zero count, or one above kMaxIterations, is refused before any derivation runs.
    if (iterations == 0 || iterations > kMaxIterations) return false;
    rest.remove_prefix(first + 1);
    const size_t second = rest.find(u'$');
    if (second == std::u16string_view::npos) return false;
    // The salt must be 1 to 64 bytes and the digest exactly 32. FromHex accepts an empty field, so
    // an empty salt between the two '$' is caught by the empty check.
    return FromHex(rest.substr(0, second), salt) && !salt.empty() && salt.size() <= 64 &&
           FromHex(rest.substr(second + 1), digest) && digest.size() == kDigestBytes;
}

} // namespace

// A new file takes its amount format and its three language fields from the descriptor; the
// creation language is fixed here.
DocumentBaseData::DocumentBaseData(const NewFileDescriptor& descriptor)
    : amountFormat(descriptor.amountDecimals, descriptor.roundingType), LangID_current(descriptor.language),
      LangID_creazione(descriptor.language), thirdLanguage(descriptor.language),
      NazioneNr(descriptor.country) {}

namespace {

// The stored fields with their keys, in the order they are written; one list
// serves both directions.
template <typename Data, typename Visit> void ForEachStoredField(Data& d, Visit visit) {
    visit(u"Intestazione1", d.Intestazione1);
    visit(u"Intestazione2", d.Intestazione2);
    visit(u"PW", d.PW);
    visit(u"DecimaliImporto", d.amountFormat.decimals);
    visit(u"ArrotondaSu05", d.amountFormat.roundingType);
    visit(u"StileDefault", d.StileDefault);
    visit(u"LangID_creazione", d.LangID_creazione);
    visit(u"LangID_current", d.LangID_current);
    visit(u"NazioneNr", d.NazioneNr);
    visit(u"hashMethod", d.hashMethod);
    visit(u"lastPage", d.lastPage);
    visit(u"ccVarLibereChiave", d.ccVarLibereChiave);
    visit(u"ccVarLibereValore", d.ccVarLibereValore);
    visit(u"ccPrefVisualizza", d.ccPrefVisualizza);
}

// The overload is chosen by the field's type: text, int or a ContCampo row, each under section,
// group and key. This lets one visit list serve both directions.
void Put(RigaList& p, const CStringW& v, const CStringW& s, const CStringW& g, const CStringW& k) {
    p.SetParamText(v, s, g, k);
}
void Put(RigaList& p, int v, const CStringW& s, const CStringW& g, const CStringW& k) {
    p.SetParamInt(v, s, g, k);
}
void Put(RigaList& p, const ContCampo& v, const CStringW& s, const CStringW& g, const CStringW& k) {
    p.SetParamRow(v, s, g, k);
}
void Get(const RigaList& p, CStringW& v, const CStringW& s, const CStringW& g, const CStringW& k) {
    p.GetParamText(v, s, g, k);
}
void Get(const RigaList& p, int& v, const CStringW& s, const CStringW& g, const CStringW& k) {
    p.GetParamInt(v, s, g, k);
}
void Get(const RigaList& p, ContCampo& v, const CStringW& s, const CStringW& g, const CStringW& k) {
    p.GetParamRow(v, s, g, k);
}

} // namespace

void DocumentBaseData::WriteTo(RigaList& params) const {
    const CStringW section(kSection);
    const CStringW group(kGroup);
    ForEachStoredField(*this, [&](const char16_t* key, const auto& field) {
        Put(params, field, section, group, CStringW(key));
    });
}

bool DocumentBaseData::ReadFrom(const RigaList& params) {
    const CStringW section(kSection);
    const CStringW group(kGroup);
    // Without LangID_current the rows hold no base data; every field then keeps its current value
    // and false is returned.
    if (!params.HasParamRow(section, group, CStringW(u"LangID_current"), CStringW())) return false;
    ForEachStoredField(*this, [&](const char16_t* key, auto& field) {
        Get(params, field, section, group, CStringW(key));
    });
    return true;
}

void DocumentBaseData::SetPassword(const CStringW& text) {
    // An empty text stores an empty PW rather than a hash.
    PW = ProtectPassword(text);
}

bool DocumentBaseData::CheckPassword(const CStringW& typed) const {
    // With no password set, any typed text passes.
    return !HasPassword() || PasswordMatches(PW, typed);
}

bool DocumentBaseData::ProtectPlainPassword() {
    // A plain stored password is replaced by its protected form. The result is false when there is
    // none or it is already protected, so true means PW changed.
    if (!HasPassword() || IsProtectedForm(PW)) return false;
    PW = ProtectPassword(PW);
    return true;
}

CStringW DocumentBaseData::ProtectPassword(const CStringW& text) {
    return Protect(text, false);
}

CStringW DocumentBaseData::ProtectPasswordAsTyped(const CStringW& text) {
    return Protect(text, true);
}

CStringW DocumentBaseData::Protect(const CStringW& text, bool asTyped) {
    // An empty text is not hashed; it stays empty.
    if (!text.HasText()) return CStringW();
    std::vector<CryptoPP::byte> salt(kSaltBytes);
    CryptoPP::AutoSeededRandomPool random;
    // Each call draws a new salt, so protecting the same password twice gives two different forms.
    // Matches reads the salt back from the form.
    random.GenerateBlock(salt.data(), salt.size());
    const std::vector<CryptoPP::byte> digest = Derive(text, salt, kIterations, asTyped);
    // With kIterations at 100000, the form is the marker, "100000$", 32 hex salt characters, "$"
    // and 64 hex digest characters.
    const std::string form = TextToUtf8(CStringW(kPasswordMarker)) + std::to_string(kIterations) + "$" +
                             ToHex(salt) + "$" + ToHex(digest);
    return Utf8ToText(form);
}

bool DocumentBaseData::IsProtectedForm(const CStringW& stored) {
    // Plain passwords are stored upper-cased, so the marker's lower-case
    // letters never start one.
    return stored.Characters().starts_with(std::u16string_view(kPasswordMarker));
}

bool DocumentBaseData::PasswordMatches(const CStringW& stored, const CStringW& typed) {
    return Matches(stored, typed, false);
}

bool DocumentBaseData::PasswordMatchesAsTyped(const CStringW& stored, const CStringW& typed) {
    return Matches(stored, typed, true);
}

bool DocumentBaseData::Matches(const CStringW& stored, const CStringW& typed, bool asTyped) {
    if (!IsProtectedForm(stored)) {
        // A plain stored password is compared exactly when asTyped, otherwise case-insensitively.
        if (asTyped) return stored == typed;
        CStringW a = stored;
        CStringW b = typed;
        a.MakeUpper();
        b.MakeUpper();
        return a == b;
    }
    unsigned iterations = 0;
    std::vector<CryptoPP::byte> salt;
    std::vector<CryptoPP::byte> digest;
    // A malformed form matches nothing, not even an empty typed text.
    if (!ParseProtected(stored, iterations, salt, digest)) return false;
    // The count read from the form is used, not kIterations, so forms made with another count
    // still verify.
    const std::vector<CryptoPP::byte> computed = Derive(typed, salt, iterations, asTyped);
    // Crypto++ compares all 32 bytes without stopping at the first difference.
    return CryptoPP::VerifyBufsEqual(computed.data(), digest.data(), digest.size());
}
