#pragma once
// Registers the maker of the address book and label kinds (group 400) with
// the file-kind factory; the program calls it at start-up beside the
// accounting kinds.

void RegisterAddressBookKinds();
// Removes what RegisterAddressBookKinds registered.
void UnregisterAddressBookKinds();
