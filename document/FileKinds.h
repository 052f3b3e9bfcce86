#pragma once
// The file kinds the program knows: their groups and names, the lists the
// new-file dialog offers, the template lists of the examples folder, and the
// factory that makes a document's logic from its kind.
//
// The logic classes live in the layers above the documents (accounting,
// reports), so the factory cannot construct them itself: each layer registers
// a maker for its logic class at start-up. A kind whose logic class has no
// maker yet has no logic, and the document list refuses it (3057). Kinds that
// are not in the table can be added by registering a maker for the kind
// itself; the tests use that for a kind that exists only in test builds.

#include "core/CStringW.h"
#include "document/FileTypeTriple.h"

#include <functional>
#include <memory>

class ListaContCampo;
class NewFileDescriptor;
class OrvAction;
class OrvCartella;

// The logic classes the kind table names.
enum class FileKindLogic { kNone, kContDoppia, kContCassa, kStoricoCambi, kContProsp1, kOrvRubrica };

// Makes the logic of a document; labelKind is the label kind of the address
// book kinds (0, 1, 2) and 0 for the others. Null when it cannot be made.
using FileKindLogicMaker =
    std::function<std::unique_ptr<OrvAction>(OrvCartella* document, const NewFileDescriptor&, int labelKind)>;

// Text ids.
inline constexpr int kBlankFileTemplateText = 3359;

// Group numbers of the lists (1-8): the group's name in a language (0: the
// program's language); empty for other numbers.
CStringW GetFileKindGroupName(int listGroup, int language);
// Group 100 except kinds 200 and 500, group 110, group 130.
bool IsAccountingOrCashBookFileType(const FileTypeTriple& type);
// As above without group 130.
bool IsAccountingFileType(const FileTypeTriple& type);
bool IsMultiCurrencyFileType(const FileTypeTriple& type);
// The logic class the kind table gives the kind (kNone for kinds without one).
FileKindLogic GetFileKindLogic(const FileTypeTriple& type);

// Lists of kinds: rows with key 1 the value and key 3 the text shown.
// Emptied, then the groups 4, 2, 1, 3, 8, 6 (5 and 7 are not offered).
void ListFileKindGroups(ListaContCampo& list);
// The kinds offered in a list group, in the order of that group; nothing for
// other numbers.
void AddFileTypesOfGroup(int listGroup, ListaContCampo& list);
void ListAllFileTypes(ListaContCampo& list);
// One row: key 1 the triple's text form, key 3 its name in the program language.
void AddFileTypeToList(ListaContCampo& list, const FileTypeTriple& type);

// Template lists ("*.cfg" files). Every list file under folder (subfolders
// too) appended to list in the order found; the list is not emptied. Only
// countries and templates that name a readable file inside folder are taken:
// a damaged list offers what is sound in it. True.
bool LoadTemplateLists(ListaContCampo& list, const CStringW& folder);
// The lines of one list file as rows keyed by field number, field 5 made a
// full path in the list file's folder; false when the file cannot be read or
// is larger than a list can be (1 MiB).
bool ReadTemplateListFile(ListaContCampo& list, const CStringW& path);
// The templates of a kind meant for one of the languages (";"-separated),
// as rows {3: description, 1: path}, then the blank-file row (key 3 only).
// Nothing at all when group or kind is 0.
void SelectTemplates(int group, int kind, const CStringW& languages, const ListaContCampo& templates,
                     ListaContCampo& out);
// The countries the list files declare, {1: code, 3: name}, once per code,
// sorted by name.
void ListTemplateCountries(const ListaContCampo& templates, ListaContCampo& out);

// The factory. The document's file type becomes the descriptor's type (the
// VAT report kind 135.100 becomes a cash book 130.110.100 marked "DICHIVA"
// under key 2000 of the document bag); then the logic registered for the kind.
// Null when the kind has no logic.
std::unique_ptr<OrvAction> CreateFileKindLogic(OrvCartella* document, const NewFileDescriptor& descriptor);

// Makers of the logic classes of the kind table; an empty maker removes one.
void RegisterLogicMaker(FileKindLogic logic, FileKindLogicMaker maker);
// A maker for a kind outside the table (group and kind; the variant is never
// compared). Kinds of the table are not overridden: false for them.
bool RegisterFileKindLogic(int group, int kind, FileKindLogicMaker maker);
void UnregisterFileKindLogic(int group, int kind);
