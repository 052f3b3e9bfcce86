#pragma once
// The document host of the enhanced reports' runs: the application printer
// and a preview answered from a script (0 closes it, 1 prints, 2 is Setup).

#include "core/CStringW.h"
#include "document/DocumentHost.h"
#include "platform/Printout.h"

#include <deque>
#include <string>
#include <vector>

class PreviewHost : public DocumentHost {
public:
    Printer* GetPrinter() override { return printer; }
    int PrintPreview(Printer&, Printout& printout, const CStringW& title, bool showSetup) override {
        previews.push_back(title);
        setupOffered = showSetup;
        previewTitle = printout.GetTitle();
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    Printer* printer = nullptr;
    std::deque<int> answers;
    std::vector<CStringW> previews;
    std::u16string previewTitle;
    bool setupOffered = false;
};
