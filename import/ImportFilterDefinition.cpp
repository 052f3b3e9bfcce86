/*
 * Reads an external import filter's definition and runs the program it names. The definition is a
 * text of name=value lines, where a name may carry a language after a dot. ReadFile fills settings
 * and the derived fields. CheckedProgram refuses any program that does not resolve to a regular
 * executable strictly inside the external-tools folder. Run writes a marker where the answer is
 * expected, starts the program with fixed positional arguments, waits behind a cancellable
 * progress, and then classifies what it finds. A marker still in place means no answer, and a
 * first line starting with "error:" becomes errorText.
 */
#include "import/ImportFilterDefinition.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "core/ListaCStringW.h"
#include "core/Utf8.h"
#include "document/DocumentFileUtils.h"
#include "document/DocumentHost.h"
#include "document/FileTypeTriple.h"
#include "document/OrvCartella.h"
#include "document/ProgramFolderLookup.h"
#include "platform/Shell.h"
#include "platform/TerminationSignals.h"
#include "services/ClipboardTexts.h"
#include "services/ProgramSettings.h"
#include "services/ProgressScope.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::u16string Trimmed(std::u16string_view text) {
    // Only spaces and tabs are stripped, from both ends, so an all-blank text gives an empty
    // result.
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return std::u16string(text.substr(first, last - first));
}

// Only ASCII capitals are lowered, so keys and language abbreviations compare the same way under
// any locale.
std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return text;
}

CStringW Text(const std::u16string& text) {
    return CStringW(text.c_str());
}

CStringW CurrentLanguage() {
    CStringW abbreviation;
    if (const LanguageModules* modules = GetLanguageModules()) modules->GetLanguageInfo(abbreviation, 0, 0);
    // The abbreviation falls back to "enu" and is then lowered, to match the language parts of
    // keys, which ReadFile stores in lower case.
    if (!abbreviation.HasText()) abbreviation = u"enu";
    std::u16string lower = Lower(std::u16string(abbreviation.Units()));
    return Text(lower);
}

// The canonical form of path (links and ".." resolved); empty when it does not exist.
std::string Canonical(const CStringW& path) {
    if (!path.HasText()) return {};
    // realpath with a null buffer returns an allocated string, released here by std::free. It
    // yields null when any part of the path does not exist.
    std::unique_ptr<char, void (*)(void*)> real(realpath(TextToUtf8(path).c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : std::string();
}

// A negative or missing number waits not at all; the cap keeps the wait in
// milliseconds inside an int.
int WaitSecondsOf(const std::u16string& value) {
    if (value.empty()) return 0;
    long long seconds = 0;
    size_t i = 0;
    // One leading plus sign is accepted. A lone plus, or any other mark including a minus, gives
    // 0.
    if (value[0] == u'+') i = 1;
    if (i >= value.size()) return 0;
    for (; i < value.size(); ++i) {
        if (value[i] < u'0' || value[i] > u'9') return 0;
        seconds = seconds * 10 + (value[i] - u'0');
        // Capping inside the loop also stops seconds from overflowing on a long run of digits: the
        // cap is returned as soon as the running value passes it.
        if (seconds > ImportFilterDefinition::kMaxWaitSeconds) return ImportFilterDefinition::kMaxWaitSeconds;
    }
    return int(seconds);
}

} // namespace

void ImportFilterDefinition::Reset() {
    // Every ReadFile starts from these defaults: show command 2, the default wait, and an input
    // file required.
    definitionPath.Clear();
    inputPath.Clear();
    outputPath.Clear();
    showCommand = 2;
    programPath.Clear();
    task.Clear();
    outputType.Clear();
    description.Clear();
    descriptionInLanguage.Clear();
    useClipboard = false;
    debug = false;
    errorText.Clear();
    refusal = Refusal::kNone;
    waitSeconds = kDefaultWaitSeconds;
    requireInputFile = true;
    settings.Clear();
}

CStringW ImportFilterDefinition::GetSetting(const CStringW& name, const CStringW& language) const {
    CStringW value;
    // For a plain name the language is passed empty, matching how ReadFile stores keys that have
    // no dot.
    settings.GetParamText(value, name, language, CStringW());
    return value;
}

bool ImportFilterDefinition::ReadFile(const CStringW& path) {
    // Reset comes first, so a failed read keeps no setting from a file read earlier.
    Reset();
    definitionPath = path;
    CStringA bytes;
    // Oversized files and files that are not plain text are refused before any decoding.
    if (!FileExists(path) || !ReadFileBytes(path, bytes) || bytes.GetLength() > unsigned(kMaxFileBytes))
        return false;
    const std::string_view all(bytes.GetData() ? bytes.GetData() : "", bytes.GetLength());
    if (all.empty() || !IsPlainTextBytes(all, true)) return false;
    CStringW text;
    DecodeTextBytes(all, text, true);
    const std::u16string_view units = text.Units();
    bool anySetting = false;
    size_t start = 0;
    // Using start <= size lets a last line without a newline be read. A CR LF pair yields an empty
    // line between the two, which has no name and is skipped.
    while (start <= units.size()) {
        size_t end = units.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = units.size();
        const std::u16string_view line = units.substr(start, end - start);
        // A single overlong line rejects the whole file, not just that line.
        if (line.size() > kMaxLineUnits) {
            settings.Clear();
            return false;
        }
        start = end + 1;
        // The value is only the text between the first "=" and a second one, so "a = b = c" stores
        // "b" under "a". A line without "=" still stores its name with an empty value, but it does
        // not count as a setting.
        const size_t equals = line.find(u'=');
        const std::u16string key = Lower(Trimmed(line.substr(0, equals)));
        std::u16string value;
        if (equals != std::u16string_view::npos) {
            const size_t second = line.find(u'=', equals + 1);
            value = Trimmed(line.substr(equals + 1, second == std::u16string_view::npos ? std::u16string_view::npos
                                                                                         : second - equals - 1));
        }
        // The key is lowered before it is split, so "Description.DEU" is stored under name
        // "description" and language "deu". Anything after a second dot is dropped.
        const size_t dot = key.find(u'.');
        const std::u16string name = Trimmed(std::u16string_view(key).substr(0, dot));
        if (name.empty()) continue;
        std::u16string language;
        if (dot != std::u16string::npos) {
            const size_t dot2 = key.find(u'.', dot + 1);
            language = Trimmed(std::u16string_view(key).substr(
                dot + 1, dot2 == std::u16string::npos ? std::u16string::npos : dot2 - dot - 1));
        }
        if (equals != std::u16string_view::npos) anySetting = true;
        settings.SetParamText(Text(value), Text(name), Text(language), CStringW());
    }
    // A file made only of lines without "=" is not a definition.
    if (!anySetting) {
        settings.Clear();
        return false;
    }
    const CStringW language = CurrentLanguage();
    description = GetSetting(u"description", CStringW());
    descriptionInLanguage = GetSetting(u"description", language);
    fileFilter = GetSetting(u"filefilter", CStringW());
    fileFilterInLanguage = GetSetting(u"filefilter", language);
    CStringW program = GetSetting(u"fileexecute", CStringW());
    if (!program.HasText()) program = kDefaultProgram;
    CStringW folder;
    // The program name, or kDefaultProgram when fileexecute is not set, is taken relative to the
    // definition's own folder.
    GetPathFolder(folder, path);
    folder += program;
    GetFullPath(programPath, folder);
    // Values are not lowered, so only the exact text "show" gives 1; "Show" or anything else gives
    // 2.
    showCommand = GetSetting(u"showcmd", CStringW()) == CStringW(u"show") ? 1 : 2;
    task = GetSetting(u"task", CStringW());
    outputType = GetSetting(u"outputtype", CStringW());
    // Unlike showcmd, these words are compared after lowering, so "TRUE" and "True" both count.
    const auto isWord = [&](const char16_t* key, const char16_t* word) {
        return Lower(std::u16string(GetSetting(key, CStringW()).Units())) == word;
    };
    debug = isWord(u"debug", u"true");
    useClipboard = isWord(u"useclipboard", u"true");
    const CStringW wait = GetSetting(u"waitmaxsecond", CStringW());
    // An absent waitmaxsecond keeps the default wait, while a present but unreadable one gives 0.
    if (wait.HasText()) waitSeconds = WaitSecondsOf(std::u16string(wait.Units()));
    // An input file is required unless the word is "false", in any case.
    requireInputFile = !isWord(u"requireinputfile", u"false");
    return true;
}

CStringW ImportFilterDefinition::GetDescription() const {
    if (descriptionInLanguage.HasText()) return descriptionInLanguage;
    if (description.HasText()) return description;
    CStringW name;
    // The last fallback is the definition file's own name, so a description is never empty when a
    // path was read.
    GetPathFileName(name, definitionPath, false);
    return name;
}

CStringW ImportFilterDefinition::GetFileFilter() const {
    return fileFilterInLanguage.HasText() ? fileFilterInLanguage : fileFilter;
}

int ImportFilterDefinition::RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::kOutside:
        return 9702;
    case Refusal::kLinkOut:
        return 9703;
    case Refusal::kNotAFile:
        return 9704;
    case Refusal::kNotExecutable:
        return 9705;
    case Refusal::kNameNotAllowed:
        return 9706;
    // Refusals without their own case, kMissing and kNone among them, share this text.
    default:
        return 3059;
    }
}

CStringW ImportFilterDefinition::CheckedProgram(Refusal* refusal) const {
    const auto refuse = [&](Refusal why) {
        if (refusal) *refusal = why;
        return CStringW();
    };
    if (refusal) *refusal = Refusal::kNone;
    const CStringW toolsPath = LookUpProgramFolder(kProgramFolderKindExternalTools);
    // Both paths are canonicalised, so links and ".." are resolved before the containment test. A
    // program that does not exist is refused first.
    const std::string tools = Canonical(toolsPath);
    const std::string program = Canonical(programPath);
    if (program.empty()) return refuse(Refusal::kMissing);
    // Strictly below, at a separator: "ExternalToolsX" is another folder.
    const auto inside = [](const std::string& folder, const std::string& path) {
        if (folder.empty()) return false;
        // For example, folder "/t" gives the prefix "/t/". "/t/a" is inside, while "/t" itself and
        // "/tx/a" are not.
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
    };
    // Only for a program outside the folder is the written path checked as well. If it lies inside
    // the folder, in lexical or canonical form, resolution must have left through a link.
    if (!inside(tools, program)) {
        // Named inside the folder but resolved outside it: a link leads out.
        CStringW lexicalTools;
        GetFullPath(lexicalTools, toolsPath);
        const std::string named = TextToUtf8(programPath);
        const bool namedInside = inside(TextToUtf8(lexicalTools), named) || inside(tools, named);
        return refuse(namedInside ? Refusal::kLinkOut : Refusal::kOutside);
    }
    struct stat info {};
    // These checks run on the canonical path, so they apply to the real target and not to a link.
    if (stat(program.c_str(), &info) != 0) return refuse(Refusal::kMissing);
    if (!S_ISREG(info.st_mode)) return refuse(Refusal::kNotAFile);
    if (access(program.c_str(), X_OK) != 0) return refuse(Refusal::kNotExecutable);
    // Unless third-party tools are allowed, only the one file name written here passes, compared
    // on the part after the last slash.
    if (!CurrentProgramSettings().AllowThirdPartiesExternalTools &&
        program.substr(program.rfind('/') + 1) != "pemrix.exe")
        return refuse(Refusal::kNameNotAllowed);
    // Run starts the canonical path, not the path as written.
    return Utf8ToText(program);
}

int ImportFilterDefinition::Run(const OrvCartella* document) {
    errorText.Clear();
    const CStringW program = CheckedProgram(&refusal);
    // On refusal, the reason stays in refusal for RefusalText to turn into a message.
    if (!program.HasText()) return kNotAllowed;
    // The marker fills the place where the answer is expected. If it is still there afterwards,
    // the program wrote nothing.
    const CStringW marker = LoadLangString(kMarkerText);
    CStringW compareWith = marker;
    if (useClipboard) {
        SetClipboardText(marker);
        // What the clipboard returns is kept as well, and both that and the marker count as no
        // answer later.
        compareWith = GetClipboardText();
    } else if (!outputPath.HasText() || !WriteTextFile(outputPath, marker, true)) {
        return kNoOutputFile;
    }
    // The arguments are positional: program, input, output, language, the open document's file
    // type and file name (empty without a document), and the definition path.
    const std::vector<std::string> argv = {
        TextToUtf8(program),
        TextToUtf8(inputPath),
        TextToUtf8(outputPath),
        TextToUtf8(CurrentLanguage()),
        document ? TextToUtf8(document->GetFileType().ToText()) : std::string(),
        document ? TextToUtf8(document->GetFileName()) : std::string(),
        TextToUtf8(definitionPath),
    };
    Shell::FilterEnd end;
    {
        // The window keeps painting and offers Cancel for as long as the program may take.
        // A termination signal ends the wait as Cancel does: the program is ending.
        ProgressScope progress(LoadLangString(kRunningText), ProgressScope::Cancellable::kYes);
        // The wait is passed in milliseconds; the cap in WaitSecondsOf keeps this product inside
        // an int.
        end = Shell::RunFilter(argv, waitSeconds * 1000, nullptr, [&progress] {
            return progress.KeepWaiting() && TerminationSignals::Received() == 0;
        });
    }
    // Cancel is checked before anything else, so the answer of a cancelled program is never read.
    if (end == Shell::FilterEnd::kCancelled) return kCancelled;
    // Without a wait the program is stopped at once and its answer read as it stands.
    if (end == Shell::FilterEnd::kNotStarted || (end == Shell::FilterEnd::kStopped && waitSeconds > 0))
        return kNotRun;
    CStringW answer;
    if (useClipboard) {
        answer = GetClipboardText();
    } else {
        CStringA bytes;
        // An answer file larger than kMaxAnswerBytes is treated as no answer and is not read.
        if (GetFileSize(outputPath) > kMaxAnswerBytes || !ReadFileBytes(outputPath, bytes)) return kNoAnswer;
        DecodeTextBytes(std::string_view(bytes.GetData() ? bytes.GetData() : "", bytes.GetLength()), answer, true);
    }
    // An empty answer passes this test and, lacking the error prefix, returns kOk.
    if (answer.HasText() && (answer == compareWith || answer == marker)) return kNoAnswer;
    const CStringW errorPrefix(u"error:");
    if (answer.StartsWith(errorPrefix)) {
        ListaCStringW lines;
        // Only the first line is kept, with control characters and DEL dropped and the first
        // "error:" cut out. For example, "error: bad date" followed by a second line gives " bad
        // date".
        lines.SplitLines(answer, 1);
        CStringW first;
        lines.GetAt(0, first);
        std::u16string cleaned;
        for (char16_t c : first.Units())
            if (c >= 0x20 && c != 0x7f) cleaned += c;
        const size_t at = cleaned.find(u"error:");
        if (at != std::u16string::npos) cleaned.erase(at, 6);
        errorText = Text(cleaned);
        return kRefused;
    }
    return kOk;
}
