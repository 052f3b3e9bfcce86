#pragma once
// The program's file: a buffered stream on a path with a remembered error
// code, reads into reusable buffers, exact writes, and a second handle that
// keeps the file locked against other writers while a document is open.
//
// Reads fail whenever fewer bytes than asked for could be read: a record cut
// short by the end of a damaged file must not be taken for a whole one. A
// count larger than what is left of a regular file is refused before any
// buffer is allocated for it.
//
// lastError is 0, an errno value, or 1 for IsEof without a stream. After a
// failed operation on an open stream it is the errno of the failing call, or 0
// when the stream only met the end of the file.

#include "core/CStringA.h"
#include "core/CStringW.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class TipoFile {
public:
    static constexpr size_t kStreamBufferSize = 8192;
    static constexpr size_t kRecordHeaderSize = 10;
    // Open modes; any other number makes Open fail.
    enum Mode { kRead = 0, kWrite = 1, kAppend = 2, kReadUpdate = 3, kWriteUpdate = 4, kAppendUpdate = 5 };

    explicit TipoFile(const CStringW& path);
    virtual ~TipoFile();
    TipoFile(const TipoFile&) = delete;
    TipoFile& operator=(const TipoFile&) = delete;

    // Virtual in this order; the record streams override them.
    virtual bool Close();
    virtual void UpdateErrorState();
    virtual bool Open(int mode, bool text);

    bool SetPath(const CStringW& path);
    const CStringW& GetPath() const { return m_path; }
    const CStringW& GetOpenMode() const { return m_openMode; }
    int GetLastError() const { return m_lastError; }
    bool IsOpen() const { return m_stream != nullptr; }

    // Position and end of file (64-bit offsets). A stream that reads ahead
    // answers the position its callers have reached.
    bool IsEof();
    virtual int64_t GetPosition() const;
    bool Seek(int64_t offset);
    bool SeekEnd();
    // Length of the open file as stored (bytes still in the stream buffer not
    // counted) when it is a regular file; -1 otherwise.
    int64_t GetOpenFileSize() const;

    // Reading
    bool ReadBytes(CStringA& out, int count);
    // count UTF-16 units stored little-endian, zero units included.
    bool ReadUnits(CStringW& out, int count);
    bool ReadRaw(void* destination, size_t elementSize, size_t count);
    // destination must hold count + 1 bytes: count bytes and a terminating 0.
    bool ReadInto(char* destination, int count);
    bool ReadByte(uint8_t& out);
    bool ReadUnit(char16_t& out);

    // Writing: a write counts only when every element was written.
    bool WriteBytes(const void* data, size_t elementSize, size_t count);
    bool WriteRecordHeader(const std::array<uint8_t, kRecordHeaderSize>& header);
    bool WriteUnits(const CStringW& text);
    bool WriteNarrowText(const CStringA& text, bool toUtf8);
    bool WriteLineEnd();

    // Share lock: a read-only handle that denies other writers.
    bool LockAgainstWriters();
    bool ReleaseShareLock();
    // Takes over a handle that already denies writers (one taken on a file
    // before it was renamed to this path); it is closed with the lock.
    void AdoptShareLock(int handle);
    // Exchanges an adopted lock from FileSystem::OpenShareLock for the writers'
    // lock and back, in place (a save that replaces the file holds it without
    // a moment's gap). False, the lock unchanged, when another handle holds the
    // file or there is no such lock.
    bool ExchangeShareLock(bool writers);
    bool HasShareLock() const { return m_shareLock >= 0; }

protected:
    FILE* Stream() const { return m_stream; }
    // Called before every stream operation of this class: a stream that
    // reads ahead puts the stream back where its callers are.
    virtual void SyncStreamPosition() {}

private:
    // Keeps errno of a failed call for UpdateErrorState, then updates; false.
    bool Fail();
    // Refusal of an argument before the stream was touched; false.
    bool Refuse(int error);
    // Bytes left from the current position of a regular file; -1 when unknown.
    int64_t RemainingBytes() const;
    // False when a large read of n bytes cannot be satisfied by a regular file.
    bool FitsInFile(size_t n) const;
    // Reads exactly n bytes into p; false after a short read.
    bool ReadExactly(void* p, size_t n);
    bool EnsureByteBuffer(size_t count);
    bool EnsureUnitBuffer(size_t count);
    void FreeReadBuffers();

    CStringW m_path;
    CStringW m_openMode;
    int m_lastError = 0;
    int m_failedErrno = 0;
    // The share lock's descriptor; -1 when none.
    int m_shareLock = -1;
    FILE* m_stream = nullptr;
    std::unique_ptr<char[]> m_streamBuffer;
    std::unique_ptr<char[]> m_byteBuffer;
    size_t m_byteBufferSize = 0;
    std::unique_ptr<char16_t[]> m_unitBuffer;
    size_t m_unitBufferSize = 0;
};
