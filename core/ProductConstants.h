#pragma once
// The fixed values that identify the program to the outside world: product
// code, folders, settings key, web addresses and the program version.

#include "core/CStringW.h"
#include "core/VersionNumber.h"

#include <string>

// Kinds: 0 language-module folder, 1 language-module base name, 2 base address
// of the program's web links, 3 portal host, 4 portal path, 5 settings key
// path, 6 the program's own data sub-folder. Any other kind: empty.
CStringW GetProductConstant(int kind);
CStringW GetProductCode();
CStringW GetProgramId();
// The product name of the current language (text 3201); the product code when
// the language has none.
CStringW GetProductName();
// The document extension without dot (text 3426, "qv2").
CStringW GetDocumentExtension();
VersionNumber GetProgramVersion();
CStringW GetProgramVersionText();
bool IsBuildFlagSet();

// out = text unless this program's version is newer than the one text names.
void NewerVersionText(CStringW& out, const CStringW& text);
// As NewerVersionText, but a text that reads as an integer of 4901 or more is
// an old-style build number and gives this program's version.
void NewerVersionTextChecked(CStringW& out, const CStringW& text);

// The version stamp of a file as major.minor.release (a major of 0 written as
// nothing): of a language-module file its stamp, of the running program's own
// file the program version; empty for any other file or one that cannot be read.
CStringW GetFileVersionText(const CStringW& path);

// The query appended to the web-link base address (kind 2) to ask for a page:
// product, command, version, the abbreviation of the current module's language
// (dlang) and that of the user's locale (tlang).
CStringW WebCommandQuery(const CStringW& command);

// Appends value to a query percent-encoded (UTF-8), so that a value holding
// '&', '=', '#' or blanks cannot change the query's other parts.
void AppendQueryValue(std::u16string& query, const CStringW& value);
