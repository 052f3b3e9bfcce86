// The record stream reads current records through a window of its own; these
// tests put records across the window's edges and mix record reads with the
// plain stream operations, which must see the position the callers reached.

#include "document/TipoFileKovrel.h"

#include "core/ContCampo.h"
#include "core/Utf8.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

CStringW W(const std::string& s) {
    return Utf8ToText(s);
}

// A bag of one item: key and a value of n units of ch.
ContCampo OneItem(int key, size_t n, char16_t ch) {
    ContCampo bag;
    bag.SetText(key, CStringW(std::u16string(n, ch).c_str()));
    return bag;
}

// A record as the writer lays it out: 10-byte header, units little-endian,
// masked or taken as stored.
void PutRecord(Bytes& b, unsigned tag, uint8_t level, const ContCampo& payload, bool masked) {
    const unsigned n = payload.GetLength();
    const uint8_t header[10] = {uint8_t(tag),
                                uint8_t(tag >> 8),
                                level,
                                uint8_t(masked),
                                uint8_t(n),
                                uint8_t(n >> 8),
                                uint8_t(n >> 16),
                                uint8_t(n >> 24),
                                0,
                                0};
    b.insert(b.end(), header, header + 10);
    for (unsigned i = 0; i < n; ++i) {
        const char16_t u = masked ? char16_t(payload.GetData()[i] ^ kPayloadMaskW) : payload.GetData()[i];
        b.push_back(uint8_t(u));
        b.push_back(uint8_t(u >> 8));
    }
}

struct Written {
    unsigned tag;
    int64_t offset;
    ContCampo payload;
};

class RecordWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<TipoFileKovrel> OpenBytes(const Bytes& bytes) {
        const std::string path = folder_ / "records.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto file = std::make_unique<TipoFileKovrel>(W(path));
        EXPECT_TRUE(file->Open(TipoFile::kRead, false));
        return file;
    }

    // Records of the given value sizes, every other one masked, with the
    // offset of each.
    static Bytes MakeRecords(const std::vector<size_t>& sizes, std::vector<Written>& written) {
        Bytes b;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const unsigned tag = unsigned(i + 1);
            ContCampo payload =
                sizes[i] == 0 ? ContCampo() : OneItem(int(i % 7 + 1), sizes[i], char16_t(u'a' + i % 26));
            written.push_back({tag, int64_t(b.size()), payload});
            PutRecord(b, tag, uint8_t(i % 3), payload, i % 2 == 0);
        }
        return b;
    }

    TempFolder folder_;
};

TEST_F(RecordWindowTest, RecordsAcrossTheWindowEdgesAndLargerThanItReadBackWithTheirPositions) {
    // Sizes in units that move the record edges across the 64 KiB window at
    // different places, a payload of 1.5 windows, empty payloads and small ones
    // (which share one reused buffer) in between.
    std::vector<size_t> sizes;
    for (size_t i = 0; i < 40; ++i)
        sizes.push_back(i % 5 == 0 ? 0 : 1000 + 37 * i);
    sizes.push_back(49152);
    for (size_t i = 0; i < 300; ++i)
        sizes.push_back(i % 4 == 0 ? 60 : 5 + i % 50);
    sizes.push_back(32765); // a payload of exactly one window
    sizes.push_back(8);
    std::vector<Written> written;
    const Bytes bytes = MakeRecords(sizes, written);
    auto file = OpenBytes(bytes);
    for (const Written& w : written) {
        SCOPED_TRACE(w.tag);
        EXPECT_EQ(file->GetPosition(), w.offset);
        ASSERT_TRUE(file->ReadRecord());
        EXPECT_EQ(file->GetTag(), int(w.tag));
        EXPECT_EQ(file->GetLevel(), int((w.tag - 1) % 3));
        EXPECT_TRUE(file->GetPayload().Equals(w.payload));
    }
    EXPECT_EQ(file->GetPosition(), int64_t(bytes.size()));
    EXPECT_FALSE(file->IsEof()); // no read has met the end yet
    EXPECT_FALSE(file->ReadRecord());
    EXPECT_TRUE(file->IsEof());
}

TEST_F(RecordWindowTest, StreamOperationsAfterRecordReadsStartWhereTheCallersAre) {
    std::vector<Written> written;
    const Bytes bytes = MakeRecords({10, 20, 30, 40, 50}, written);
    auto file = OpenBytes(bytes);
    ASSERT_TRUE(file->ReadRecord());
    ASSERT_TRUE(file->ReadRecord());
    // The raw bytes of the third record's header, though the window read on.
    uint8_t header[10] = {};
    ASSERT_TRUE(file->ReadRaw(header, 1, sizeof header));
    EXPECT_EQ(Bytes(header, header + 10),
              Bytes(bytes.begin() + written[2].offset, bytes.begin() + written[2].offset + 10));
    // Back to the second record by seeking, then records again.
    ASSERT_TRUE(file->Seek(written[1].offset));
    for (size_t i = 1; i < written.size(); ++i) {
        ASSERT_TRUE(file->ReadRecord());
        EXPECT_EQ(file->GetTag(), int(written[i].tag));
        EXPECT_TRUE(file->GetPayload().Equals(written[i].payload));
    }
    // A record that starts at an odd offset (after a stray byte) reads as well.
    Bytes odd{0x55};
    std::vector<Written> more;
    const Bytes records = MakeRecords({3, 70, 5}, more);
    odd.insert(odd.end(), records.begin(), records.end());
    auto shifted = OpenBytes(odd);
    ASSERT_TRUE(shifted->Seek(1));
    for (const Written& w : more) {
        ASSERT_TRUE(shifted->ReadRecord());
        EXPECT_TRUE(shifted->GetPayload().Equals(w.payload));
    }
}

TEST_F(RecordWindowTest, APayloadKeptByAReaderSurvivesTheRecordsAfterIt) {
    std::vector<Written> written;
    // Small ones go through one reused buffer, the large one does not.
    const Bytes bytes = MakeRecords({4, 6, 200, 5}, written);
    auto file = OpenBytes(bytes);
    std::vector<ContCampo> kept;
    for (size_t i = 0; i < written.size(); ++i) {
        ASSERT_TRUE(file->ReadRecord());
        kept.push_back(file->GetPayload());
    }
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(kept[i].Equals(written[i].payload)) << i;
}

TEST_F(RecordWindowTest, ARecordCutShortByTheEndFailsAndLeavesTheStreamAtTheEnd) {
    std::vector<Written> written;
    Bytes bytes = MakeRecords({30000, 12}, written);
    // The second record's header is there, its payload is cut off; the size
    // check refuses it before reading.
    bytes.resize(size_t(written[1].offset) + 12);
    auto file = OpenBytes(bytes);
    ASSERT_TRUE(file->ReadRecord());
    EXPECT_FALSE(file->ReadRecord());
    EXPECT_EQ(file->GetTag(), 0);
    EXPECT_TRUE(file->GetPayload().IsEmpty());
    // A header cut short: everything up to the end counts as read.
    bytes.resize(size_t(written[1].offset) + 4);
    auto cut = OpenBytes(bytes);
    ASSERT_TRUE(cut->ReadRecord());
    EXPECT_FALSE(cut->ReadRecord());
    EXPECT_EQ(cut->GetPosition(), int64_t(bytes.size()));
    EXPECT_TRUE(cut->IsEof());
}

} // namespace
