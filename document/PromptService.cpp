#include "document/PromptService.h"

#include "services/MsgMgr.h"

#include <algorithm>

namespace {

PromptService* installedService = nullptr;

PromptService& DefaultService() {
    static PromptService service;
    return service;
}

template <typename T> std::optional<T> TakeFirst(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

PromptService::~PromptService() = default;

bool PromptService::CanAsk() {
    const MsgMgr* messages = GetMsgMgr();
    return messages && !messages->IsSilent();
}

int PromptService::AskYesNo(const CStringW& text, const CStringW& caption) {
    if (!CanAsk()) return kNo;
    Record(Kind::kYesNo, text, caption);
    return DoAskYesNo(text, caption, false) == kYes ? kYes : kNo;
}

int PromptService::AskYesNoCancel(const CStringW& text, const CStringW& caption) {
    if (!CanAsk()) return kCancel;
    Record(Kind::kYesNoCancel, text, caption);
    const int answer = DoAskYesNo(text, caption, true);
    return answer == kYes || answer == kNo ? answer : kCancel;
}

bool PromptService::AskPassword(const CStringW& firstText, const CStringW& secondText, int helpTopic,
                                CStringW& typed) {
    typed.Clear();
    if (!CanAsk()) return false;
    Record(Kind::kPassword, firstText, secondText, helpTopic);
    return DoAskPassword(firstText, secondText, helpTopic, typed);
}

bool PromptService::ChooseFile(const FileChoice& request, CStringW& path) {
    path.Clear();
    if (!CanAsk()) return false;
    Record(Kind::kFile, request.title,
           request.initialFile.HasText() ? request.initialFile : request.initialFolder);
    return DoChooseFile(request, path);
}

bool PromptService::ChooseNewFile(const ListaContCampo& templates, NewFileChoice& choice) {
    if (!CanAsk()) return false;
    Record(Kind::kNewFile, CStringW(), CStringW());
    return DoChooseNewFile(templates, choice);
}

bool PromptService::EditNewFileSettings(NewFileDescriptor& descriptor) {
    if (!CanAsk()) return false;
    Record(Kind::kNewFileSettings, CStringW(), CStringW());
    return DoEditNewFileSettings(descriptor);
}

bool PromptService::EditProgramOptions(ProgramSettings& settings) {
    if (!CanAsk()) return false;
    Record(Kind::kProgramOptions, CStringW(), CStringW());
    return DoEditProgramOptions(settings);
}

bool PromptService::EditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns) {
    if (!CanAsk()) return false;
    Record(Kind::kVatReportOptions, CStringW(), CStringW());
    return DoEditVatReportOptions(options, sortColumns);
}

int PromptService::CountAsked(Kind kind) const {
    return int(
        std::count_if(asked_.begin(), asked_.end(), [&](const Question& q) { return q.kind == kind; }));
}

int PromptService::ShowMessageWarning(const CStringW& line, int helpTopic, bool& beepOn) {
    if (!CanAsk()) return kCancel;
    Record(Kind::kMessageWarning, line, CStringW(), helpTopic);
    bool beep = beepOn;
    const int answer = DoShowMessageWarning(line, helpTopic, beep);
    // The box's state counts however the dialog was closed.
    beepOn = beep;
    return answer == kOk || answer == kDontWarn ? answer : kCancel;
}

int PromptService::DoAskYesNo(const CStringW&, const CStringW&, bool withCancel) {
    const std::optional<int> answer = TakeFirst(answers_);
    if (!answer) return withCancel ? kCancel : kNo;
    return *answer;
}

bool PromptService::DoAskPassword(const CStringW&, const CStringW&, int, CStringW& typed) {
    const std::optional<std::optional<CStringW>> answer = TakeFirst(passwords_);
    if (!answer || !*answer) return false;
    typed = **answer;
    return true;
}

bool PromptService::DoChooseFile(const FileChoice&, CStringW& path) {
    const std::optional<std::optional<CStringW>> answer = TakeFirst(files_);
    if (!answer || !*answer) return false;
    path = **answer;
    return true;
}

bool PromptService::DoChooseNewFile(const ListaContCampo&, NewFileChoice& choice) {
    const std::optional<NewFileChoice> answer = TakeFirst(newFiles_);
    if (!answer) return false;
    choice = *answer;
    return true;
}

bool PromptService::DoEditNewFileSettings(NewFileDescriptor& descriptor) {
    return editNewFile_ && editNewFile_(descriptor);
}

int PromptService::DoShowMessageWarning(const CStringW&, int, bool& beepOn) {
    if (warnings_.empty()) return kCancel;
    const std::pair<int, bool> scripted = warnings_.front();
    warnings_.pop_front();
    beepOn = scripted.second;
    return scripted.first;
}

bool PromptService::DoEditProgramOptions(ProgramSettings& settings) {
    return editOptions_ && editOptions_(settings);
}

bool PromptService::DoEditVatReportOptions(RiassuntoIva_Parametri& options, const ListaContCampo&) {
    return editVatReport_ && editVatReport_(options);
}

void PromptService::Record(Kind kind, const CStringW& text, const CStringW& detail, int helpTopic) {
    asked_.push_back(Question{kind, text, detail, helpTopic});
}

PromptService& GetPromptService() {
    return installedService ? *installedService : DefaultService();
}

PromptService* SetPromptService(PromptService* service) {
    PromptService* previous = installedService;
    installedService = service;
    return previous;
}
