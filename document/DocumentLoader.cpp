/*
 * Reads a document file by checking its header and first record, sizing the progress bar to the
 * file, and choosing the reader by format version: a conversion for the older formats, or the
 * record-tree reader for the current one. A load that succeeds ends by binding the document to its
 * logic through FinishLoad. Save writes a fresh header and then the record tree. The free
 * functions spot a headerless version-2.02 file from its first six bytes and hand its import to
 * Version2Import.
 */
#include "document/DocumentLoader.h"

#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "core/LangString.h"
#include "core/TipoFile.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/TipoFileKovrel.h"
#include "document/Version2Import.h"

#include <climits>

namespace {

// Format versions told apart by Load.
constexpr int kVersion300 = 300;
constexpr int kVersion400 = 400;
// Version-2.02 record header: tag, level (16-bit each), length.
constexpr int kVersion2HeaderSize = 6;

CStringW IntText(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

void ReportWithPath(const CStringW& path, const CStringW& text, int helpId) {
    if (MsgMgr* messages = GetMsgMgr())
        messages->AddMessage(
            MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, path, text, helpId));
}

} // namespace

DocumentLoader::DocumentLoader(TipoFileKovrel* file, OrvCartella* document)
    : file_(file), document_(document) {
    // Without a document the header keeps its default file type until Save or a read sets one.
    if (document_) header_.SetFileType(document_->GetFileType());
}

bool DocumentLoader::Load() {
    // A conversion's report outlives the rechecks the load runs.
    MsgMgr::KeepScope keep(GetMsgMgr());
    if (!file_ || !ReadDocumentFileHeader(*file_, header_)) return false;
    file_->SetFormatVersion(header_.formatVersion);
    if (!file_->ReadRecord()) return false;

    const int64_t size = file_->GetKnownFileSize();
    // Scales file positions into the bar's int range: a 5,000,000,000-byte file gives
    // 5e9/2147483647 + 1 = 3, so the bar's range is about 1.67e9.
    progressScale_ = size > INT_MAX ? size / INT_MAX + 1 : 1;
    ProgressScope progress(int(size / progressScale_), kLoadingText);

    const int v = header_.formatVersion;
    const int s = header_.subVersion;
    bool result = false;
    // Formats 0 and 300 go to the 3.00 conversion only with sub-version 0; any other version that
    // matches no branch leaves result false.
    if ((v == 0 || v == kVersion300) && s == 0) {
        result = UpgradeFromVersion300();
    } else if (v == kVersion400) {
        result = UpgradeFromVersion400();
    } else if (v == TipoFileKovrel::kCurrentFormatVersion) {
        if (s != 0) ReportVersionMessage(kSubVersionWarning);
        result = document_ && ReadDocument();
    }
    // The unsigned cast makes a negative version count as newer than the current one too.
    if (unsigned(v) > unsigned(TipoFileKovrel::kCurrentFormatVersion))
        ReportVersionMessage(kNewerVersionMessage);
    if (result) result = FinishLoad();
    return result;
}

bool DocumentLoader::FinishLoad() {
    if (!document_ || !document_->BindAfterLoad()) return false;
    document_->ReadBaseData();
    if (OrvAction* logic = document_->GetAction()) logic->UpgradeAfterLoad();
    return true;
}

bool DocumentLoader::Save() {
    if (!file_ || !document_) return false;
    // Every file written carries a fresh header of the document's type, also
    // when this loader read a header with a sub-version before.
    header_ = DocumentFileHeader();
    header_.SetFileType(document_->GetFileType());
    return WriteDocumentFileHeader(*file_, header_) && WriteDocument();
}

void DocumentLoader::SetPasswordCheck(bool check, const CStringW* given) {
    checkPassword_ = check;
    // A null password is stored as an empty string.
    givenPassword_ = given ? *given : CStringW();
}

void DocumentLoader::ReportVersionMessage(int textId) const {
    CStringW version = IntText(header_.formatVersion);
    version += u'.';
    version += IntText(header_.subVersion);
    CStringW text = LoadLangString(textId);
    text.ReplaceFirst(CStringW(u"@1"), version);
    ReportWithPath(file_->GetPath(), text, textId);
}

void DocumentLoader::ShowReadPosition() {
    ProgressIndicator* progress = GetProgressIndicator();
    if (!progress) return;
    const int64_t position = file_->GetPosition();
    // A negative position is not shown, and the bar keeps its last value; dividing by the same
    // scale as Load keeps the position within the bar's range.
    if (position >= 0) progress->SetPosition(int(position / progressScale_));
}

bool IsVersion2File(const CStringW& path) {
    TipoFile file(path);
    if (!file.Open(TipoFile::kRead, false)) return false;
    uint8_t h[kVersion2HeaderSize] = {};
    // A file shorter than six bytes fails here and is not taken as version 2.
    if (!file.ReadRaw(h, 1, sizeof h)) return false;
    // Tag and level are little-endian 16-bit values, and the level is read as signed.
    const int tag = h[0] | (h[1] << 8);
    const int level = int16_t(uint16_t(h[2] | (h[3] << 8)));
    return tag == DocumentLoader::kTagVersion2Start && level == 0;
}

std::unique_ptr<OrvCartella> ImportVersion2File(const CStringW& path, const CStringW* password, bool checkPassword,
                                                bool* passwordRefused) {
    return Version2Import::Run(path, password, checkPassword, passwordRefused);
}
