#pragma once
// Shows the progress of the row lists' long operations (sorting, digests) on
// the program-wide progress indicator. The program installs one with
// RigaListProgress::Install once its services exist; each phase then nests
// in whatever scope the caller has open.

#include "document/RigaListProgress.h"

#include <vector>

class ProgressIndicator;

class IndicatorRigaListProgress : public RigaListProgress {
public:
    void Begin(int total) override;
    void Step(int n) override;
    void End() override;

private:
    // The indicator each open phase began on (null: none then).
    std::vector<ProgressIndicator*> began_;
};
