// Fuzz entry for value bags read from outside: the bytes are a bag's units
// (little-endian) as a document record holds them, and also the old 8-bit
// form. Reading never goes past the text, and a value set is the one read.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "core/ContCampo.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::vector<char16_t> units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    ContCampo bag;
    static_cast<CStringWBase&>(bag).SetText(units.data(), unsigned(units.size()));
    bag.IsWellFormed();
    const std::vector<CStringW> values = bag.ValuesByKey();
    CStringW text;
    for (size_t k = 1; k < values.size() && k < 64; ++k) {
        bag.GetText(int(k), text);
        fuzz::Check(text == values[k], "one walk reads what GetText reads");
    }
    CStringW joined;
    bag.JoinValues(joined, u'\t', true);
    const ContCampo copy(bag);
    copy.Equals(bag);

    // Every key met is written and removed: what was set is what is read.
    const CStringW value(u"set value");
    for (unsigned pos = bag.NextItem(ContCampo::kNoItem); pos != ContCampo::kNoItem;
         pos = bag.NextItem(pos)) {
        const int key = bag.GetData()[pos];
        ContCampo changed(bag);
        changed.SetText(key, value);
        if (ContCampo::IsValidFieldKey(key)) {
            changed.GetText(key, text);
            fuzz::Check(text == value, "SetText is what GetText reads");
            changed.RemoveKey(key);
            changed.GetText(key, text);
            fuzz::Check(!text.HasText(), "a removed key reads empty");
        }
    }

    ContCampo legacy;
    legacy.FromLegacyText(std::string_view(reinterpret_cast<const char*>(data), size));
    legacy.IsWellFormed();
    return 0;
}
