#pragma once
// The "Recent files" box: the files of recent list 0 and the links "Open
// file" and "Create new file" below them.

#include "startpage/InfoBox.h"
#include "startpage/TStaticLine.h"

class FilesListBox : public InfoBox {
public:
    class CreateNewFileAction : public TAction {
    public:
        explicit CreateNewFileAction(StartPageHost& host) : host_(host) {}
        void Execute(const std::u16string& data) override;
        std::u16string GetText() const override;

    private:
        StartPageHost& host_;
    };
    class OpenFileDialogAction : public TAction {
    public:
        explicit OpenFileDialogAction(StartPageHost& host) : host_(host) {}
        void Execute(const std::u16string& data) override;
        std::u16string GetText() const override;

    private:
        StartPageHost& host_;
    };
    // Opens the recent file in data; one that fails leaves the list.
    class OpenFileNameAction : public TAction {
    public:
        explicit OpenFileNameAction(FilesListBox& box) : box_(box) {}
        void Execute(const std::u16string& data) override;
        std::u16string GetText() const override;

    private:
        FilesListBox& box_;
    };

    FilesListBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles);

    void AddRecentFile(const std::u16string& path);
    // Refills the list from entries 1 to 8 of recent list 0.
    void Fill();
    // Takes the texts of the current language.
    void RefreshTexts();

    TStaticLine& OpenLink() { return openLink_; }
    TStaticLine& CreateLink() { return createLink_; }
    // The links' rectangles in the box's pixels.
    const PixelRect& OpenLinkRect() const { return openRect_; }
    const PixelRect& CreateLinkRect() const { return createRect_; }

    void Paint(Canvas& canvas) const override;

protected:
    void LayoutInside() override;

private:
    CreateNewFileAction createAction_;
    OpenFileDialogAction openDialogAction_;
    OpenFileNameAction openNameAction_;
    TStaticLine openLink_;
    TStaticLine createLink_;
    PixelRect openRect_;
    PixelRect createRect_;
};
