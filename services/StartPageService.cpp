/*
 * Base that makes nothing: Create fails, Exists stays false, Show and RefreshTexts do nothing, and
 * no commands are offered.
 */
#include "services/StartPageService.h"

StartPageService::~StartPageService() = default;

bool StartPageService::Create() {
    return false;
}

bool StartPageService::Exists() const {
    return false;
}

void StartPageService::Show(bool /*maximised*/) {}

void StartPageService::RefreshTexts() {}

CommandTarget* StartPageService::GetCommands() {
    return nullptr;
}
