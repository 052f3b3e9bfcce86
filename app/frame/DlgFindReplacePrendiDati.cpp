/*
 * Collects search, or search-and-replace, parameters into its public copy `params`. SetupWindow
 * fills the controls from it, putting each text first and then its history newest first. In search
 * mode it hides the replace controls. Find and Replace all both go through Finish with their own
 * result. Finish stores the boxes and texts into `params`, moves each typed text to the newest
 * place in its history and closes. When the search text is empty it closes with kResultEmpty
 * instead of the button's result.
 */
#include "app/frame/DlgFindReplacePrendiDati.h"

#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "core/LangString.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first text, then the history's non-empty texts newest first; the first item selected.
void FillWithHistory(TLComboBox* combo, const CStringW& first, const ListaCStringW& history) {
    // An empty first text adds no item. A first text that is also in the history shows twice.
    if (first.HasText()) combo->AddString(first);
    // Walks from the last entry to the first, since MakeNewest appends. History [a, b] with first
    // c gives c, b, a.
    for (int i = history.GetCount() - 1; i >= 0; --i) {
        CStringW text;
        if (history.GetAt(i, text) && text.HasText()) combo->AddString(text);
    }
    // Selects the top item, or nothing when the list is empty.
    combo->SetCurSel(combo->count() > 0 ? 0 : -1);
}

// The text becomes the newest of the history, once.
void MakeNewest(ListaCStringW& history, const CStringW& text) {
    if (!text.HasText()) return;
    // Removing before adding keeps the text in the history once. [a, b] with text a becomes [b,
    // a].
    history.RemoveText(text);
    history.Add(text);
}

} // namespace

DlgFindReplacePrendiDati::DlgFindReplacePrendiDati(QWidget* parent, const SearchParams& source)
    : OrvDialogWindow(parent, kDialogId), replaceMode_(source.replaceMode),
      search_(new TLComboBox(this, kControlSearch, true)),
      replace_(new TLComboBox(this, kControlReplace, true)),
      wholeWords_(new QCheckBox(Text(kControlWholeWords), this)),
      ignoreCase_(new QCheckBox(Text(kControlIgnoreCase), this)),
      selectedArea_(new QCheckBox(Text(kControlSelectedArea), this)) {
    params.Assign(source);
    // Search and replace mode open different help topics.
    helpTopic = replaceMode_ ? kReplaceHelpTopic : kSearchHelpTopic;
    // Cancel and Esc close with 0, which the caller reads as cancelled.
    SetCancelResult(kResultCancel);
    Number(wholeWords_, kControlWholeWords);
    Number(ignoreCase_, kControlIgnoreCase);
    Number(selectedArea_, kControlSelectedArea);
    QPushButton* find = MakeButton(kControlFind);
    find->setDefault(true);
    // Find is the default button, so Enter ends the dialog with kResultFind.
    connect(find, &QPushButton::clicked, this, [this] { Finish(kResultFind); });
    QPushButton* replaceAll = MakeButton(kControlReplaceAll);
    connect(replaceAll, &QPushButton::clicked, this, [this] { Finish(kResultReplaceAll); });

    auto* fields = new QGridLayout;
    QLabel* searchLabel = MakeLabel(kControlSearchLabel, search_);
    QLabel* replaceLabel = MakeLabel(kControlReplaceLabel, replace_);
    Number(searchLabel, kControlSearchLabel);
    Number(replaceLabel, kControlReplaceLabel);
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(search_, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replace_, 1, 1);
    fields->addWidget(wholeWords_, 2, 0, 1, 2);
    fields->addWidget(ignoreCase_, 3, 0, 1, 2);
    fields->addWidget(selectedArea_, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find);
    buttons->addWidget(replaceAll);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    search_->setMinimumWidth(240);
}

void DlgFindReplacePrendiDati::SetupWindow() {
    selectedArea_->setChecked(params.selectedArea);
    wholeWords_->setChecked(params.wholeWords);
    ignoreCase_->setChecked(params.ignoreCase);
    FillWithHistory(search_, params.compareText, params.searchHistory);
    if (replaceMode_) {
        // Only replace mode changes the caption and fills the replace list. In search mode the
        // replace list stays empty.
        setWindowTitle(QtText::ToQString(LoadLangString(kReplaceCaption)));
        FillWithHistory(replace_, params.replaceText, params.replaceHistory);
    } else {
        // The replace controls are built and laid out in both modes, and hidden here in search
        // mode. Item() may return null, hence the check.
        for (int id : {kControlReplaceLabel, kControlReplaceAll, kControlReplace})
            if (QWidget* item = Item(id)) item->hide();
    }
    // Focus goes to the search text so typing starts there.
    search_->setFocus();
}

void DlgFindReplacePrendiDati::Finish(int result) {
    params.wholeWords = wholeWords_->isChecked();
    params.ignoreCase = ignoreCase_->isChecked();
    params.selectedArea = selectedArea_->isChecked();
    // The combo's typed text is read, which can differ from the selected item.
    const CStringW searchText = search_->GetWindowText();
    MakeNewest(params.searchHistory, searchText);
    if (replaceMode_) {
        // Stored only in replace mode. In search mode `params` keeps the replace text it was
        // given.
        params.replaceText = replace_->GetWindowText();
        MakeNewest(params.replaceHistory, params.replaceText);
    }
    // Set after the histories are updated. An empty text still overwrites the previous one.
    params.SetSearchText(searchText);
    // An empty search gives 2 whichever button was pressed. The boxes are still stored, and
    // MakeNewest leaves the histories alone.
    done(searchText.HasText() ? result : kResultEmpty);
}
