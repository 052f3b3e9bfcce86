#pragma once
// Dates of a receipt/payment text, which banking programs write in the
// stored form, in ISO form or in the user's own short form: the form is
// judged on the first rows, then every date is brought to "yyyymmdd".

#include "core/CStringW.h"

class ListaContCampo;

// The pattern the field's dates are read with: empty when the first decided
// row holds eight digits (already stored), "yyyy-mm-dd" for ISO, else the
// user's short date pattern with month names as numbers. At most 40 rows,
// the header row included, are looked at.
CStringW DetectImportDatePattern(const ListaContCampo& rows, int field);

// Every row's field (the first row only withFirstRow) trimmed and read with
// the pattern, missing parts from today. A text the pattern cannot read whole
// (no date, a sign before it, more digits than a date, marks the reader would
// drop: see IsPlainDateText) stays as written, for the import's date check to
// refuse it.
void ConvertImportDates(ListaContCampo& rows, int field, const CStringW& pattern, bool withFirstRow);
