#pragma once
// Channel markup as plain text for the start page: markup dropped, line
// breaks kept, HTML entities decoded, and in news descriptions the link to
// the item's own page shown as "...".

#include "core/CStringW.h"

#include <string>
#include <string_view>

class Rss2Item;

// HTML entity references decoded in one pass: the Latin-1 names, "&quot;",
// "&apos;", "&amp;", "&lt;", "&gt;", "&nbsp;" (a blank), decimal and
// hexadecimal numbers. Unknown names, numbers that name no character and an
// "&" that begins no reference stay as written. Trailing blanks and line
// feeds are removed.
CStringW DecodeHtmlEntities(const CStringW& text);
// The same decoding of in written to out, which has room for in.size()
// units (no reference is shorter than what it stands for); how many units
// it wrote. Nothing is trimmed.
size_t DecodeHtmlEntitiesTo(char16_t* out, std::u16string_view in);
// The five XML entities and character references in UTF-8 text; what is
// none of them stays as written.
std::string DecodeXmlReferences(std::string_view text);
// UTF-8 written to out as UTF-16, as Utf8ToText decodes it (U+FFFD for each
// broken sequence); out has room for utf8.size() units. How many it wrote.
size_t Utf8ToUnits(char16_t* out, std::string_view utf8);
// A text node's UTF-8 content as the XML reader gives it with white space
// collapsed (leading and trailing white space dropped, each run inside one
// blank), its XML references decoded, written to out as with Utf8ToUnits;
// the units of out past those it wrote may be overwritten.
size_t XmlTextToUnits(char16_t* out, std::string_view text);
CStringW DescriptionToPlainText(const CStringW& html);
CStringW ItemDescriptionToPlainText(const Rss2Item& item);
