/*
 * Builds the header this program writes, checks a decoded header's author and magic, and reads a
 * header straight from an opened file to report its type.
 */
#include "datafiles/DataFileHeader.h"

#include "datafiles/OpenedFile.h"
#include "datafiles/ProgramVersion.h"

#include <QFile>

namespace halvex {

DataFileHeader MakeDataFileHeader(int32_t fileType)
{
    DataFileHeader header;
    header.FileType = fileType;
    header.Version = ProgramVersionText();
    header.Author = QString::fromLatin1(DataFileHeader::kAuthor);
    header.Magic = DataFileHeader::kMagic;
    return header;
}

bool IsValidDataFileHeader(const DataFileHeader &header)
{
    // Only blanks count as surrounding space here; the reader already dropped trailing ones.
    int start = 0;
    // Leading blanks are skipped here and trailing ones were trimmed by FieldReader::Text, so "
    // Vaxon" passes and "vaxon" does not.
    while (start < header.Author.size() && header.Author.at(start) == QLatin1Char(' '))
        ++start;
    return header.Magic == DataFileHeader::kMagic
        && QStringView(header.Author).mid(start) == QLatin1String(DataFileHeader::kAuthor);
}

bool CheckFileHeader(const OpenedFile &source, int32_t &fileType)
{
    QFile *file = source.file().get();
    // Reads through the shared file handle and leaves its position just past the header.
    if (!file || !file->seek(0))
        return false;
    const QByteArray bytes = file->read(kDataFileHeaderSize);
    if (bytes.size() != kDataFileHeaderSize)
        return false;
    DataFileHeader header;
    CodePageText codePage(UserCodePage());
    if (!DecodeBlock(bytes.constData(), header, codePage) || !IsValidDataFileHeader(header))
        return false;
    fileType = header.FileType;
    return true;
}

} // namespace halvex
