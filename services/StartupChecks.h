#pragma once
// The checks made once when the window starts: without the language-module
// folder beside the program the installation is broken (the program was moved
// without its folders), so the user is warned with the warning dialog.

// Reports message 3079 with the folder as subject when the language-module
// folder of the manager does not exist; answers whether it was reported.
bool RunStartupChecks();
