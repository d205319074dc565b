#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace halvex {

// The stored form of a value: each control character becomes "\xHH" (two hex digits), and a
// backslash that a read would take for such an escape becomes "\x5C", so a value can never
// end its line or start a key or section. Any other value is stored as it is.
[[nodiscard]] QString EncodeIniValue(const QString &value);
// The inverse: "\xHH" of a control character or of a backslash becomes that character;
// everything else is kept.
[[nodiscard]] QString DecodeIniValue(const QString &stored);
// The value a stored text reads as: blanks around it dropped, one enclosing pair of quotes
// (single or double) removed, escapes decoded.
[[nodiscard]] QString IniValueText(const QString &stored);

// The lines of an INI file, kept as their bytes and grouped by section. Section and key names
// match without regard to case; a name refers to its first section and, inside it, to the
// first line of the key. Lines end at LF, CR LF or a lone CR, and are decoded as UTF-8, or as
// Latin-1 where they are not valid UTF-8. Only a line that is set again is written anew; every
// other line keeps its bytes.
class IniFileDocument {
public:
    IniFileDocument() = default;
    explicit IniFileDocument(const QByteArray &bytes);

    // The text after the key's "=", as stored; a null string when the section or key is missing.
    [[nodiscard]] QString value(const QString &section, const QString &key) const;

    // Stores "key=value" (value as given) in place of the key's line, or after the last
    // non-blank line of its section, or in a new section at the end. Nothing changes when
    // the line present already reads as the same value. Returns whether a line changed.
    bool setValue(const QString &section, const QString &key, const QString &storedValue);

    [[nodiscard]] QByteArray bytes() const;

private:
    enum class Eol : quint8 { None, Lf, CrLf, Cr };
    struct Line {
        qsizetype start = 0;  // in the file's bytes
        qsizetype length = 0; // without the line end
        int added = -1;       // index of the text set since, or -1 for the file's bytes
        Eol eol = Eol::Lf;
    };

    [[nodiscard]] QByteArray text(const Line &line) const;
    [[nodiscard]] int sectionEnd(int section) const;
    [[nodiscard]] int findKey(int section, const QString &key) const;
    void addLine(const Line &line);
    void insertLine(int at, const QByteArray &text);

    QByteArray m_bytes;                 // the file as read
    std::vector<QByteArray> m_added;    // texts of the lines set since
    std::vector<Line> m_lines;
    std::vector<int> m_sectionStarts;   // the "[name]" line of each section, in file order
    QHash<QString, int> m_sectionIndex; // folded section name -> first section of that name
    Eol m_newline = Eol::Lf;            // line end of new lines: the file's first one
};

} // namespace halvex
