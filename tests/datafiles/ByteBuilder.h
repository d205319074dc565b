#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace halvex::test {

// Builds expected file bytes field by field, independently of the production codec.
class ByteBuilder {
public:
    // Checks that the next field starts at `offset` (a file or block offset from the tables).
    ByteBuilder &At(int offset, int base = 0)
    {
        EXPECT_EQ(m_bytes.size() - base, offset) << "field misplaced";
        return *this;
    }
    ByteBuilder &Le16(int value) { return Le(uint64_t(uint16_t(int16_t(value))), 2); }
    ByteBuilder &Le32(int64_t value) { return Le(uint64_t(uint32_t(int32_t(value))), 4); }
    ByteBuilder &B16(bool value) { return Le16(value ? -1 : 0); }
    ByteBuilder &F64(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        return Le(bits, 8);
    }
    // `latin1` holds the field's bytes; cut to `width`, padded with blanks.
    ByteBuilder &Text(const QByteArray &latin1, int width)
    {
        QByteArray field = latin1.left(width);
        field.append(QByteArray(width - field.size(), ' '));
        m_bytes.append(field);
        return *this;
    }
    ByteBuilder &Raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    // The header this program writes, from the header table.
    ByteBuilder &Header(int fileType, const QByteArray &author = "Vaxon", int64_t magic = 0x12345678)
    {
        At(0).Le32(fileType);
        At(4).Text("1.62.0", 16);
        At(20).Text(author, 16);
        At(36).Text("", 32);
        At(68).Text("", 16);
        At(84).Text("", 16);
        At(100).Le32(magic);
        return At(104);
    }
    [[nodiscard]] int Size() const { return int(m_bytes.size()); }
    [[nodiscard]] const QByteArray &Bytes() const { return m_bytes; }

private:
    ByteBuilder &Le(uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xff));
        return *this;
    }

    QByteArray m_bytes;
};

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace halvex::test
