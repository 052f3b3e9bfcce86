#pragma once
// The program's folders as the application knows them, for the layers below
// it (the accounting engine looks for the program-wide exchange-rate history
// there). The application installs its own lookup at start-up; tests install
// one that answers temporary folders. Without a lookup every folder is empty.

#include "core/CStringW.h"

#include <functional>

// Kind numbers of the application's folders.
inline constexpr int kProgramFolderKindProgram = 0;
inline constexpr int kProgramFolderKindExamples = 1;
inline constexpr int kProgramFolderKindExternalTools = 3;
inline constexpr int kProgramFolderKindUserData = 6;
inline constexpr int kProgramFolderKindTemp = 8;

// A folder path ending with '/', or empty when there is none of that kind.
using ProgramFolderLookup = std::function<CStringW(int kind)>;

// The installed lookup's answer; empty without one.
CStringW LookUpProgramFolder(int kind);
// Installs a lookup (an empty one removes it); returns the previous one.
ProgramFolderLookup SetProgramFolderLookup(ProgramFolderLookup lookup);
