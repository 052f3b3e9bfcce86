#pragma once
// The rows of one file-information report ("File info", the command
// language's "fileinfo", the whole-file exports). Every row carries its
// section, item and value twice: in the document's language for display and
// in English identifier form for export, so reports of files in different
// languages can be compared and exported alike.
//
// The builder keeps the texts of the row being built; the item operations
// set them and commit the row. The hash total runs over the digests of the
// tables so that two reports can be compared at a glance.

#include "core/CStringW.h"
#include "document/RigaList.h"

class ODTabDati;
class OrvCartella;

class FileInfoBuilder {
public:
    // Columns of a finished row.
    static constexpr int kSectionColumn = 1000;
    static constexpr int kIdColumn = 1001;
    static constexpr int kSectionXmlColumn = 1002;
    static constexpr int kIdXmlColumn = 1003;
    static constexpr int kDescriptionColumn = 1004;
    static constexpr int kValueColumn = 1005;
    static constexpr int kValueXmlColumn = 1006;
    // Value types of SetValue.
    enum ValueType { kValueText = 0, kValueDate = 1, kValueTime = 2, kValueAmount = 3 };
    // Row style of a title row: the default size, bold.
    static constexpr int kBoldStyle = 0x400;

    explicit FileInfoBuilder(OrvCartella* document);

    OrvCartella* GetDocument() const { return document_; }
    // The table showing the rows; null until they are shown.
    ODTabDati* GetTable() const { return table_; }
    void SetTable(ODTabDati* table) { table_ = table; }
    // Above 0: the text naming the table in place of "FileInfo".
    int GetTitleTextId() const { return titleTextId_; }
    void SetTitleTextId(int textId) { titleTextId_ = textId; }
    // The kind's logic recalculates before it reports.
    bool GetRecalculate() const { return recalculate_; }
    void SetRecalculate(bool on) { recalculate_ = on; }
    // The report was asked for by the user: the logic may ask questions.
    bool IsInteractive() const { return interactive_; }
    void SetInteractive(bool on) { interactive_ = on; }
    // The style the next committed row gets.
    int GetRowStyle() const { return rowStyle_; }
    void SetRowStyle(int style) { rowStyle_ = style; }
    const CStringW& GetHashTotal() const { return hashTotal_; }
    const RigaList& GetRows() const { return rows_; }
    RigaList& GetRows() { return rows_; }

    // Texts of the row being built.
    const CStringW& GetSection() const { return section_; }
    const CStringW& GetSectionXml() const { return sectionXml_; }
    const CStringW& GetId() const { return id_; }
    const CStringW& GetIdXml() const { return idXml_; }
    const CStringW& GetDescription() const { return description_; }
    const CStringW& GetValue() const { return value_; }
    const CStringW& GetValueXml() const { return valueXml_; }

    // Section and SectionXml from a "name;header" text.
    void SetSectionFromText(int textId);
    // The identifier forms of the two names.
    void SetSectionNames(const CStringW& name, const CStringW& xmlName);
    // Id, IdXml and Description (the header) from a "name;header" text.
    void SetItemFromText(int textId);
    // Description = name; Id and IdXml the identifier forms.
    void SetItemNames(const CStringW& name, const CStringW& xmlName);
    // Both values = value, then shaped by type: a "yyyymmdd" date shown in
    // the user's form and exported as yyyy-mm-dd, a time shown as hh:mm:ss
    // and exported with milliseconds, an amount shown with separators.
    void SetValue(const CStringW& value, int valueType);
    void SetValues(const CStringW& display, const CStringW& xml);

    // Appends the row being built with the row style.
    void CommitRow();
    // Appends a row without cells: the gap between sections.
    void AddBlankRow();

    // Items: style 0, the value, the item's texts, committed.
    void AddTypedItem(int textId, const CStringW& value, int valueType);
    void AddTextItem(int textId, const CStringW& value);
    void AddIntItem(int textId, int value);
    // As AddTextItem in bold; the bold style stays for rows committed after it.
    void AddBoldItem(int textId, const CStringW& value);
    void AddItemWithXml(int textId, const CStringW& display, const CStringW& xml, int style);
    // "Yes"/"No" in the document's language, exported in English.
    void AddYesNoItem(int textId, bool value);

    // The hash total becomes the MD5 (lower-case hex) of itself followed by
    // the digest; an empty total first takes the digest. Empty digests are
    // passed over.
    void AddToHashTotal(const CStringW& digest);

private:
    int Language() const;

    OrvCartella* document_;
    ODTabDati* table_ = nullptr;
    int titleTextId_ = 0;
    CStringW section_;
    CStringW id_;
    CStringW sectionXml_;
    CStringW idXml_;
    CStringW description_;
    CStringW value_;
    CStringW valueXml_;
    CStringW hashTotal_;
    int rowStyle_ = 0;
    bool recalculate_ = false;
    bool interactive_ = false;
    RigaList rows_;
};
