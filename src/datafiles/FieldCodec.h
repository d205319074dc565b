#pragma once

#include "datafiles/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace halvex {

// Every data file block is a packed run of little-endian fields. Each block type has one
// field list, FieldLayout<T>::Fields(codec, object), visited by FieldWriter to encode and by
// FieldReader to decode, so the two directions can never disagree.
//
// Field types by C++ type: int16_t i16, int32_t i32, double f64, bool b16 (0 / -1),
// std::array<T, N> N elements one after another; texts go through Text(text, width, name), or
// TextToZero(text, width, name) where a zero byte ends the text, in the user's code page.
template <class T>
struct FieldLayout; // specialised per block: kSize (bytes) and Fields(codec, object)

class FieldWriter {
public:
    // Characters the code page lacks are left out and, when `lost` is given, listed there
    // under the field's name.
    FieldWriter(char *out, int size, CodePageText &codePage, LostCharacters *lost = nullptr)
        : m_out(out), m_size(size), m_codePage(codePage), m_lost(lost)
    {
    }

    void Field(int16_t value) { Put(value); }
    void Field(int32_t value) { Put(value); }
    void Field(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        Put(bits);
    }
    void Field(bool value) { Put(int16_t(value ? -1 : 0)); }
    template <class T, std::size_t N>
    void Field(const std::array<T, N> &values)
    {
        for (const T &value : values)
            Field(value);
    }

    // Cut to `width` bytes at a whole character, padded with blanks.
    void Text(const QString &text, int width, const char *name);
    void TextToZero(const QString &text, int width, const char *name) { Text(text, width, name); }
    template <std::size_t N>
    void Text(const std::array<QString, N> &texts, int width, const char *name)
    {
        for (const QString &text : texts)
            Text(text, width, name);
    }

    // Bytes encoded so far; a field list that overruns the block stops at its end.
    [[nodiscard]] int Position() const { return m_pos; }

private:
    template <class T>
    void Put(T value)
    {
        if (m_pos + int(sizeof(T)) > m_size) {
            m_pos = m_size + 1;
            return;
        }
        qToLittleEndian(value, m_out + m_pos);
        m_pos += int(sizeof(T));
    }

    char *m_out;
    int m_size;
    CodePageText &m_codePage;
    LostCharacters *m_lost;
    int m_pos = 0;
};

class FieldReader {
public:
    FieldReader(const char *data, int size, CodePageText &codePage) : m_data(data), m_size(size), m_codePage(codePage) {}

    void Field(int16_t &value) { Get(value); }
    void Field(int32_t &value) { Get(value); }
    void Field(double &value)
    {
        quint64 bits = 0;
        Get(bits);
        std::memcpy(&value, &bits, sizeof bits);
        m_allFinite = m_allFinite && std::isfinite(value);
    }
    void Field(bool &value)
    {
        int16_t raw = 0;
        Get(raw);
        value = raw != 0;
    }
    template <class T, std::size_t N>
    void Field(std::array<T, N> &values)
    {
        for (T &value : values)
            Field(value);
    }

    // The text without the trailing blanks that pad the field.
    void Text(QString &text, int width, const char *name);
    // The same, up to the first zero byte: a record's name or note as the documents keep it
    // (a field of zeros, as an unwritten stretch of a file holds, is an empty text).
    void TextToZero(QString &text, int width, const char *name);
    template <std::size_t N>
    void Text(std::array<QString, N> &texts, int width, const char *name)
    {
        for (QString &text : texts)
            Text(text, width, name);
    }

    [[nodiscard]] int Position() const { return m_pos; }
    // False once a real field held NaN or an infinity: a number this program never writes.
    [[nodiscard]] bool AllFinite() const { return m_allFinite; }

private:
    void TakeText(QString &text, int width, bool endsAtZero);
    template <class T>
    void Get(T &value)
    {
        if (m_pos + int(sizeof(T)) > m_size) {
            m_pos = m_size + 1;
            return;
        }
        value = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += int(sizeof(T));
    }

    const char *m_data;
    int m_size;
    CodePageText &m_codePage;
    int m_pos = 0;
    bool m_allFinite = true;
};

// Encodes one block into exactly FieldLayout<T>::kSize bytes at `out`.
template <class T>
void EncodeBlock(const T &object, char *out, CodePageText &codePage, LostCharacters *lost = nullptr)
{
    FieldWriter writer(out, FieldLayout<T>::kSize, codePage, lost);
    FieldLayout<T>::Fields(writer, object);
    Q_ASSERT(writer.Position() == FieldLayout<T>::kSize);
}

template <class T>
[[nodiscard]] QByteArray EncodeBlock(const T &object, CodePageText &codePage, LostCharacters *lost = nullptr)
{
    QByteArray block(FieldLayout<T>::kSize, '\0');
    EncodeBlock(object, block.data(), codePage, lost);
    return block;
}

// Decodes one block from FieldLayout<T>::kSize bytes at `data`. False when a real field of it
// is not finite: the block is damaged, whatever else it holds.
template <class T>
[[nodiscard]] bool DecodeBlock(const char *data, T &object, CodePageText &codePage)
{
    FieldReader reader(data, FieldLayout<T>::kSize, codePage);
    FieldLayout<T>::Fields(reader, object);
    Q_ASSERT(reader.Position() == FieldLayout<T>::kSize);
    return reader.AllFinite();
}

} // namespace halvex
