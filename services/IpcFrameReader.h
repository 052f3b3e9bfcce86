#pragma once
// Cuts a byte stream of the command socket into frames. Bytes are appended as
// they arrive; Next hands out each complete frame, checked against its kind.
// The first fault (a length over the limit, a zero length, a body that does
// not decode) is final: the connection it came from is to be closed.

#include "services/IpcFrame.h"

#include <string>
#include <string_view>

class IpcFrameReader {
public:
    enum Result { kFrame, kNeedMore, kFault };

    // maxBody: IpcFrame::kMaxClientBody on the server, kMaxReplyBody on the client.
    explicit IpcFrameReader(uint32_t maxBody) : maxBody_(maxBody) {}

    void Append(std::string_view bytes);
    Result Next(IpcFrame& frame);
    // True while a frame has begun and is not complete.
    bool HasPartialFrame() const { return !buffer_.empty(); }
    // The kind byte of the frame begun and not complete, 0 when not yet known.
    uint8_t GetPartialKind() const {
        return buffer_.size() > IpcFrame::kHeaderSize ? uint8_t(buffer_[IpcFrame::kHeaderSize]) : 0;
    }
    const std::string& GetFault() const { return fault_; }
    // The kind byte of the frame that caused the fault, 0 when it never arrived.
    uint8_t GetFaultKind() const { return faultKind_; }

private:
    uint32_t maxBody_;
    std::string buffer_;
    std::string fault_;
    uint8_t faultKind_ = 0;
};
