#pragma once
// The export driver: obtains the options (stored, defaults, command request),
// creates the writer of the format, runs it over the tables and writes the
// file safely. Two kinds: the whole file (ArchiviaToNormale) and one table
// (ArchiviaToSingolaTabella).
//
// A target is replaced only by a complete file: the text goes to a temporary
// file in the target's folder, renamed over the target at the end. A target
// that cannot be written (a folder, a missing or read-only folder, the
// document's own file or its backup) is reported with 3061 and the path.

#include "document/PromptService.h"
#include "export/ConvertTabellaTo.h"

#include <memory>
#include <vector>

class ODTabDati;
class OrvCartella;
class OrvDataUnit;

class ArchiviaTo {
public:
    static constexpr int kSaveFailedText = 3061;

    ArchiviaTo(OrvCartella* document, int type);
    ArchiviaTo(const ArchiviaTo&) = delete;
    ArchiviaTo& operator=(const ArchiviaTo&) = delete;
    virtual ~ArchiviaTo();

    virtual bool AskOptions() = 0;
    virtual bool Export() = 0;
    virtual bool ShouldExportUnit(const OrvDataUnit* unit) const;

    bool Execute(bool askOptions);
    // The stored options of this export, the defaults when none are stored;
    // false without options.
    bool LoadOptions();
    void SetDefaultOptions();
    bool SaveOptions();

    // The dialog numbers of the option sheet's pages, in order: the format's
    // base page, the include page of a whole file, the HTML options page.
    static std::vector<int> SheetPages(int type, bool wholeFile);
    const CStringW& GetTitle() const { return title_; }

    ConvertTo_Parametri* GetOptions() { return options_.get(); }
    ConvertTabellaTo* GetWriter() { return writer_.get(); }
    const CStringW& GetExtension() const { return extension_; }
    const CStringW& GetFormatName() const { return formatName_; }

protected:
    static constexpr int kFileExistsText = 3063;
    static constexpr int kProductNameText = 3201;

    // The option sheet over the active data window on a working copy; on OK
    // (and Yes to replacing an existing output) the options are stored and
    // the document is marked modified. False, nothing stored, otherwise.
    bool RunOptionSheet(bool wholeFile);
    // The same over the given pages; the selection-only box hidden when asked.
    bool RunOptionSheet(const std::vector<int>& pages, bool hideSelection);
    // The writer's header, the tables and its footer streamed into the
    // output file, the parts after the tables; 3061 with the path when the
    // file cannot be made or a part fails, the previous target kept.
    bool WriteOutputFile(const std::vector<ODTabDati*>& tables, const std::vector<ExportPart>& parts = {});
    // 3061 with the output path, the warning dialog switched on; false.
    bool ReportSaveFailed();
    // The sheet over a working copy of the options, copied back on OK.
    virtual bool EditOptionsInSheet(const PromptService::ExportSheet& sheet);
    // With includeFileInfo: the document's file-information table becomes
    // the file-info unit.
    void MakeFileInfoUnit();
    // The document's tables that ShouldExportUnit accepts, in display order;
    // units of the same order (or none) keep their place in the document.
    std::vector<ODTabDati*> TablesToWrite() const;
    // The parameter row's second key: prefix + format name.
    CStringW StoredOptionsKey() const;

    OrvCartella* document_;
    OrvDataUnit* fileInfoUnit_ = nullptr;
    std::unique_ptr<ConvertTabellaTo> writer_;
    CStringW keyPrefix_;
    CStringW extension_;
    CStringW fileNamePrefix_;
    CStringW title_;
    CStringW formatName_;
    std::unique_ptr<ConvertTo_Parametri> options_;
    int type_;
};
