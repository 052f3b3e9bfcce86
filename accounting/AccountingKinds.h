#pragma once
// Hands the logic of the accounting file kinds to the document layer's
// factory. The program calls it once at start-up (the tests in their
// fixtures); calling it again only registers the same makers again.

// Registers the double-entry logic (kinds 100.100 to 100.150) and the
// exchange-rate history (100.200).
void RegisterAccountingKinds();
// Removes what RegisterAccountingKinds registered.
void UnregisterAccountingKinds();
