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
// The five XML entities and character references in UTF-8 text; what is
// none of them stays as written.
std::string DecodeXmlReferences(std::string_view text);
CStringW DescriptionToPlainText(const CStringW& html);
CStringW ItemDescriptionToPlainText(const Rss2Item& item);
