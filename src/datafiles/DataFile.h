#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QFile;

namespace halvex {

class OpenedFile;
class TempFileCommit;

enum class WriteMode {
    NewFileOnly,     // refuse when a file of that name exists
    ReplaceExisting, // save over: the old file is replaced only when the whole write succeeded
};

// One open data file: the container (header, parameter block, fixed-size records) without
// knowledge of the block layouts. A written file goes to a temporary file in the same folder
// and takes its name only when Close succeeds; dropping the object without Close discards it.
class DataFile {
public:
    DataFile();
    ~DataFile();
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;

    // Writes the header of `fileType` and the parameter block; the file stays open for records.
    [[nodiscard]] bool Create(const QString &path, int32_t fileType, const QByteArray &paramBlock,
                              WriteMode mode);
    // Reads from an opened file; accepts it only when its header is valid, of `fileType`, and the
    // whole parameter block of `paramSize` bytes is present, which it returns in `paramBlock`.
    [[nodiscard]] bool Open(const OpenedFile &source, int32_t fileType, int paramSize, QByteArray &paramBlock);

    // Reads `size` bytes at `offset` of a file opened with Open; false (nothing read) when they
    // do not lie wholly inside the file.
    [[nodiscard]] bool ReadAt(int64_t offset, char *data, int64_t size);
    // Writes at `offset` of a file opened with Create; past the end lengthens the file.
    [[nodiscard]] bool WriteAt(int64_t offset, const char *data, int64_t size);

    // Ends the file. A written file is committed: false when any step of the write failed, in
    // which case nothing replaced the target. Closing a file that is not open does nothing.
    [[nodiscard]] bool Close();

    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] int64_t Length() const;

private:
    void Discard();
    [[nodiscard]] bool AcceptHeader(int32_t fileType);

    std::shared_ptr<QFile> m_reader; // shared with the OpenedFile it came from
    std::unique_ptr<TempFileCommit> m_writer;
    int64_t m_readLength = 0; // length of the file opened for reading, taken at Open
};

} // namespace halvex
