/*
 * Holds the program's fixed tables of file kinds and works from them. The kind table maps a group
 * and kind to a logic class; the list tables drive the rows of the new-file dialog; the template
 * functions read "*.cfg" list files into rows keyed by field number and filter them by folder,
 * kind and language. CreateFileKindLogic looks the kind up and calls a maker from two registries
 * that other layers fill through the Register functions. A kind whose maker is not registered
 * before the factory runs gets null.
 */
#include "document/FileKinds.h"

#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// labelKind is passed to the maker; only 400.110 (1) and 400.120 (2) have one other than 0.
struct KindEntry {
    int group;
    int kind;
    FileKindLogic logic;
    int labelKind;
};

// Every kind that has logic; the names live beside the triple
// (GetFileKindName). 135.100 is made as a cash book (see CreateFileKindLogic);
// the development kinds 410.x are offered in lists but have no logic.
constexpr KindEntry kKinds[] = {
    {100, 100, FileKindLogic::kContDoppia, 0},   {100, 110, FileKindLogic::kContDoppia, 0},
    {100, 120, FileKindLogic::kContDoppia, 0},   {100, 130, FileKindLogic::kContDoppia, 0},
    {100, 140, FileKindLogic::kContDoppia, 0},   {100, 150, FileKindLogic::kContDoppia, 0},
    {100, 200, FileKindLogic::kStoricoCambi, 0}, {100, 500, FileKindLogic::kContProsp1, 0},
    {110, 100, FileKindLogic::kContCassa, 0},    {110, 110, FileKindLogic::kContCassa, 0},
    {110, 140, FileKindLogic::kContCassa, 0},    {110, 150, FileKindLogic::kContCassa, 0},
    {130, 100, FileKindLogic::kContCassa, 0},    {130, 110, FileKindLogic::kContCassa, 0},
    {130, 140, FileKindLogic::kContCassa, 0},    {130, 150, FileKindLogic::kContCassa, 0},
    {135, 100, FileKindLogic::kContCassa, 0},    {400, 100, FileKindLogic::kOrvRubrica, 0},
    {400, 110, FileKindLogic::kOrvRubrica, 1},   {400, 120, FileKindLogic::kOrvRubrica, 2},
    {410, 100, FileKindLogic::kNone, 0},         {410, 110, FileKindLogic::kNone, 0},
    {410, 120, FileKindLogic::kNone, 0},
};

// Maps a list group number of the dialog to the text id of its name.
struct GroupName {
    int listGroup;
    int textId;
};

constexpr GroupName kGroupNames[] = {{1, 4000}, {2, 4002}, {3, 4001}, {4, 4003},
                                     {5, 4004}, {6, 4005}, {7, 4008}, {8, 4007}};

// The list groups offered, in the order of the new-file dialog.
constexpr int kOfferedGroups[] = {4, 2, 1, 3, 8, 6};

// Links a kind to the list group it is shown under. Group 7 holds the 410 kinds, but 7 is not in
// kOfferedGroups, so ListAllFileTypes never lists them.
struct OfferedKind {
    int listGroup;
    int group;
    int kind;
};

// The kinds of each list group, in the order they are listed.
constexpr OfferedKind kOfferedKinds[] = {
    {1, 100, 100}, {1, 100, 110}, {2, 110, 100}, {2, 110, 110}, {2, 110, 140}, {2, 110, 150}, {3, 100, 120},
    {3, 100, 130}, {4, 130, 100}, {4, 130, 110}, {4, 130, 140}, {4, 130, 150}, {6, 100, 500}, {6, 100, 200},
    {7, 410, 100}, {7, 410, 110}, {7, 410, 120}, {8, 400, 110}, {8, 400, 120}, {8, 400, 100},
};

// The VAT report kind is a cash book with VAT marked in the document bag.
constexpr int kVatReportGroup = 135;
constexpr int kVatReportKind = 100;
constexpr int kVatReportMarkerKey = 2000;
constexpr const char16_t* kVatReportMarker = u"DICHIVA";

// Fields of a template line.
constexpr int kFieldGroup = 1;
// Field 2 is read as the kind in a template row and as the country code in a country row.
constexpr int kFieldKind = 2;
constexpr int kFieldCountryCode = 2;
constexpr int kFieldCountryName = 3;
constexpr int kFieldDescription = 4;
constexpr int kFieldTemplate = 5;
constexpr int kFieldLanguages = 6;
// Each side of the language match looks at this many parts at most.
constexpr int kMaxLanguageParts = 10;
// A template list names a few files; anything larger is not one, and is not
// read whole into memory.
constexpr uintmax_t kMaxTemplateListBytes = 1u << 20;

// Linear scan, first match wins; null for a kind not in the table.
const KindEntry* FindKind(const FileTypeTriple& type) {
    for (const KindEntry& entry : kKinds)
        if (type.SameKind(FileTypeTriple(entry.group, entry.kind, 0))) return &entry;
    return nullptr;
}

// Function-local statics are built on first use, so makers registered during other files' static
// initialisation find the map ready.
std::map<FileKindLogic, FileKindLogicMaker>& LogicMakers() {
    static std::map<FileKindLogic, FileKindLogicMaker> makers;
    return makers;
}

// Keyed by group and kind only.
std::map<std::pair<int, int>, FileKindLogicMaker>& ExtraKindMakers() {
    static std::map<std::pair<int, int>, FileKindLogicMaker> makers;
    return makers;
}

CStringW Trimmed(CStringW text) {
    text.TrimChar(u' ');
    return text;
}

CStringW FieldOf(const ContCampo& row, int key) {
    CStringW out;
    row.GetText(key, out);
    return out;
}

// The first kMaxLanguageParts ";"-separated parts, stopping at an empty one.
std::vector<CStringW> LanguageParts(const CStringW& text) {
    // Stops at the first empty part, so "IT;;DE" gives only IT.
    std::vector<CStringW> parts;
    for (unsigned i = 0; int(i) < kMaxLanguageParts; ++i) {
        CStringW part;
        text.GetField(i, u';', part);
        if (!part.HasText()) break;
        parts.push_back(part);
    }
    return parts;
}

} // namespace

// An unknown list group gives an empty name in either case.
CStringW GetFileKindGroupName(int listGroup, int language) {
    for (const GroupName& entry : kGroupNames)
        if (entry.listGroup == listGroup)
            return language == 0 ? LoadLangString(entry.textId) : LoadLangStringIn(entry.textId, language);
    return CStringW();
}

// Examples: 100.120 and 110.100 are true; 100.200, 100.500 and 135.100 are false.
bool IsAccountingOrCashBookFileType(const FileTypeTriple& type) {
    const int group = type.GetGroup();
    const int kind = type.GetKind();
    return (group == 100 && kind != 200 && kind != 500) || group == 110 || group == 130;
}

bool IsAccountingFileType(const FileTypeTriple& type) {
    return IsAccountingOrCashBookFileType(type) && type.GetGroup() != 130;
}

// Matched with SameKind against each listed pair.
bool IsMultiCurrencyFileType(const FileTypeTriple& type) {
    static constexpr std::pair<int, int> kMultiCurrency[] = {{100, 120}, {100, 130}, {100, 140}, {100, 150},
                                                             {130, 140}, {130, 150}, {110, 140}, {110, 150}};
    for (const auto& [group, kind] : kMultiCurrency)
        if (type.SameKind(FileTypeTriple(group, kind, 0))) return true;
    return false;
}

FileKindLogic GetFileKindLogic(const FileTypeTriple& type) {
    const KindEntry* entry = FindKind(type);
    return entry ? entry->logic : FileKindLogic::kNone;
}

// Each row holds the group number under key 1 and its name in the program language under key 3.
void ListFileKindGroups(ListaContCampo& list) {
    list.RemoveAll();
    for (int group : kOfferedGroups) {
        ContCampo row;
        row.SetInt(1, group);
        row.SetText(3, GetFileKindGroupName(group, 0));
        list.Add(row);
    }
}

// Kinds are listed with the default variant.
void AddFileTypesOfGroup(int listGroup, ListaContCampo& list) {
    for (const OfferedKind& entry : kOfferedKinds)
        if (entry.listGroup == listGroup)
            AddFileTypeToList(list, FileTypeTriple(entry.group, entry.kind, FileTypeTriple::kDefaultVariant));
}

void ListAllFileTypes(ListaContCampo& list) {
    for (int group : kOfferedGroups)
        AddFileTypesOfGroup(group, list);
}

void AddFileTypeToList(ListaContCampo& list, const FileTypeTriple& type) {
    ContCampo row;
    row.SetText(1, type.ToText());
    row.SetText(3, GetFileKindName(type, 0));
    list.Add(row);
}

namespace {

// The marker "COUNTRY" in field 1 is matched in any case.
bool IsCountryRow(const ContCampo& row) {
    CStringW marker = FieldOf(row, kFieldGroup);
    marker.MakeUpper();
    return marker == CStringW(u"COUNTRY");
}

// A template row offers a file only when it names a readable file inside the
// examples folder (inside ends with '/'); any other row but a country's
// would list a title that opens nothing, or a file from anywhere.
bool IsUsableTemplateRow(const ContCampo& row, const CStringW& inside) {
    // Country rows are kept whatever their path field holds. The longer-than-folder test keeps out
    // the folder itself, and the trailing '/' of inside keeps out siblings: with inside
    // "/data/ex/", "/data/ex2/a.ac2" is refused.
    if (IsCountryRow(row)) return true;
    CStringW full;
    GetFullPath(full, FieldOf(row, kFieldTemplate));
    return full.GetLength() > inside.GetLength() && full.StartsWith(inside) &&
           ClassifyPath(full) == PathKind::kReadableFile;
}

} // namespace

bool LoadTemplateLists(ListaContCampo& list, const CStringW& folder) {
    // No folder is no examples, not the current folder.
    if (!folder.HasText()) return true;
    CStringW inside;
    GetFullPath(inside, folder);
    if (!inside.HasText()) return true;
    // The trailing '/' makes the prefix test in IsUsableTemplateRow match a whole folder name.
    if (inside.GetAt(inside.GetLength() - 1) != u'/') inside += u'/';
    ContCampo files;
    ListFiles(folder, CStringW(u"*.cfg"), files, true);
    CStringW path;
    for (int key = files.NextKey(0); key != 0; key = files.NextKey(key)) {
        files.GetText(key, path);
        ListaContCampo read;
        // A list that cannot be read leaves read empty and adds nothing; the function still
        // returns true.
        ReadTemplateListFile(read, path);
        ContCampo row;
        for (int i = 0; read.GetAt(i, row); ++i)
            if (IsUsableTemplateRow(row, inside)) list.Add(row);
    }
    return true;
}

bool ReadTemplateListFile(ListaContCampo& list, const CStringW& path) {
    std::error_code error;
    // The size is checked before reading, so a file over the limit is never loaded; a file whose
    // size cannot be read is refused too.
    const uintmax_t size = std::filesystem::file_size(TextToUtf8(path), error);
    if (error || size > kMaxTemplateListBytes) return false;
    CStringW text;
    if (!ReadTextFile(path, text, true)) return false;
    CStringW folder;
    GetPathFolder(folder, path);
    ListaContCampo lines;
    lines.ParseLines(text, u',', true, ContCampo::kQuoteAnywhere);
    ContCampo line;
    for (int i = 0; lines.GetAt(i, line); ++i) {
        ContCampo row;
        // Fields are trimmed of spaces, and empty ones are not set, so their keys stay absent.
        for (int key = 1; key <= line.MaxKey(); ++key) {
            const CStringW field = Trimmed(FieldOf(line, key));
            if (field.HasText()) row.SetText(key, field);
        }
        const CStringW first = FieldOf(row, kFieldGroup);
        // Lines with an empty first field or one starting with ';' are skipped.
        if (!first.HasText() || first.GetAt(0) == u';') continue;
        CStringW file = FieldOf(row, kFieldTemplate);
        if (file.HasText()) {
            // Lists written for the other platform separate folders with '\'.
            file.ReplaceChar(u'\\', u'/');
            // The '\' replacement runs first, so a path that began with '\' counts as absolute;
            // any other path is put after the list file's folder.
            if (file.GetAt(0) != u'/') file = folder + file;
            row.SetText(kFieldTemplate, file);
        }
        list.Add(row);
    }
    return true;
}

void SelectTemplates(int group, int kind, const CStringW& languagesIn, const ListaContCampo& templates,
                     ListaContCampo& out) {
    // out is emptied even when group or kind is 0. Only the ends of the whole string are trimmed;
    // parts are compared as written after upper-casing.
    out.RemoveAll();
    CStringW languages = languagesIn;
    languages.MakeUpper();
    languages = Trimmed(languages);
    if (group == 0 || kind == 0) return;
    const std::vector<CStringW> wanted = LanguageParts(languages);
    ContCampo row;
    for (int i = 0; templates.GetAt(i, row); ++i) {
        if (FieldOf(row, kFieldGroup).ToLong() != group || FieldOf(row, kFieldKind).ToLong() != kind)
            continue;
        CStringW meantFor = FieldOf(row, kFieldLanguages);
        meantFor.MakeUpper();
        meantFor = Trimmed(meantFor);
        const std::vector<CStringW> offered = LanguageParts(meantFor);
        // A template is taken when any wanted part equals any part it offers. Example: wanted {IT,
        // DE} and offered {FR, DE} match on DE; a template with no languages, or an empty
        // languages argument, matches nothing.
        bool taken = false;
        for (const CStringW& a : wanted)
            for (const CStringW& b : offered)
                taken = taken || a == b;
        if (!taken) continue;
        ContCampo choice;
        choice.SetText(3, FieldOf(row, kFieldDescription));
        choice.SetText(1, FieldOf(row, kFieldTemplate));
        out.Add(choice);
    }
    // The blank-file row ends every list that got past the group and kind check, even when no
    // template matched.
    ContCampo blank;
    blank.SetText(3, LoadLangString(kBlankFileTemplateText));
    out.Add(blank);
}

void ListTemplateCountries(const ListaContCampo& templates, ListaContCampo& out) {
    out.RemoveAll();
    ContCampo row;
    for (int i = 0; templates.GetAt(i, row); ++i) {
        if (!IsCountryRow(row)) continue;
        CStringW code = FieldOf(row, kFieldCountryCode);
        code.MakeUpper();
        code = Trimmed(code);
        // The code is compared after upper-casing and trimming, so the first row of a code gives
        // its name and later rows for it are passed over.
        if (out.FindRow(1, code) >= 0) continue;
        ContCampo country;
        country.SetText(1, code);
        country.SetText(3, FieldOf(row, kFieldCountryName));
        out.Add(country);
    }
    // Sorted by key 3, the country name, ascending.
    StruCampiChiaviSort byName;
    byName.key[0] = 3;
    byName.ascending[0] = true;
    out.Sort(byName);
}

// The document's file type is set before the lookup, so it holds the descriptor's type even when
// null is returned.
std::unique_ptr<OrvAction> CreateFileKindLogic(OrvCartella* document, const NewFileDescriptor& descriptor) {
    if (!document) return nullptr;
    document->GetBaseData().fileType = descriptor.fileType;
    const KindEntry* entry = FindKind(descriptor.fileType);
    if (!entry) {
        auto extra = ExtraKindMakers().find({descriptor.fileType.GetGroup(), descriptor.fileType.GetKind()});
        if (extra == ExtraKindMakers().end() || !extra->second) return nullptr;
        // Kinds outside the table get their maker's logic with label kind 0.
        return extra->second(document, descriptor, 0);
    }
    auto maker = LogicMakers().find(entry->logic);
    if (entry->logic == FileKindLogic::kNone || maker == LogicMakers().end() || !maker->second)
        return nullptr;
    // The VAT report kind is made by the cash-book maker with a copy of the descriptor typed
    // 130.110 in the default variant; the document's type is changed to match, and the marker is
    // written only when a logic was made.
    if (entry->group == kVatReportGroup && entry->kind == kVatReportKind) {
        NewFileDescriptor cashBook = descriptor;
        cashBook.fileType.Set(130, 110, FileTypeTriple::kDefaultVariant);
        document->GetBaseData().fileType = cashBook.fileType;
        std::unique_ptr<OrvAction> logic = maker->second(document, cashBook, 0);
        if (logic) document->GetDocumentBag().SetText(kVatReportMarkerKey, CStringW(kVatReportMarker));
        return logic;
    }
    return maker->second(document, descriptor, entry->labelKind);
}

// kNone cannot have a maker; an empty maker removes the one registered.
void RegisterLogicMaker(FileKindLogic logic, FileKindLogicMaker maker) {
    if (logic == FileKindLogic::kNone) return;
    if (maker)
        LogicMakers()[logic] = std::move(maker);
    else
        LogicMakers().erase(logic);
}

// A kind already in the table is refused with false. An empty maker removes the kind's entry and
// still returns true.
bool RegisterFileKindLogic(int group, int kind, FileKindLogicMaker maker) {
    if (FindKind(FileTypeTriple(group, kind, 0))) return false;
    if (maker)
        ExtraKindMakers()[{group, kind}] = std::move(maker);
    else
        ExtraKindMakers().erase({group, kind});
    return true;
}

void UnregisterFileKindLogic(int group, int kind) {
    ExtraKindMakers().erase({group, kind});
}
