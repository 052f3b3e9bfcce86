/*
 * Buffers received bytes and takes complete frames from the front, one per Next call, stopping for
 * good at the first fault.
 */
#include "services/IpcFrameReader.h"

void IpcFrameReader::Append(std::string_view bytes) {
    // After a fault nothing more is read.
    if (fault_.empty()) buffer_.append(bytes);
}

IpcFrameReader::Result IpcFrameReader::Next(IpcFrame& frame) {
    if (!fault_.empty()) return kFault;
    if (buffer_.size() < IpcFrame::kHeaderSize) return kNeedMore;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= uint32_t(uint8_t(buffer_[size_t(i)])) << (8 * i);
    // The kind byte is noted as soon as it has arrived, so a length fault still reports it; it is
    // reset to 0 when the frame is incomplete or decodes.
    if (buffer_.size() > IpcFrame::kHeaderSize) faultKind_ = uint8_t(buffer_[IpcFrame::kHeaderSize]);
    if (length == 0 || length > maxBody_) {
        fault_ = length == 0 ? "empty frame" : "frame longer than allowed";
        return kFault;
    }
    if (buffer_.size() - IpcFrame::kHeaderSize < length) {
        faultKind_ = 0;
        return kNeedMore;
    }
    std::string why;
    const bool ok = frame.DecodeBody(std::string_view(buffer_).substr(IpcFrame::kHeaderSize, length), why);
    // The frame's bytes are dropped whether or not it decoded, so the next call starts on the
    // following frame.
    buffer_.erase(0, IpcFrame::kHeaderSize + length);
    if (ok) faultKind_ = 0;
    if (!ok) {
        fault_ = why;
        return kFault;
    }
    return kFrame;
}
