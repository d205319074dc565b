/*
 * Implements the text fields of FieldWriter and FieldReader. Writing encodes into the field's
 * width and pads with blanks. Reading optionally stops at a zero byte, trims trailing blanks and
 * decodes, so blank padding never reaches the text.
 */
#include "datafiles/FieldCodec.h"

#include <QList>

#include <cstdint>
#include <cstring>

namespace halvex {
namespace {

// The field's length less its trailing blanks; wide fields of blanks are passed eight bytes at a time.
int TrimmedLength(const char *field, int length)
{
    constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
    while (length >= 8) {
        uint64_t word = 0;
        // memcpy reads the word with no alignment needs; a field of 20 blanks goes to 4 in the
        // word loop and to 0 in the byte loop.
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

void FieldWriter::Text(const QString &text, int width, const char *name)
{
    // An overrunning field moves the position past the end, so EncodeBlock's size check sees it.
    if (m_pos + width > m_size) {
        m_pos = m_size + 1;
        return;
    }
    QString lost;
    const QByteArray bytes = m_codePage.encode(text, width, lost);
    if (m_lost && !lost.isEmpty())
        m_lost->add(QString::fromLatin1(name), lost);
    std::memcpy(m_out + m_pos, bytes.constData(), size_t(bytes.size()));
    // The unused rest of the width is filled with blanks, which the reader trims.
    std::memset(m_out + m_pos + bytes.size(), ' ', size_t(width - bytes.size()));
    m_pos += width;
}

void FieldReader::Text(QString &text, int width, const char *) { TakeText(text, width, false); }

void FieldReader::TextToZero(QString &text, int width, const char *) { TakeText(text, width, true); }

void FieldReader::TakeText(QString &text, int width, bool endsAtZero)
{
    if (m_pos + width > m_size) {
        m_pos = m_size + 1;
        return;
    }
    const char *field = m_data + m_pos;
    int length = width;
    // For a 5-byte field holding "AB", a zero byte and then blanks, the length becomes 2.
    if (const void *zero = endsAtZero ? std::memchr(field, 0, size_t(width)) : nullptr)
        length = int(static_cast<const char *>(zero) - field);
    text = m_codePage.decode(QByteArrayView(field, TrimmedLength(field, length)));
    m_pos += width;
}

} // namespace halvex
