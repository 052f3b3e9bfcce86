/*
 * Builds the start page's recent-files box on top of InfoBox. Its list holds up to eight recent
 * files, each opened through the host when clicked. Two links below the list open the file dialog
 * or create a new file. The three actions keep references to the host or the box, so the box must
 * outlive its list and links.
 */
#include "startpage/FilesListBox.h"

#include "core/CStringW.h"
#include "document/DocumentFileUtils.h"
#include "startpage/StartPageHost.h"
#include "startpage/StartPageStyles.h"

namespace {

constexpr int kOpenFileText = 3230;
constexpr int kCreateNewFileText = 3231;
constexpr int kRecentFilesText = 3232;
constexpr int kRecentFiles = 8;

} // namespace

void FilesListBox::CreateNewFileAction::Execute(const std::u16string&) {
    host_.NewFileInteractive();
}

std::u16string FilesListBox::CreateNewFileAction::GetText() const {
    return host_.Text(kCreateNewFileText);
}

void FilesListBox::OpenFileDialogAction::Execute(const std::u16string&) {
    host_.OpenFileInteractive();
}

std::u16string FilesListBox::OpenFileDialogAction::GetText() const {
    return host_.Text(kOpenFileText);
}

// A file the host fails to open is taken off the recent list, and the list is rebuilt so the dead
// entry disappears at once.
void FilesListBox::OpenFileNameAction::Execute(const std::u16string& data) {
    if (box_.host_.OpenFile(data)) return;
    box_.host_.RemoveRecentFile(data);
    box_.Fill();
}

std::u16string FilesListBox::OpenFileNameAction::GetText() const {
    return box_.host_.Text(kOpenFileText);
}

FilesListBox::FilesListBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles)
    : InfoBox(measure, host, styles, host.Text(kRecentFilesText)), createAction_(host),
      openDialogAction_(host), openNameAction_(*this),
      openLink_(measure, host.Text(kOpenFileText), 0, 0, &styles.link),
      createLink_(measure, host.Text(kCreateNewFileText), 0, 0, &styles.link) {
    // List entries carry their path as data for openNameAction_. The links pass empty data, which
    // their actions ignore.
    List().SetAction(&openNameAction_);
    openLink_.SetAction(&openDialogAction_, u"");
    createLink_.SetAction(&createAction_, u"");
    const auto hint = [this](const std::u16string& text) { host_.ShowStatusText(text); };
    openLink_.SetHintSink(hint);
    createLink_.SetHintSink(hint);
}

void FilesListBox::AddRecentFile(const std::u16string& path) {
    CStringW name;
    // The entry shows only the file name, while the full path travels with the item.
    GetPathFileName(name, CStringW(path.c_str()), true);
    const std::u16string text(name.Units());
    List().AddItem(std::make_unique<ListBoxItem>(text, &styles_.link, true, path, path));
}

void FilesListBox::Fill() {
    List().Clear();
    // Slots 1 to kRecentFiles are asked for and empty ones are skipped, so three remembered files
    // give three entries.
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::u16string path = host_.RecentFile(i);
        if (!path.empty()) AddRecentFile(path);
    }
}

void FilesListBox::RefreshTexts() {
    SetTitle(host_.Text(kRecentFilesText));
    openLink_.SetText(host_.Text(kOpenFileText));
    createLink_.SetText(host_.Text(kCreateNewFileText));
}

void FilesListBox::LayoutInside() {
    InfoBox::LayoutInside();
    const int w = Bounds().Width();
    const int h = Bounds().Height();
    // With a 16-pixel font, DialogY(4)=8, DialogY(10)=20 and DialogY(1)=2. In a box 200 high, the
    // create link spans 172 to 192, the open link 150 to 170, and the list ends at 142.
    createRect_ = {DialogX(4), h - DialogY(4) - DialogY(10), w - DialogX(4), h - DialogY(4)};
    openRect_ = {DialogX(4), createRect_.top - DialogY(1) - DialogY(10), w - DialogX(4),
                 createRect_.top - DialogY(1)};
    createLink_.EvSize(createRect_.Width(), createRect_.Height());
    openLink_.EvSize(openRect_.Width(), openRect_.Height());
    PlaceList({DialogX(4), PaneRect().bottom + DialogY(4), w - DialogX(4), openRect_.top - DialogY(4)});
}

void FilesListBox::Paint(Canvas& canvas) const {
    InfoBox::Paint(canvas);
    const int x = Bounds().left;
    const int y = Bounds().top;
    // The link rectangles are in the box's pixels, so they are shifted by the box's corner before
    // painting.
    openLink_.PaintAt(canvas, x + openRect_.left, y + openRect_.top, Colour(0, 0, 0));
    createLink_.PaintAt(canvas, x + createRect_.left, y + createRect_.top, Colour(0, 0, 0));
}
