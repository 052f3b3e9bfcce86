#pragma once
// The two columns every program-made table starts with: "Index" (1), which
// carries the row identifiers of the XML exports, and "SysCod" (2), where the
// program marks rows of its own (the cash account, generated report rows).

class ColonnaList;

// Appends both columns (text, width 100, system columns) named in the
// language; a number the list holds already is left as it is.
void AddSystemColumns(int language, ColonnaList& columns);
