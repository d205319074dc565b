#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

namespace halvex {

// The legacy code page that the desktop system the data files come from uses for a locale
// name such as "zh_CN.UTF-8" or "pl_PL": 936, 950, 932, 949, 1250, 1251, 1253, 1254, and 1252
// for every other name.
[[nodiscard]] int CodePageOfLocale(const QString &localeName);

// The code page of the user's locale: named by the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty. Taken from the name, so it holds where the locale is not generated.
[[nodiscard]] int UserCodePage();

// Characters that a code page could not store, by the field that held them.
class LostCharacters {
public:
    struct Field {
        QString name;
        QString characters; // each once, in the order met
    };

    void add(const QString &field, QStringView characters);
    [[nodiscard]] bool isEmpty() const { return m_fields.isEmpty(); }
    [[nodiscard]] const QList<Field> &fields() const { return m_fields; }

private:
    QList<Field> m_fields;
};

// Texts to and from the bytes of one code page, through the platform's converters: Qt's
// when it has the code page, glibc's iconv otherwise. The converter opens at the first text
// that is not plain ASCII.
class CodePageText {
public:
    enum class Engine { Qt, Iconv };

    explicit CodePageText(int codePage);
    CodePageText(int codePage, Engine engine);
    ~CodePageText();
    CodePageText(const CodePageText &) = delete;
    CodePageText &operator=(const CodePageText &) = delete;

    [[nodiscard]] int codePage() const { return m_codePage; }

    // The bytes of the whole characters of `text` that fit in `maxBytes`, never half of a
    // double-byte character. A character the code page lacks is written as its stand-in where
    // the code page holds that (the micro sign and the Greek small letter mu stand in for each
    // other); any other is left out and added to `lost`.
    [[nodiscard]] QByteArray encode(QStringView text, int maxBytes, QString &lost);
    // `text` with the stand-ins that encode() writes; a character without one stays as it is.
    // For texts that are not stored in the code page but must read as those that are.
    [[nodiscard]] QString withStandIns(QStringView text);
    // Bytes that the code page does not define become U+FFFD.
    [[nodiscard]] QString decode(QByteArrayView bytes);

    class Converter;

private:
    Converter &converter();
    // The character itself where the code page holds it, else its stand-in where the code page
    // holds that, else nothing; `bytes` receives the bytes of what it gives.
    [[nodiscard]] QStringView heldForm(QStringView character, QByteArray &bytes);

    int m_codePage;
    Engine m_engine;
    bool m_pickEngine = false; // Qt's when it has the code page, else iconv
    std::unique_ptr<Converter> m_converter;
};

} // namespace halvex
