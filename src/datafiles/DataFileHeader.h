#pragma once

#include "datafiles/FieldCodec.h"

#include <QString>

#include <cstdint>

namespace halvex {

class OpenedFile;

// The 104-byte block at the start of every data file.
struct DataFileHeader {
    static constexpr int32_t kMagic = 0x12345678;
    static constexpr const char *kAuthor = "Vaxon";

    int32_t FileType = 0;
    QString Version;
    QString Author;
    QString Contact;
    QString Spare1;
    QString Spare2;
    int32_t Magic = 0;
};

template <>
struct FieldLayout<DataFileHeader> {
    static constexpr int kSize = 104;
    template <class Codec, class Header>
    static void Fields(Codec &c, Header &h)
    {
        c.Field(h.FileType);
        c.Text(h.Version, 16, "Version");
        c.Text(h.Author, 16, "Author");
        c.Text(h.Contact, 32, "Contact");
        c.Text(h.Spare1, 16, "Spare1");
        c.Text(h.Spare2, 16, "Spare2");
        c.Field(h.Magic);
    }
};

inline constexpr int kDataFileHeaderSize = FieldLayout<DataFileHeader>::kSize;

// The header this program writes for a file of the given type.
[[nodiscard]] DataFileHeader MakeDataFileHeader(int32_t fileType);

// Author (without surrounding blanks, letter case counts) and magic number match; the type is
// not looked at.
[[nodiscard]] bool IsValidDataFileHeader(const DataFileHeader &header);

// Reads the header of an opened file (or of the file at a path); when its author and magic
// match, sets `fileType` to the header's type and returns true. Any type value is passed on:
// the caller decides.
[[nodiscard]] bool CheckFileHeader(const OpenedFile &source, int32_t &fileType);

} // namespace halvex
