/*
 * Builds the rows of one file-information report a row at a time: the Set operations fill the
 * member texts of the pending row, and CommitRow copies them into a new RowRecord with the current
 * row style and appends it to rows_. The item helpers set style, value and item texts, then
 * commit, so section texts set earlier stay on every later row until they are set again. Names
 * come from texts in the document's language, and the hash total chains MD5 digests.
 */
#include "document/FileInfoBuilder.h"

#include "document/NameParts.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

#include <utility>

namespace {

// Text ids of the answers AddYesNoItem shows.
constexpr int kYesText = 3748;
constexpr int kNoText = 3749;

// Returns the identifier form as a new string, so the setters can assign it in one step.
CStringW Identifier(const CStringW& text) {
    CStringW out;
    text.ToIdentifier(out, false);
    return out;
}

} // namespace

FileInfoBuilder::FileInfoBuilder(OrvCartella* document) : document_(document) {}

// Without a document the language is 0, and NameParts and LoadTextInLanguage get 0.
int FileInfoBuilder::Language() const {
    return document_ ? document_->GetBaseData().LangID_current : 0;
}

void FileInfoBuilder::SetSectionFromText(int textId) {
    const NameParts parts(textId, Language());
    section_ = parts.Name;
    sectionXml_ = parts.XmlName;
}

void FileInfoBuilder::SetSectionNames(const CStringW& name, const CStringW& xmlName) {
    section_ = Identifier(name);
    sectionXml_ = Identifier(xmlName);
}

void FileInfoBuilder::SetItemFromText(int textId) {
    const NameParts parts(textId, Language());
    id_ = parts.Name;
    idXml_ = parts.XmlName;
    description_ = parts.Header;
}

void FileInfoBuilder::SetItemNames(const CStringW& name, const CStringW& xmlName) {
    description_ = name;
    id_ = Identifier(name);
    idXml_ = Identifier(xmlName);
}

// Both copies start as the raw value; a date or time reshapes each copy its own way, an amount
// changes only the display, and text or any other type leaves both as given.
void FileInfoBuilder::SetValue(const CStringW& value, int valueType) {
    value_ = value;
    valueXml_ = value;
    switch (valueType) {
    case kValueDate:
        value_.FormatLocaleDateFullYear();
        valueXml_.FormatIsoDate();
        break;
    case kValueTime:
        value_.FormatTimeSeconds();
        valueXml_.FormatTimeWithMs();
        break;
    case kValueAmount:
        value_.InsertThousandsSeparators();
        break;
    default:
        break;
    }
}

void FileInfoBuilder::SetValues(const CStringW& display, const CStringW& xml) {
    value_ = display;
    valueXml_ = xml;
}

// All seven texts are written, so a row repeats whatever the pending texts still hold from earlier
// rows.
void FileInfoBuilder::CommitRow() {
    RowRecord row;
    const std::pair<int, const CStringW*> cells[] = {
        {kSectionColumn, &section_},         {kIdColumn, &id_},
        {kSectionXmlColumn, &sectionXml_},   {kIdXmlColumn, &idXml_},
        {kDescriptionColumn, &description_}, {kValueColumn, &value_},
        {kValueXmlColumn, &valueXml_},
    };
    for (const auto& [column, text] : cells)
        row.SetCellText(column, *text);
    row.SetStyle(rowStyle_);
    rows_.Append(row, true);
}

void FileInfoBuilder::AddBlankRow() {
    rows_.Append(RowRecord(), true);
}

// Style is reset to 0 first, which ends a bold style left by AddBoldItem or AddItemWithXml.
void FileInfoBuilder::AddTypedItem(int textId, const CStringW& value, int valueType) {
    rowStyle_ = 0;
    SetValue(value, valueType);
    SetItemFromText(textId);
    CommitRow();
}

void FileInfoBuilder::AddTextItem(int textId, const CStringW& value) {
    AddTypedItem(textId, value, kValueText);
}

void FileInfoBuilder::AddIntItem(int textId, int value) {
    CStringW text;
    text.SetInt(value, true);
    AddTypedItem(textId, text, kValueText);
}

void FileInfoBuilder::AddBoldItem(int textId, const CStringW& value) {
    AddItemWithXml(textId, value, value, kBoldStyle);
}

// The style stays in rowStyle_ for any later CommitRow.
void FileInfoBuilder::AddItemWithXml(int textId, const CStringW& display, const CStringW& xml, int style) {
    rowStyle_ = style;
    SetValues(display, xml);
    SetItemFromText(textId);
    CommitRow();
}

void FileInfoBuilder::AddYesNoItem(int textId, bool value) {
    const int answer = value ? kYesText : kNoText;
    AddItemWithXml(textId, LoadTextInLanguage(answer, Language()),
                   LoadTextInLanguage(answer, NameParts::kEnglish), 0);
}

// Example: empty total and digest D give total D, then MD5 of D followed by D; a later digest E
// gives MD5 of that total followed by E. The same digests added in another order give another
// total.
void FileInfoBuilder::AddToHashTotal(const CStringW& digest) {
    if (!digest.HasText()) return;
    if (!hashTotal_.HasText()) hashTotal_ = digest;
    CStringW joined = hashTotal_;
    joined += digest;
    joined.GetMd5Hex(hashTotal_, false);
}
