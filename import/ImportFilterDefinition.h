#pragma once
// An outside import filter: a definition file (".ini", key=value lines)
// under the program's ExternalTools folder names a converter program that
// turns the user's file into a text the import reads. Only a regular
// executable file strictly inside ExternalTools is ever started, without a
// shell, in a process group of its own that never outlives the wait; unless
// outside tools are allowed, only one named "pemrix.exe".

#include "core/CStringW.h"
#include "document/RigaList.h"

class OrvCartella;

class ImportFilterDefinition {
public:
    // Run results.
    static constexpr int kOk = 0;
    static constexpr int kNoOutputFile = 1;
    static constexpr int kNotAllowed = 2;
    static constexpr int kNotRun = 3;
    static constexpr int kNoAnswer = 4;
    static constexpr int kRefused = 5;
    // The user cancelled the wait: the program and all it started were stopped.
    static constexpr int kCancelled = 6;

    // Why a program is not started (kNotAllowed); each has its own message.
    enum class Refusal { kNone, kMissing, kOutside, kLinkOut, kNotAFile, kNotExecutable, kNameNotAllowed };

    static constexpr int kMarkerText = 3159;
    static constexpr int kRunningText = 9700;
    static constexpr int kDefaultWaitSeconds = 3;
    static constexpr int kMaxWaitSeconds = 300;
    // A definition is a few short lines; anything bigger is no definition.
    static constexpr int kMaxFileBytes = 64 * 1024;
    static constexpr unsigned kMaxLineUnits = 4096;
    // An answer larger than this is no answer.
    static constexpr long long kMaxAnswerBytes = 32ll * 1024 * 1024;
    static constexpr const char16_t* kDefaultProgram = u"pemrix.exe";
    static constexpr const char16_t* kSimpleOutput = u"transactions_simple";

    ImportFilterDefinition() { Reset(); }

    void Reset();
    // Resets, then reads the definition. False when it does not exist, cannot
    // be read, is binary or too large, has an overlong line or no key=value
    // line at all.
    bool ReadFile(const CStringW& path);
    // In the current language, else the plain one, else the file's name.
    CStringW GetDescription() const;
    CStringW GetFileFilter() const;
    // The value of key (lower case) in language (empty: the plain one).
    CStringW GetSetting(const CStringW& name, const CStringW& language) const;

    // Writes the marker into the output (file or clipboard), runs the
    // program and reads its answer; a result code above. While the program
    // runs, the window keeps painting and offers Cancel (kCancelled).
    int Run(const OrvCartella* document);
    // The program as it would run: canonical, strictly inside ExternalTools,
    // a regular executable file and, unless outside tools are allowed, named
    // "pemrix.exe"; empty when refused, with the reason in refusal.
    CStringW CheckedProgram(Refusal* refusal = nullptr) const;
    // The message text of a refusal (3059 "File not found: cannot load" for a
    // program that does not exist).
    static int RefusalText(Refusal refusal);

    CStringW definitionPath;
    CStringW inputPath;
    CStringW outputPath;
    // 1 shown normally, 2 minimised (a start on Linux has no window state).
    int showCommand = 2;
    CStringW programPath;
    CStringW fileFilter;
    CStringW fileFilterInLanguage;
    CStringW task;
    CStringW outputType;
    CStringW description;
    CStringW descriptionInLanguage;
    bool useClipboard = false;
    bool debug = false;
    CStringW errorText;
    // Why the last run did not start the program.
    Refusal refusal = Refusal::kNone;
    int waitSeconds = kDefaultWaitSeconds;
    bool requireInputFile = true;
    RigaList settings;
};
