// The command socket's frames: what the writer writes the reader gives back,
// and every malformed body or stream is refused with a reason, never read past.
#include "services/IpcFrame.h"
#include "services/IpcFrameReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Encodes value as four bytes, least significant first: 0x01020304 becomes 04 03 02 01, the order
// the reader expects for every length word.
std::string U32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A text field as the decoder reads it: a four-byte length, then that many bytes, so Text("ok") is
// 02 00 00 00 followed by o and k.
std::string Text(const std::string& text) {
    return U32(uint32_t(text.size())) + text;
}

// Adds the stream-level length before a body. The kind byte counts as body, so a 5-byte body
// becomes 9 bytes on the wire.
std::string Framed(const std::string& body) {
    return U32(uint32_t(body.size())) + body;
}

// Sets the fields directly rather than through an encoder, so tests can also build frames the
// writer must refuse, such as an unknown kind.
IpcFrame Make(uint8_t kind, bool flag, int32_t code, std::string text1, std::string text2) {
    IpcFrame frame;
    frame.kind = kind;
    frame.flag = flag;
    frame.errorCode = code;
    frame.text1 = std::move(text1);
    frame.text2 = std::move(text2);
    return frame;
}

} // namespace

// Every kind is encoded and joined into one stream, then fed back. Each frame must return in order
// with all five fields unchanged, including empty texts, a negative error code and non-ASCII
// UTF-8.
TEST(IpcFrameTest, EveryKindComesBackThroughTheReader) {
    const std::vector<IpcFrame> frames = {
        Make(IpcFrame::kHello, false, 0, "Orvane50", "CONNECT"),
        Make(IpcFrame::kExecute, false, 0, "cmd=file_show cmd_file=\"/a b/t.qv2\"", ""),
        Make(IpcFrame::kRequest, false, 0, "GETCELL;/tmp/Zürich €.qv2;Transactions;1;Amount;XML", ""),
        Make(IpcFrame::kRequest, false, 0, "", ""),
        Make(IpcFrame::kHelloReply, true, 0, "", ""),
        Make(IpcFrame::kExecuteReply, false, 11, "011: COMMAND ERROR:", ""),
        Make(IpcFrame::kRequestReply, true, 7, "007: COMMAND ERROR:Row not found",
             "007: COMMAND ERROR:Row not found"),
        Make(IpcFrame::kRequestReply, false, -1, "", "\xF0\x9F\x98\x80"),
    };
    std::string stream;
    for (const IpcFrame& frame : frames) {
        const std::string bytes = frame.Encode();
        // An empty encoding means the writer refused the frame, so a refusal here is a fault in
        // the test data.
        ASSERT_FALSE(bytes.empty()) << int(frame.kind);
        stream += bytes;
    }
    // Delivered a byte at a time, as a slow peer would.
    IpcFrameReader reader(IpcFrame::kMaxReplyBody);
    std::vector<IpcFrame> read;
    IpcFrame frame;
    for (const char byte : stream) {
        reader.Append(std::string_view(&byte, 1));
        // Drains every frame the last byte completed; the loop stops as soon as Next has no whole
        // frame to give.
        while (reader.Next(frame) == IpcFrameReader::kFrame)
            read.push_back(frame);
    }
    // After the final byte nothing may stay buffered, which proves no frame was left half-read.
    EXPECT_FALSE(reader.HasPartialFrame());
    ASSERT_EQ(read.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].kind, frames[i].kind);
        EXPECT_EQ(read[i].flag, frames[i].flag);
        EXPECT_EQ(read[i].errorCode, frames[i].errorCode);
        EXPECT_EQ(read[i].text1, frames[i].text1);
        EXPECT_EQ(read[i].text2, frames[i].text2);
    }
}

// Each body goes straight to DecodeBody without its length prefix and must be refused with a
// non-empty reason. Refusal covers fields cut short, bytes after the last field, a NUL, and text
// that is not well-formed UTF-8.
TEST(IpcFrameTest, MalformedBodiesAreRefused) {
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"unknown kind", std::string("\x07", 1) + Text("x")},
        {"kind only", std::string("\x02", 1)},
        {"text cut short", std::string("\x02", 1) + U32(10) + "abc"},
        {"length word cut", std::string("\x02", 1) + std::string("\x01\x00", 2)},
        {"second text missing", std::string("\x01", 1) + Text("Orvane50")},
        {"bytes left over", std::string("\x03", 1) + Text("a") + "z"},
        {"NUL in a text", std::string("\x02", 1) + Text(std::string("a\0b", 3))},
        {"lone continuation byte", std::string("\x02", 1) + Text("a\x80")},
        {"overlong slash", std::string("\x02", 1) + Text("\xC0\xAF")},
        {"surrogate", std::string("\x02", 1) + Text("\xED\xA0\x80")},
        {"past U+10FFFF", std::string("\x02", 1) + Text("\xF4\x90\x80\x80")},
        {"cut sequence at the end", std::string("\x02", 1) + Text("\xE2\x82")},
        {"yes/no value 2", std::string("\x81\x02", 2)},
        {"reply code cut", std::string("\x82\x01", 2) + std::string("\x00\x00", 2)},
    };
    for (const auto& c : cases) {
        IpcFrame frame;
        std::string why;
        EXPECT_FALSE(frame.DecodeBody(c.body, why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// The stream is appended whole and read until Next stops returning kFrame, and that stop must be
// kFault. The fault names the offending frame's kind byte, or 0 when no kind byte was reached, as
// with an empty frame or a lone length. A length over the limit is refused, yet the kind byte
// after it, 2 here, is still named.
TEST(IpcFrameTest, TheReaderStopsAtTheFirstFaultAndNamesTheKind) {
    const struct {
        const char* name;
        uint32_t limit;
        std::string stream;
        uint8_t faultKind;
    } cases[] = {
        {"empty frame", IpcFrame::kMaxClientBody, U32(0), 0},
        {"over the client limit", IpcFrame::kMaxClientBody, U32(IpcFrame::kMaxClientBody + 1) + "\x02", 2},
        {"huge length, nothing else", IpcFrame::kMaxReplyBody, U32(0xFFFFFFFFu), 0},
        {"bad text in a request", IpcFrame::kMaxClientBody, Framed(std::string("\x03", 1) + Text("\xFF")), 3},
        {"good frame, then garbage", IpcFrame::kMaxClientBody,
         Framed(std::string("\x02", 1) + Text("ok")) + Framed(std::string("\x09", 1)), 9},
    };
    for (const auto& c : cases) {
        IpcFrameReader reader(c.limit);
        reader.Append(c.stream);
        IpcFrame frame;
        IpcFrameReader::Result result;
        while ((result = reader.Next(frame)) == IpcFrameReader::kFrame) {
        }
        EXPECT_EQ(result, IpcFrameReader::kFault) << c.name;
        EXPECT_EQ(reader.GetFaultKind(), c.faultKind) << c.name;
        EXPECT_FALSE(reader.GetFault().empty()) << c.name;
        // A fault is final: later bytes, even a good frame, are not read.
        reader.Append(Framed(std::string("\x02", 1) + Text("later")));
        EXPECT_EQ(reader.Next(frame), IpcFrameReader::kFault) << c.name;
    }
}

// The limit counts the body alone. The assert implies an execute body is one kind byte, a
// four-byte length and the text, so kMaxClientBody - 5 text bytes fill it exactly and the frame is
// kHeaderSize longer.
TEST(IpcFrameTest, AFrameAtTheLimitIsReadAndTheWriterRefusesWhatCannotTravel) {
    const std::string data(IpcFrame::kMaxClientBody - 5, 'x');
    const IpcFrame request = Make(IpcFrame::kExecute, false, 0, data, "");
    const std::string bytes = request.Encode();
    ASSERT_EQ(bytes.size(), IpcFrame::kHeaderSize + IpcFrame::kMaxClientBody);
    IpcFrameReader reader(IpcFrame::kMaxClientBody);
    reader.Append(bytes);
    IpcFrame frame;
    ASSERT_EQ(reader.Next(frame), IpcFrameReader::kFrame);
    EXPECT_EQ(frame.text1, data);

    // Encode returns an empty string rather than bytes for invalid UTF-8, an embedded NUL or a
    // kind it does not know.
    EXPECT_EQ(Make(IpcFrame::kRequest, false, 0, "bad\xFF", "").Encode(), "");
    EXPECT_EQ(Make(IpcFrame::kRequest, false, 0, std::string("a\0", 2), "").Encode(), "");
    EXPECT_EQ(Make(0x42, false, 0, "", "").Encode(), "");
}
