#pragma once
// A print job run for the user, its result read: a print that wrote nothing
// or stopped at the end of its page range never looks done.

class Printer;
class Printout;

// Texts of the messages.
constexpr int kTextPrintFailed = 9730;
constexpr int kTextPrintRangeEnded = 9731;

// Prints the printout; the printer's answer. A job that failed (not one the
// user cancelled or gave no file for) leaves one message naming where it
// went and why, shown in a box in the window (also after the user's "Don't
// warn", which stays as it was); a job whose page range ended
// before the printout did says in the message window, without a box, how
// many pages it printed and how many it left out.
bool PrintAndReport(Printer& printer, Printout& printout);
