#pragma once
// Test doubles of the info pane and of the in-cell editor's proposal: they
// record what the accounting code asked for and install themselves as the
// program-wide ones for their lifetime.

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "core/Utf8.h"
#include "services/CellEditorProposal.h"
#include "services/InfoPane.h"

#include <string>
#include <utility>
#include <vector>

class RecordingInfoPane : public InfoPane {
public:
    // One text entry as added: the kind ("entry", "linked", "red", "blue",
    // "redText", "blueText"), the line, the heading (or text) and the body or
    // string id; a plain entry also keeps its place, its colour and whether
    // it is a number.
    struct Entry {
        std::string kind;
        int line = 0;
        std::string heading;
        std::string body;
        int stringId = 0;
        int start = 0;
        int width = 0;
        std::string colour;
        bool numeric = false;
    };

    RecordingInfoPane() { previous_ = SetInfoPane(this); }
    ~RecordingInfoPane() override { SetInfoPane(previous_); }

    void Clear() override {
        ++clearCount;
        entries.clear();
        choices.Assign(ListaContCampo());
    }
    void SetMode(int m) override { mode = m; }
    void AddEntry(int line, int start, int width, const CStringW& text, bool numeric,
                  const CStringW& colour) override {
        Entry& entry = Add("entry", line, ToUtf8(text), ToUtf8(colour), 0);
        entry.start = start;
        entry.width = width;
        entry.colour = ToUtf8(colour);
        entry.numeric = numeric;
    }
    void AddLinkedEntry(int line, const CStringW& heading, const CStringW& body, const CStringW&) override {
        Add("linked", line, ToUtf8(heading), ToUtf8(body), 0);
    }
    void AddRedEntry(int line, const CStringW& heading, int stringId) override {
        Add("red", line, ToUtf8(heading), "", stringId);
    }
    void AddBlueEntry(int line, const CStringW& heading, int stringId) override {
        Add("blue", line, ToUtf8(heading), "", stringId);
    }
    void AddRedTextEntry(int line, const CStringW& heading, const CStringW& body) override {
        Add("redText", line, ToUtf8(heading), ToUtf8(body), 0);
    }
    void AddBlueTextEntry(int line, const CStringW& heading, const CStringW& body) override {
        Add("blueText", line, ToUtf8(heading), ToUtf8(body), 0);
    }
    void AddChoice(const ContCampo& entry) override {
        CStringW shown;
        entry.GetText(5, shown);
        if (shown.HasText()) choices.Add(entry);
    }
    void SetChoices(const ListaContCampo& entries_) override { choices.Assign(entries_); }
    void Repaint() override { ++repaintCount; }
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

    // The plain entry of line that starts at start; null when there is none.
    const Entry* At(int line, int start) const {
        for (const Entry& entry : entries)
            if (entry.kind == "entry" && entry.line == line && entry.start == start) return &entry;
        return nullptr;
    }
    // The line of the first entry of kind with that string id, or of the
    // first plain entry with that text; -1 when there is none.
    int LineOf(const std::string& kind, int stringId) const {
        for (const Entry& entry : entries)
            if (entry.kind == kind && entry.stringId == stringId) return entry.line;
        return -1;
    }
    int LineOfText(const std::string& text) const {
        for (const Entry& entry : entries)
            if (entry.kind == "entry" && entry.heading == text) return entry.line;
        return -1;
    }
    int Count(const std::string& kind) const {
        int count = 0;
        for (const Entry& entry : entries)
            count += entry.kind == kind ? 1 : 0;
        return count;
    }

    int mode = -1;
    int clearCount = 0;
    int sortCount = 0;
    int repaintCount = 0;
    std::vector<Entry> entries;
    ListaContCampo choices;

private:
    Entry& Add(const char* kind, int line, std::string heading, std::string body, int stringId) {
        Entry& entry = entries.emplace_back();
        entry.kind = kind;
        entry.line = line;
        entry.heading = std::move(heading);
        entry.body = std::move(body);
        entry.stringId = stringId;
        return entry;
    }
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
