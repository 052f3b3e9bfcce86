#pragma once
// Test doubles of the info pane and of the in-cell editor's proposal: they
// record what the accounting code asked for and install themselves as the
// program-wide ones for their lifetime.

#include "services/InfoPane.h"
#include "services/CellEditorProposal.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "core/Utf8.h"

#include <string>
#include <vector>

class RecordingInfoPane : public InfoPane {
public:
    // One text entry as added: the kind ("entry", "linked", "red", "blue",
    // "redText", "blueText"), the line, the heading (or text) and the body or
    // string id.
    struct Entry {
        std::string kind;
        int line = 0;
        std::string heading;
        std::string body;
        int stringId = 0;
    };

    RecordingInfoPane() { previous_ = SetInfoPane(this); }
    ~RecordingInfoPane() override { SetInfoPane(previous_); }

    void Clear() override {
        ++clearCount;
        entries.clear();
        choices.Assign(ListaContCampo());
    }
    void SetMode(int m) override { mode = m; }
    void AddEntry(int line, int, int, const CStringW& text, bool, const CStringW& colour) override {
        entries.push_back({"entry", line, ToUtf8(text), ToUtf8(colour), 0});
    }
    void AddLinkedEntry(int line, const CStringW& heading, const CStringW& body, const CStringW&) override {
        entries.push_back({"linked", line, ToUtf8(heading), ToUtf8(body), 0});
    }
    void AddRedEntry(int line, const CStringW& heading, int stringId) override {
        entries.push_back({"red", line, ToUtf8(heading), "", stringId});
    }
    void AddBlueEntry(int line, const CStringW& heading, int stringId) override {
        entries.push_back({"blue", line, ToUtf8(heading), "", stringId});
    }
    void AddRedTextEntry(int line, const CStringW& heading, const CStringW& body) override {
        entries.push_back({"redText", line, ToUtf8(heading), ToUtf8(body), 0});
    }
    void AddBlueTextEntry(int line, const CStringW& heading, const CStringW& body) override {
        entries.push_back({"blueText", line, ToUtf8(heading), ToUtf8(body), 0});
    }
    void AddChoice(const ContCampo& entry) override {
        CStringW shown;
        entry.GetText(5, shown);
        if (shown.HasText()) choices.Add(entry);
    }
    void SetChoices(const ListaContCampo& entries_) override { choices.Assign(entries_); }
    CStringW SortEntries() override {
        ++sortCount;
        StruCampiChiaviSort byKey8;
        byKey8.key[0] = 8;
        choices.Sort(byKey8);
        return choices.GetCount() > 0 ? ChoiceText(0, 7) : CStringW();
    }

    // Key of the choice at index, as UTF-8 / as text.
    CStringW ChoiceText(int index, int key) const {
        ContCampo bag;
        CStringW text;
        if (choices.GetAt(index, bag)) bag.GetText(key, text);
        return text;
    }
    std::string Choice(int index, int key) const { return ToUtf8(ChoiceText(index, key)); }

    int mode = -1;
    int clearCount = 0;
    int sortCount = 0;
    std::vector<Entry> entries;
    ListaContCampo choices;

private:
    static std::string ToUtf8(const CStringW& text) { return TextToUtf8(text); }
    InfoPane* previous_ = nullptr;
};

class RecordingEditorProposal : public CellEditorProposal {
public:
    RecordingEditorProposal() { previous_ = SetCellEditorProposal(this); }
    ~RecordingEditorProposal() override { SetCellEditorProposal(previous_); }
    void SetProposal(const CStringW& text) override { proposals.push_back(TextToUtf8(text)); }
    std::vector<std::string> proposals;

private:
    CellEditorProposal* previous_ = nullptr;
};
