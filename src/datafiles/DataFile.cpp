/*
 * Opens data files for reading or writing through one object. Create writes through a
 * TempFileCommit, putting the header encoded in the user's code page at offset 0 and the parameter
 * block behind it. Open takes the shared QFile of an OpenedFile, checks the header's author, magic
 * and type, and reads the parameter block that follows. ReadAt and WriteAt seek only when the
 * position differs. Close commits a written file or releases a read one, and Discard drops both
 * without committing.
 */
#include "datafiles/DataFile.h"

#include "app/TempFileCommit.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/OpenedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace halvex {

DataFile::DataFile() = default;

DataFile::~DataFile()
{
    Discard();
}

void DataFile::Discard()
{
    m_writer.reset();
    m_reader.reset();
    m_readLength = 0;
}

bool DataFile::Create(const QString &path, int32_t fileType, const QByteArray &paramBlock, WriteMode mode)
{
    // Dropping any earlier file first means an uncommitted write is discarded, not committed, when
    // the object is reused.
    Discard();
    if (mode == WriteMode::NewFileOnly && QFileInfo::exists(path))
        return false;
    m_writer = std::make_unique<TempFileCommit>(path);
    if (!m_writer->isValid()) {
        m_writer.reset();
        return false;
    }
    CodePageText codePage(UserCodePage());
    QByteArray start = EncodeBlock(MakeDataFileHeader(fileType), codePage);
    start += paramBlock;
    // Records therefore start at kDataFileHeaderSize plus the parameter block's size.
    if (!WriteAt(0, start.constData(), start.size())) {
        Discard();
        return false;
    }
    return true;
}

bool DataFile::Open(const OpenedFile &source, int32_t fileType, int paramSize, QByteArray &paramBlock)
{
    Discard();
    if (!source.isOpen())
        return false;
    m_reader = source.file();
    m_readLength = m_reader->size();
    if (!AcceptHeader(fileType)) {
        Discard();
        return false;
    }
    QByteArray block(paramSize, '\0');
    if (!ReadAt(kDataFileHeaderSize, block.data(), block.size())) {
        Discard();
        return false;
    }
    paramBlock = block;
    return true;
}

bool DataFile::AcceptHeader(int32_t fileType)
{
    char bytes[kDataFileHeaderSize];
    if (!ReadAt(0, bytes, kDataFileHeaderSize))
        return false;
    DataFileHeader header;
    CodePageText codePage(UserCodePage());
    return DecodeBlock(bytes, header, codePage) && IsValidDataFileHeader(header) && header.FileType == fileType;
}

bool DataFile::ReadAt(int64_t offset, char *data, int64_t size)
{
    // Written as offset > length - size so that offset + size cannot overflow; with length 104,
    // offset 100 and size 8, 100 > 96 rejects it.
    if (!m_reader || offset < 0 || size < 0 || offset > m_readLength - size)
        return false;
    if (m_reader->pos() != offset && !m_reader->seek(offset))
        return false;
    return m_reader->read(data, size) == size;
}

bool DataFile::WriteAt(int64_t offset, const char *data, int64_t size)
{
    // Through the device: records are gathered into blocks before they reach the file.
    if (!m_writer || offset < 0 || size < 0)
        return false;
    QIODevice &device = m_writer->device();
    return (device.pos() == offset || device.seek(offset)) && device.write(data, size) == size;
}

bool DataFile::Close()
{
    // A read file is only released, and nothing is written.
    if (m_reader) {
        m_reader.reset();
        return true;
    }
    if (!m_writer)
        return true;
    const bool ok = m_writer->commit();
    Discard();
    return ok;
}

bool DataFile::IsOpen() const
{
    return m_reader || m_writer;
}

int64_t DataFile::Length() const
{
    if (m_reader)
        return m_readLength;
    if (m_writer)
        return m_writer->size();
    return 0;
}

} // namespace halvex
