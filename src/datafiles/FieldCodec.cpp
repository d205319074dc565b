#include "datafiles/FieldCodec.h"

#include <QList>

#include <cstdint>
#include <cstring>

namespace halvex {
namespace {

// Latin-1 bytes of the text: one "?" for each character outside Latin-1, also for one that
// takes two UTF-16 units.
QByteArray Latin1Bytes(const QString &text, int maxBytes)
{
    QByteArray bytes;
    for (const uint c : text.toUcs4()) {
        if (bytes.size() >= maxBytes)
            break;
        bytes += c < 0x100 ? char(c) : '?';
    }
    return bytes;
}

// The field's length less its trailing blanks; wide fields of blanks are passed eight bytes at a time.
int TrimmedLength(const char *field, int length)
{
    constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
    while (length >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, field + length - 8, 8);
        if (word != kEightBlanks)
            break;
        length -= 8;
    }
    while (length > 0 && field[length - 1] == ' ')
        --length;
    return length;
}

} // namespace

void FieldWriter::Text(const QString &text, int width)
{
    if (m_pos + width > m_size) {
        m_pos = m_size + 1;
        return;
    }
    const QByteArray bytes = Latin1Bytes(text, width);
    std::memcpy(m_out + m_pos, bytes.constData(), size_t(bytes.size()));
    std::memset(m_out + m_pos + bytes.size(), ' ', size_t(width - bytes.size()));
    m_pos += width;
}

void FieldReader::Text(QString &text, int width) { TakeText(text, width, false); }

void FieldReader::TextToZero(QString &text, int width) { TakeText(text, width, true); }

void FieldReader::TakeText(QString &text, int width, bool endsAtZero)
{
    if (m_pos + width > m_size) {
        m_pos = m_size + 1;
        return;
    }
    const char *field = m_data + m_pos;
    int length = width;
    if (const void *zero = endsAtZero ? std::memchr(field, 0, size_t(width)) : nullptr)
        length = int(static_cast<const char *>(zero) - field);
    text = QString::fromLatin1(field, TrimmedLength(field, length));
    m_pos += width;
}

} // namespace halvex
