#pragma once
// One frame of the command socket: a u32 little-endian length of what follows,
// a u8 kind and the kind's fields (u8 and i32 values, texts as u32 length +
// UTF-8). Texts travel as UTF-8 bytes here; the server converts them where it
// runs a command. Encode writes a frame; DecodeBody checks a received body
// against its kind's fields exactly (no field missing, nothing left over).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class IpcFrame {
public:
    enum Kind : uint8_t {
        kHello = 1,           // service, topic
        kExecute = 2,         // data
        kRequest = 3,         // item
        kHelloReply = 0x81,   // accepted
        kExecuteReply = 0x82, // processed, error code, error text
        kRequestReply = 0x83, // has data, data, error code, error text
    };
    // Largest body a client may send and the server may answer.
    static constexpr uint32_t kMaxClientBody = 64u * 1024u;
    static constexpr uint32_t kMaxReplyBody = 64u * 1024u * 1024u;
    static constexpr size_t kHeaderSize = 4;

    uint8_t kind = 0;
    // accepted / processed / has data.
    bool flag = false;
    int32_t errorCode = 0;
    // Hello: service and topic; execute, request: the data; execute reply:
    // text1 the error text; request reply: the data and the error text.
    std::string text1;
    std::string text2;

    static bool IsClientKind(uint8_t kind) { return kind >= kHello && kind <= kRequest; }
    static bool IsReplyKind(uint8_t kind) { return kind >= kHelloReply && kind <= kRequestReply; }

    // The whole frame with its length word; empty when a text is not valid
    // UTF-8 or holds a NUL, or the body would exceed kMaxReplyBody.
    std::string Encode() const;
    // body: the bytes after the length word (kind first). False with why set
    // when the kind is unknown, a field is cut, a text is not valid UTF-8 or
    // holds a NUL, or bytes are left over.
    bool DecodeBody(std::string_view body, std::string& why);

    // Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF)
    // without NUL.
    static bool IsCleanText(std::string_view text);
};
