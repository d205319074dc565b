#include "datafiles/FieldCodec.h"

#include <QList>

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

void FieldReader::Text(QString &text, int width)
{
    if (m_pos + width > m_size) {
        m_pos = m_size + 1;
        return;
    }
    int length = width;
    while (length > 0 && m_data[m_pos + length - 1] == ' ')
        --length;
    text = QString::fromLatin1(m_data + m_pos, length);
    m_pos += width;
}

} // namespace halvex
