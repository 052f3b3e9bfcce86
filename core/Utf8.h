#pragma once
// The one place where texts meet UTF-8 std::string: file names, the terminal,
// Qt and the command line.

#include "core/CStringW.h"

#include <string>
#include <string_view>

CStringW Utf8ToText(std::string_view utf8);
std::string TextToUtf8(const CStringWBase& text);
