#pragma once
// The parts both enhanced reports share at the top of their item lists: the
// margins copied into the page format, the optional cover page and the
// heading lines printed at the top of every page. Row 4 is given already
// chosen (the period's row with a period).

#include "core/CStringW.h"

#include <array>

class ContCampo;
class ReportItemList;

class ReportIntestazione {
public:
    using Rows = std::array<CStringW, 4>;

    // Margin keys 1, 2, 3, 4, 7, 8 and 10 into the page format, same keys.
    static void ApplyPageFormat(ReportItemList& list, const ContCampo& margins);
    // Rows 1 and 2 always, rows 3 and 4 when not empty, then a page break.
    static void AddCoverPage(ReportItemList& list, const Rows& rows);
    // One heading line per row that is not empty; all bold when row 1 is.
    static void AddPageHeader(ReportItemList& list, const Rows& rows);
};
