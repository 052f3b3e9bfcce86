/*
 * Writes and reads the bodies of command-socket frames. Encode lays out the kind byte and that
 * kind's fields with little-endian PutU32 and length-prefixed PutText, then puts the body length
 * in front. DecodeBody reads the same fields in the same order through FieldCursor, which records
 * only its first failure and then answers zeros and empty texts. IsCleanText is the UTF-8 check
 * both directions apply to every text.
 */
#include "services/IpcFrame.h"

namespace {

// Least significant byte first: 0x01020304 is written as the bytes 04 03 02 01.
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A length word followed by the raw bytes, with no terminator.
void PutText(std::string& out, const std::string& text) {
    PutU32(out, uint32_t(text.size()));
    out += text;
}

// Reads the body's fields in order; any shortfall sets failed and stays so.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view body) : body_(body) {}
    bool failed = false;
    std::string why;

    uint8_t U8() {
        if (!Need(1, "a value is cut short")) return 0;
        return uint8_t(body_[pos_++]);
    }
    // Assembles the bytes least significant first, matching PutU32.
    uint32_t U32() {
        if (!Need(4, "a value is cut short")) return 0;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(body_[pos_ + size_t(i)])) << (8 * i);
        pos_ += 4;
        return value;
    }
    // Any byte other than 0 or 1 fails, so only what Encode writes for a flag is accepted; a byte
    // that never arrived reads as false, keeping the earlier reason.
    bool Bool() {
        const uint8_t value = U8();
        if (!failed && value > 1) Fail("a yes/no value is neither 0 nor 1");
        return value == 1;
    }
    std::string Text() {
        const uint32_t length = U32();
        // Checking failed first keeps a length of 0 from a cut-short length word from reading on;
        // Need compares against the bytes left, so a huge length fails instead of running past the
        // body.
        if (failed || !Need(length, "a text is cut short")) return std::string();
        std::string text(body_.substr(pos_, length));
        pos_ += length;
        // The text is still returned after a failure; the caller sees failed and discards the
        // frame.
        if (!IpcFrame::IsCleanText(text)) Fail("a text is not clean UTF-8 (or holds a NUL)");
        return text;
    }
    bool AtEnd() const { return pos_ == body_.size(); }

private:
    // pos_ never passes body_.size(), so the subtraction cannot wrap.
    bool Need(size_t count, const char* message) {
        if (failed) return false;
        if (body_.size() - pos_ < count) {
            Fail(message);
            return false;
        }
        return true;
    }
    void Fail(const char* message) {
        // Only the first reason is kept; later failures just leave failed set.
        if (!failed) why = message;
        failed = true;
    }
    std::string_view body_;
    size_t pos_ = 0;
};

} // namespace

bool IpcFrame::IsCleanText(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == 0) return false;
        // Bytes below 0x80 are single-byte characters.
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t value = 0;
        // 0xC0 and 0xC1 could only start overlong two-byte forms and leads past 0xF4 only values
        // beyond U+10FFFF, so these ranges leave them out; stray continuation bytes fall to the
        // else branch.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            value = c & 0x07;
        } else {
            return false;
        }
        // n - i counts the lead byte too, so n - i <= extra means fewer continuation bytes remain
        // than the lead promises.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            value = (value << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, values past U+10FFFF and surrogates; for
        // example E0 80 80 decodes to 0, which is below 0x800.
        if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) || value > 0x10FFFF ||
            (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string IpcFrame::Encode() const {
    // Both texts are checked whatever the kind, so a text2 that is not clean makes Encode fail
    // even for a kind that does not send it.
    if (!IsCleanText(text1) || !IsCleanText(text2)) return std::string();
    std::string body;
    body.push_back(char(kind));
    switch (kind) {
    case kHello:
        PutText(body, text1);
        PutText(body, text2);
        break;
    case kExecute:
    case kRequest:
        PutText(body, text1);
        break;
    case kHelloReply:
        // A flag goes out as exactly 0 or 1, the only bytes Bool accepts.
        body.push_back(char(flag ? 1 : 0));
        break;
    case kExecuteReply:
        body.push_back(char(flag ? 1 : 0));
        PutU32(body, uint32_t(errorCode));
        PutText(body, text1);
        break;
    case kRequestReply:
        body.push_back(char(flag ? 1 : 0));
        PutText(body, text1);
        PutU32(body, uint32_t(errorCode));
        PutText(body, text2);
        break;
    // An unknown kind gives the empty result, as a bad text does.
    default:
        return std::string();
    }
    // The reply limit is applied to every kind, so client frames are held only to kMaxReplyBody
    // here.
    if (body.size() > kMaxReplyBody) return std::string();
    std::string frame;
    frame.reserve(kHeaderSize + body.size());
    // The length word counts only the body, not itself.
    PutU32(frame, uint32_t(body.size()));
    frame += body;
    return frame;
}

bool IpcFrame::DecodeBody(std::string_view body, std::string& why) {
    *this = IpcFrame();
    FieldCursor cursor(body);
    // On an empty body U8 fails and answers 0, which falls to the default case.
    kind = cursor.U8();
    switch (kind) {
    case kHello:
        text1 = cursor.Text();
        text2 = cursor.Text();
        break;
    case kExecute:
    case kRequest:
        text1 = cursor.Text();
        break;
    case kHelloReply:
        flag = cursor.Bool();
        break;
    case kExecuteReply:
        flag = cursor.Bool();
        errorCode = int32_t(cursor.U32());
        text1 = cursor.Text();
        break;
    case kRequestReply:
        flag = cursor.Bool();
        text1 = cursor.Text();
        errorCode = int32_t(cursor.U32());
        text2 = cursor.Text();
        break;
    default:
        // For an empty body the cursor's cut-short reason is reported instead of the unknown kind.
        why = cursor.failed ? cursor.why : "unknown frame kind";
        return false;
    }
    if (cursor.failed) {
        why = cursor.why;
        return false;
    }
    // Every kind's fields are exact, so any trailing byte fails the frame.
    if (!cursor.AtEnd()) {
        why = "bytes left over after the frame's fields";
        return false;
    }
    return true;
}
