#pragma once
// The program's texts on the system clipboard: plain text and an HTML
// fragment. Without a clipboard (command-line runs) every call fails quietly.

#include "core/CStringW.h"

// Empties the clipboard; callers putting several formats call it first.
bool ClearClipboard();
bool SetClipboardText(const CStringW& text);
// Empty when the clipboard holds no text.
CStringW GetClipboardText();
bool HasClipboardText();
// The fragment's UTF-8 as text/html; an empty fragment puts nothing and answers true.
bool SetClipboardHtml(const CStringW& fragment);
