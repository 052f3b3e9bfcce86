#pragma once
// What the client window asks of the start page: make it (hidden), show it,
// retitle it after a language change, and the commands it adds while its
// child is active. This base makes nothing (a run without the window
// system): Exists stays false, Show does nothing and "&Start page" stays
// disabled. The window's start page derives from it.

class CommandTarget;

class StartPageService {
public:
    StartPageService() = default;
    StartPageService(const StartPageService&) = delete;
    StartPageService& operator=(const StartPageService&) = delete;
    virtual ~StartPageService();

    // Makes the page in a hidden child frame; false when none was made.
    virtual bool Create();
    virtual bool Exists() const;
    // Shows the page's frame: maximised when maximised, else without taking
    // the activation from the active child.
    virtual void Show(bool maximised);
    // Retitles the page in the current language.
    virtual void RefreshTexts();
    // The page's command table while its child is active; null: none.
    virtual CommandTarget* GetCommands();
};
