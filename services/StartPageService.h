#pragma once
// What the client window asks of the start page: make it (hidden), show it,
// retitle it after a language change. The start page does not exist yet: this
// first implementation makes nothing, so Exists stays false, Show does
// nothing and the command "&Start page" stays disabled. The start page's own
// issue derives from it.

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
};
