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
constexpr size_t kSaltBytes = 16;
constexpr size_t kDigestBytes = 32;

std::string ToHex(const std::vector<CryptoPP::byte>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (CryptoPP::byte b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool FromHex(std::u16string_view text, std::vector<CryptoPP::byte>& out) {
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
                                   unsigned iterations) {
    CStringW upper = text;
    upper.MakeUpper();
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
    if (first == std::u16string_view::npos || first == 0 || first > 8) return false;
    iterations = 0;
    for (char16_t c : rest.substr(0, first)) {
        if (c < u'0' || c > u'9') return false;
        iterations = iterations * 10 + unsigned(c - u'0');
    }
    if (iterations == 0 || iterations > kMaxIterations) return false;
    rest.remove_prefix(first + 1);
    const size_t second = rest.find(u'$');
    if (second == std::u16string_view::npos) return false;
    return FromHex(rest.substr(0, second), salt) && !salt.empty() && salt.size() <= 64 &&
           FromHex(rest.substr(second + 1), digest) && digest.size() == kDigestBytes;
}

} // namespace

DocumentBaseData::DocumentBaseData(const NewFileDescriptor& descriptor)
    : amountFormat(descriptor.amountDecimals, descriptor.roundingType), LangID_current(descriptor.language),
      LangID_creazione(descriptor.language), thirdLanguage(descriptor.language),
      NazioneNr(descriptor.country) {}

void DocumentBaseData::WriteTo(RigaList& params) const {
    const CStringW section(kSection);
    const CStringW group(kGroup);
    params.SetParamText(Intestazione1, section, group, CStringW(u"Intestazione1"));
    params.SetParamText(Intestazione2, section, group, CStringW(u"Intestazione2"));
    params.SetParamText(PW, section, group, CStringW(u"PW"));
    params.SetParamInt(amountFormat.decimals, section, group, CStringW(u"DecimaliImporto"));
    params.SetParamInt(amountFormat.roundingType, section, group, CStringW(u"ArrotondaSu05"));
    params.SetParamInt(StileDefault, section, group, CStringW(u"StileDefault"));
    params.SetParamInt(LangID_creazione, section, group, CStringW(u"LangID_creazione"));
    params.SetParamInt(LangID_current, section, group, CStringW(u"LangID_current"));
    params.SetParamInt(NazioneNr, section, group, CStringW(u"NazioneNr"));
    params.SetParamInt(hashMethod, section, group, CStringW(u"hashMethod"));
    params.SetParamInt(lastPage, section, group, CStringW(u"lastPage"));
    params.SetParamRow(ccVarLibereChiave, section, group, CStringW(u"ccVarLibereChiave"));
    params.SetParamRow(ccVarLibereValore, section, group, CStringW(u"ccVarLibereValore"));
    params.SetParamRow(ccPrefVisualizza, section, group, CStringW(u"ccPrefVisualizza"));
}

bool DocumentBaseData::ReadFrom(const RigaList& params) {
    const CStringW section(kSection);
    const CStringW group(kGroup);
    if (!params.HasParamRow(section, group, CStringW(u"LangID_current"), CStringW())) return false;
    params.GetParamText(Intestazione1, section, group, CStringW(u"Intestazione1"));
    params.GetParamText(Intestazione2, section, group, CStringW(u"Intestazione2"));
    params.GetParamText(PW, section, group, CStringW(u"PW"));
    params.GetParamInt(amountFormat.decimals, section, group, CStringW(u"DecimaliImporto"));
    params.GetParamInt(amountFormat.roundingType, section, group, CStringW(u"ArrotondaSu05"));
    params.GetParamInt(StileDefault, section, group, CStringW(u"StileDefault"));
    params.GetParamInt(LangID_creazione, section, group, CStringW(u"LangID_creazione"));
    params.GetParamInt(LangID_current, section, group, CStringW(u"LangID_current"));
    params.GetParamInt(NazioneNr, section, group, CStringW(u"NazioneNr"));
    params.GetParamInt(hashMethod, section, group, CStringW(u"hashMethod"));
    params.GetParamInt(lastPage, section, group, CStringW(u"lastPage"));
    params.GetParamRow(ccVarLibereChiave, section, group, CStringW(u"ccVarLibereChiave"));
    params.GetParamRow(ccVarLibereValore, section, group, CStringW(u"ccVarLibereValore"));
    params.GetParamRow(ccPrefVisualizza, section, group, CStringW(u"ccPrefVisualizza"));
    return true;
}

void DocumentBaseData::SetPassword(const CStringW& text) {
    PW = ProtectPassword(text);
}

bool DocumentBaseData::CheckPassword(const CStringW& typed) const {
    return !HasPassword() || PasswordMatches(PW, typed);
}

bool DocumentBaseData::ProtectPlainPassword() {
    if (!HasPassword() || IsProtectedForm(PW)) return false;
    PW = ProtectPassword(PW);
    return true;
}

CStringW DocumentBaseData::ProtectPassword(const CStringW& text) {
    if (!text.HasText()) return CStringW();
    std::vector<CryptoPP::byte> salt(kSaltBytes);
    CryptoPP::AutoSeededRandomPool random;
    random.GenerateBlock(salt.data(), salt.size());
    const std::vector<CryptoPP::byte> digest = Derive(text, salt, kIterations);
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
    if (!IsProtectedForm(stored)) {
        CStringW a = stored;
        CStringW b = typed;
        a.MakeUpper();
        b.MakeUpper();
        return a == b;
    }
    unsigned iterations = 0;
    std::vector<CryptoPP::byte> salt;
    std::vector<CryptoPP::byte> digest;
    if (!ParseProtected(stored, iterations, salt, digest)) return false;
    const std::vector<CryptoPP::byte> computed = Derive(typed, salt, iterations);
    return CryptoPP::VerifyBufsEqual(computed.data(), digest.data(), digest.size());
}
