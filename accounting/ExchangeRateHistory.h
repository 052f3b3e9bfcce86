#pragma once
// The lists built from rate rows for the properties pages and the import of
// rates (the currencies, the rate dates), and the program-wide exchange-rate
// history file "exchange.qv2" that other files read their rates from.
//
// The history file is looked for in the user's data folder first and then in
// the program folder: an installed program cannot write its own folder, so a
// user keeps the file in the data folder; a file shipped with the program
// still serves when the user has none.

#include "core/CStringW.h"

class ListaContCampo;
class RigaList;

// One item per distinct Currency, then per distinct CurrencyReference not yet
// listed: {1: code, 3: code + " " + Description, 4: code}, sorted by key 4.
// True.
bool BuildCurrencyList(const RigaList& rows, ListaContCampo& list);
// The list emptied, then one item per distinct Date of the rows that have a
// Currency: {1: date, 4: sort key, 3: shown text}; the empty date ("Most
// recent exchange rates") first, then the dates from the newest. True.
bool BuildRateDateList(const RigaList& rows, ListaContCampo& list);
// The path the history file is read from: the first folder holding it, else
// empty.
CStringW FindExchangeRateHistoryFile();
// out becomes a copy of the rows of the history file's rates table; true when
// the file was read. No file: false without a message. A file that cannot be
// read or is no history file: false, and with showMessages a box naming the
// path. An open document is used as it is and stays open; one opened here is
// closed again and never saved.
bool LoadExchangeRateHistory(RigaList& out, bool showMessages);
