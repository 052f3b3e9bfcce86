// Fuzz entry for the command socket's frame reader: the bytes are what a peer
// sends, delivered in pieces whose sizes the first byte chooses, read once
// with the server's limit and once with the client's. Every frame read must
// write back to the same bytes and read again to the same frame.
//
// Built with libFuzzer by the "fuzz" preset; the plain driver
// (LoaderFuzzDriver.cpp) feeds the corpus to the same function in CI.

#include "LoaderFuzz.h"

#include "services/IpcFrame.h"
#include "services/IpcFrameReader.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void ReadAll(std::string_view bytes, size_t piece, uint32_t limit) {
    IpcFrameReader reader(limit);
    IpcFrame frame;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        reader.Append(bytes.substr(at, piece));
        IpcFrameReader::Result result;
        while ((result = reader.Next(frame)) == IpcFrameReader::kFrame) {
            const std::string written = frame.Encode();
            if (written.empty()) std::abort();
            IpcFrame again;
            std::string why;
            if (!again.DecodeBody(std::string_view(written).substr(IpcFrame::kHeaderSize), why) ||
                again.kind != frame.kind || again.flag != frame.flag || again.errorCode != frame.errorCode ||
                again.text1 != frame.text1 || again.text2 != frame.text2)
                std::abort();
        }
        if (result == IpcFrameReader::kFault) {
            if (reader.GetFault().empty()) std::abort();
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = size_t(data[0] % 16) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ReadAll(bytes, piece, IpcFrame::kMaxClientBody);
    ReadAll(bytes, bytes.size() + 1, IpcFrame::kMaxReplyBody);
    return 0;
}
