/*
 * Holds one view's print set-up with range-checked access: include flags by index 0..9 and print
 * texts by number 1..7. Reads out of range give false or empty, and writes out of range are
 * ignored.
 */
#include "document/ViewPrintSetup.h"

// Include starts all false, so only the first five flags (file header to page numbers) start on.
ViewPrintSetup::ViewPrintSetup() {
    for (int flag = kFileHeader; flag <= kPageNumbers; ++flag)
        Include[flag] = true;
}

bool ViewPrintSetup::GetInclude(int flag) const {
    return flag >= 0 && flag < kIncludeFlagCount && Include[flag];
}

void ViewPrintSetup::SetInclude(int flag, bool on) {
    if (flag >= 0 && flag < kIncludeFlagCount) Include[flag] = on;
}

CStringW ViewPrintSetup::GetPrintText(int number) const {
    if (number < 1 || number > kPrintTextCount) return CStringW();
    return PrintTexts[number - 1];
}

void ViewPrintSetup::SetPrintText(int number, const CStringW& text) {
    if (number >= 1 && number <= kPrintTextCount) PrintTexts[number - 1] = text;
}
