#pragma once

#include "datafiles/DataFile.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/FieldCodec.h"
#include "datafiles/OpenedFile.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace halvex {

// The most records a series file (photometry, DNA/protein, multi-wavelength, quantitation) is
// read with: far above any measured series, and small enough that the largest such file reads
// in a fraction of a second (100000 DNA/protein records, the largest, take 57 MB).
inline constexpr int32_t kMaxSeriesRecords = 100000;

// A series file's announced count; empty beyond kMaxSeriesRecords (a negative count is refused
// by the read).
[[nodiscard]] inline std::optional<int64_t> SeriesRecordCount(int32_t recordNo)
{
    if (recordNo > kMaxSeriesRecords)
        return std::nullopt;
    return recordNo;
}

// A data file of one type. `Format` names the type code (kFileType), the parameter block
// (Param) and record (Record) types, which have FieldLayouts, and RecordCount(param): how many
// records the file promises, empty when the parameter block gives no usable count.
template <class Format>
class TypedDataFile {
public:
    using Param = typename Format::Param;
    using Record = typename Format::Record;
    static constexpr int kParamSize = FieldLayout<Param>::kSize;
    static constexpr int kRecordSize = FieldLayout<Record>::kSize;
    static constexpr int64_t kFirstRecordOffset = kDataFileHeaderSize + kParamSize;

    [[nodiscard]] bool Create(const QString &path, const Param &param,
                              WriteMode mode = WriteMode::NewFileOnly)
    {
        return m_file.Create(path, Format::kFileType, EncodeBlock(param, m_codePage, &m_lost), mode);
    }

    // `param` is changed only when the file is accepted: its header is valid and of this type,
    // and every number of its parameter block is finite (the program writes no other).
    [[nodiscard]] bool Open(const OpenedFile &source, Param &param)
    {
        QByteArray block;
        Param read;
        if (!m_file.Open(source, Format::kFileType, kParamSize, block))
            return false;
        if (!DecodeBlock(block.constData(), read, m_codePage)) {
            (void)m_file.Close();
            return false;
        }
        param = std::move(read);
        return true;
    }

    // `record` is changed only when the whole record lies inside the file and its numbers are
    // finite.
    [[nodiscard]] bool ReadRecord(Record &record, int32_t index)
    {
        char bytes[kRecordSize];
        Record read;
        if (index < 0 || !m_file.ReadAt(RecordOffset(index), bytes, kRecordSize)
            || !DecodeBlock(bytes, read, m_codePage))
            return false;
        record = std::move(read);
        return true;
    }

    [[nodiscard]] bool WriteRecord(const Record &record, int32_t index)
    {
        char bytes[kRecordSize];
        EncodeBlock(record, bytes, m_codePage, &m_lost);
        return index >= 0 && m_file.WriteAt(RecordOffset(index), bytes, kRecordSize);
    }

    [[nodiscard]] bool Close() { return m_file.Close(); }

    [[nodiscard]] bool IsOpen() const { return m_file.IsOpen(); }
    // The characters of written texts that the user's code page could not store.
    [[nodiscard]] const LostCharacters &Lost() const { return m_lost; }
    [[nodiscard]] int64_t Length() const { return m_file.Length(); }

    // Reads `count` records from index 0; false (`records` unchanged) when the file is shorter,
    // a record holds a number that is not finite or the records do not fit in the memory at hand.
    [[nodiscard]] bool ReadRecords(int64_t count, std::vector<Record> &records)
    {
        if (count < 0 || count > (m_file.Length() - kFirstRecordOffset) / kRecordSize)
            return false;
        try {
            return ReadWholeRecords(count, records);
        } catch (const std::bad_alloc &) {
            return false;
        }
    }

private:
    static constexpr int64_t kReadChunkBytes = 64 * 1024;

    static int64_t RecordOffset(int64_t index) { return kFirstRecordOffset + int64_t(kRecordSize) * index; }

    [[nodiscard]] bool ReadWholeRecords(int64_t count, std::vector<Record> &records)
    {
        std::vector<Record> read;
        read.reserve(static_cast<size_t>(count));
        // 64 KiB at a time: few read calls, and a buffer that does not grow with the file.
        constexpr int64_t kChunkRecords = kRecordSize >= kReadChunkBytes ? 1 : kReadChunkBytes / kRecordSize;
        std::vector<char> buffer(static_cast<size_t>(std::min(count, kChunkRecords) * kRecordSize));
        char *bytes = buffer.data();
        for (int64_t first = 0; first < count; first += kChunkRecords) {
            const int64_t n = std::min(kChunkRecords, count - first);
            if (!m_file.ReadAt(RecordOffset(first), bytes, n * kRecordSize))
                return false;
            for (int64_t i = 0; i < n; ++i)
                if (!DecodeBlock(bytes + i * kRecordSize, read.emplace_back(), m_codePage))
                    return false;
        }
        records = std::move(read);
        return true;
    }

    DataFile m_file;
    CodePageText m_codePage{UserCodePage()};
    LostCharacters m_lost;
};

// A whole file in memory.
template <class Format>
struct DataFileContents {
    typename Format::Param param{};
    std::vector<typename Format::Record> records;
};

// Reads the parameter block and every record the file promises; empty when the header is
// refused, the count is unusable, the file is shorter than the count needs or a number in it
// is not finite.
template <class Format>
[[nodiscard]] std::optional<DataFileContents<Format>> ReadDataFile(const OpenedFile &source)
{
    TypedDataFile<Format> file;
    DataFileContents<Format> contents;
    if (!file.Open(source, contents.param))
        return std::nullopt;
    const std::optional<int64_t> count = Format::RecordCount(contents.param);
    if (!count || !file.ReadRecords(*count, contents.records))
        return std::nullopt;
    return contents;
}

// Creates the file, writes the parameter block and the records in order, and commits it. The
// record count in the parameter block is the caller's to set. Characters that the user's code
// page lacks are left out of the file and, when `lost` is given, listed there.
template <class Format>
[[nodiscard]] bool WriteDataFile(const QString &path, const DataFileContents<Format> &contents,
                                 WriteMode mode = WriteMode::NewFileOnly, LostCharacters *lost = nullptr)
{
    TypedDataFile<Format> file;
    if (!file.Create(path, contents.param, mode))
        return false;
    for (size_t i = 0; i < contents.records.size(); ++i) {
        if (i > size_t(INT32_MAX) || !file.WriteRecord(contents.records[i], int32_t(i)))
            return false;
    }
    if (lost)
        *lost = file.Lost();
    return file.Close();
}

} // namespace halvex

// The procedures of one file type under its own names, e.g. for Prefix WlsFile:
//   WlsFileCreate(path, file, param [, mode]), WlsFileOpen(source, file, param),
//   WlsFileReadRecord(file, record, index), WlsFileWriteRecord(file, record, index),
//   WlsFileClose(file), WlsFileReadAll(source), WlsFileWriteAll(path, contents [, mode [, lost]]).
// A source is an OpenedFile or a path.
#define HALVEX_DATAFILE_PROCEDURES(Prefix, Format)                                              \
    using Prefix = TypedDataFile<Format>;                                                       \
    using Prefix##Contents = DataFileContents<Format>;                                          \
    [[nodiscard]] inline bool Prefix##Create(const QString &path, Prefix &file,                 \
                                             const Format::Param &param,                        \
                                             WriteMode mode = WriteMode::NewFileOnly)           \
    {                                                                                           \
        return file.Create(path, param, mode);                                                  \
    }                                                                                           \
    [[nodiscard]] inline bool Prefix##Open(const OpenedFile &source, Prefix &file, Format::Param &param) \
    {                                                                                           \
        return file.Open(source, param);                                                        \
    }                                                                                           \
    [[nodiscard]] inline bool Prefix##ReadRecord(Prefix &file, Format::Record &record, int32_t index) \
    {                                                                                           \
        return file.ReadRecord(record, index);                                                  \
    }                                                                                           \
    [[nodiscard]] inline bool Prefix##WriteRecord(Prefix &file, const Format::Record &record,   \
                                                  int32_t index)                                \
    {                                                                                           \
        return file.WriteRecord(record, index);                                                 \
    }                                                                                           \
    [[nodiscard]] inline bool Prefix##Close(Prefix &file)                                       \
    {                                                                                           \
        return file.Close();                                                                    \
    }                                                                                           \
    [[nodiscard]] inline std::optional<Prefix##Contents> Prefix##ReadAll(const OpenedFile &source) \
    {                                                                                           \
        return ReadDataFile<Format>(source);                                                    \
    }                                                                                           \
    [[nodiscard]] inline bool Prefix##WriteAll(const QString &path, const Prefix##Contents &contents, \
                                               WriteMode mode = WriteMode::NewFileOnly,         \
                                               LostCharacters *lost = nullptr)                  \
    {                                                                                           \
        return WriteDataFile(path, contents, mode, lost);                                       \
    }
