#include "datafiles/FieldCodec.h"

namespace halvex {

void FieldWriter::Text(const QString &text, int width)
{
    if (m_pos + width > m_size) {
        m_pos = m_size + 1;
        return;
    }
    const QByteArray bytes = text.toLatin1().left(width);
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
