#pragma once
// The keys of an accelerator table of the language module as Qt key
// sequences, so that a window can bind each key to its command.

#include "core/LangModuleFile.h"

#include <QKeySequence>
#include <utility>
#include <vector>

class AcceleratorKeys {
public:
    // The key of one accelerator; an empty sequence for a key name this
    // program does not know.
    static QKeySequence ToKeySequence(const LangModuleFile::Accelerator& accelerator);
    // Every (command, key) of table id, from the current language module (the
    // program's own when the current one lacks it); empty when neither has it.
    static std::vector<std::pair<int, QKeySequence>> Load(int tableId);
};
