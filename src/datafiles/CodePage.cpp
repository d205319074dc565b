/*
 * Maps locale names to code page numbers and converts text to and from one code page's bytes.
 * CodePageOfLocale picks the number from the language and territory, and UserCodePage feeds it the
 * first non-empty locale variable. CodePageText builds its converter lazily. The one-argument
 * constructor lets it fall back from Qt's named codec to iconv, and encode, withStandIns and
 * decode all share that converter. When a whole text does not encode, the text is walked one
 * character at a time, swapping the micro sign and Greek mu where only one is held. LostCharacters
 * gathers, by field name, what an encode left out.
 */
#include "datafiles/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <optional>

namespace halvex {

int CodePageOfLocale(const QString &localeName)
{
    // language[_territory][.codeset][@modifier]
    const QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // The language is lowered and the territory raised, so "zh_tw" and "zh_TW" compare alike;
    // "zh_TW.UTF-8" gives "zh" and "TW", and so 950.
    const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
    const QString territory = name.section(QLatin1Char('_'), 1, 1).toUpper();
    // Searched in the whole name, because the modifier was cut from `name`: "sr_RS@latin" yields
    // 1250, while "sr_RS" reaches the table's 1251.
    const bool latinScript = localeName.contains(QLatin1String("@latin"), Qt::CaseInsensitive);
    struct Languages {
        int codePage;
        std::array<const char *, 9> names;
    };
    // Rows shorter than nine names leave their remaining slots null, which the search below skips.
    static const Languages kTable[] = {
        {932, {"ja"}},
        {949, {"ko"}},
        {1250, {"cs", "pl", "hu", "sk", "sl", "hr", "ro", "bs", "sq"}},
        {1251, {"ru", "uk", "bg", "be", "sr", "mk", "kk"}},
        {1253, {"el"}},
        {1254, {"tr"}},
    };
    if (language == QLatin1String("zh")) {
        const bool traditional = territory == QLatin1String("TW") || territory == QLatin1String("HK")
            || territory == QLatin1String("MO");
        return traditional ? 950 : 936;
    }
    if (language == QLatin1String("sr") && latinScript)
        return 1250;
    for (const Languages &entry : kTable) {
        for (const char *code : entry.names) {
            if (code && language == QLatin1String(code))
                return entry.codePage;
        }
    }
    return 1252;
}

int UserCodePage()
{
    // The first non-empty variable decides, even if a later one names another locale; with none
    // set, the empty name falls through to 1252.
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return CodePageOfLocale(value);
    }
    return CodePageOfLocale(QString());
}

namespace {

// The UTF-16 units of the character at `i`: two for a surrogate pair, else one.
qsizetype CharacterUnits(QStringView text, qsizetype i)
{
    // A high surrogate at the end of the text, or one not followed by a low surrogate, counts as
    // one unit, so callers always advance.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// Calls f(character) for each character of `text`, a surrogate pair as one.
template <class F>
void ForEachCharacter(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = CharacterUnits(text, i);
        f(text.mid(i, n));
        i += n;
    }
}

} // namespace

void LostCharacters::add(const QString &field, QStringView characters)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const Field &f) { return f.name == field; });
    if (it == m_fields.end())
        it = m_fields.insert(m_fields.end(), Field{field, {}});
    // Each character, with a surrogate pair counted as one, is appended only if the field's text
    // lacks it, so repeats across calls are kept once.
    ForEachCharacter(characters, [&](QStringView c) {
        if (!it->characters.contains(c))
            it->characters += c;
    });
}

// One direction pair of a code page's conversion.
class CodePageText::Converter {
public:
    virtual ~Converter() = default;
    // False when the code page lacks a character of `text`.
    [[nodiscard]] virtual bool encode(QStringView text, QByteArray &bytes) = 0;
    [[nodiscard]] virtual QString decode(QByteArrayView bytes) = 0;
};

namespace {

constexpr QStringConverter::Flags kStateless = QStringConverter::Flag::Stateless;

QByteArray QtName(int codePage)
{
    return codePage == 932 ? QByteArray("windows-31j") : "windows-" + QByteArray::number(codePage);
}

class QtConverter final : public CodePageText::Converter {
public:
    // m_name is declared before m_decoder, so it is already built when the decoder's initialiser
    // reads it; the encoder is optional so that encode can rebuild it.
    explicit QtConverter(int codePage)
        : m_name(QtName(codePage)), m_decoder(m_name.constData(), kStateless)
    {
        m_encoder.emplace(m_name.constData(), kStateless);
    }
    [[nodiscard]] bool isValid() const { return m_encoder->isValid() && m_decoder.isValid(); }

    bool encode(QStringView text, QByteArray &bytes) override
    {
        bytes = m_encoder->encode(text);
        if (!m_encoder->hasError())
            return true;
        m_encoder.emplace(m_name.constData(), kStateless); // an encoder's error stays, also after resetState()
        return false;
    }
    QString decode(QByteArrayView bytes) override
    {
        m_decoder.resetState();
        return m_decoder.decode(bytes);
    }

private:
    QByteArray m_name;
    std::optional<QStringEncoder> m_encoder;
    QStringDecoder m_decoder;
};

// A surrogate without its pair, which UTF-8 cannot carry to iconv.
bool HasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); i += CharacterUnits(text, i)) {
        if (CharacterUnits(text, i) == 1 && text.at(i).isSurrogate())
            return true;
    }
    return false;
}

class IconvConverter final : public CodePageText::Converter {
public:
    explicit IconvConverter(int codePage)
    {
        // For example, 1251 is opened as "CP1251" once for each direction; a failed open leaves
        // kInvalid, which encode and decode check.
        const QByteArray name = "CP" + QByteArray::number(codePage);
        m_to = iconv_open(name.constData(), "UTF-8");
        m_from = iconv_open("UTF-8", name.constData());
    }
    ~IconvConverter() override
    {
        for (iconv_t cd : {m_to, m_from}) {
            if (cd != kInvalid)
                iconv_close(cd);
        }
    }
    IconvConverter(const IconvConverter &) = delete;
    IconvConverter &operator=(const IconvConverter &) = delete;

    bool encode(QStringView text, QByteArray &bytes) override
    {
        QByteArray in = text.toUtf8();
        bytes.resize(2 * in.size()); // at most two bytes a character, at least one UTF-8 byte each
        if (m_to == kInvalid || HasLoneSurrogate(text))
            return false;
        iconv(m_to, nullptr, nullptr, nullptr, nullptr);
        char *src = in.data();
        char *dst = bytes.data();
        size_t inLeft = size_t(in.size()), outLeft = size_t(bytes.size());
        const size_t inexact = iconv(m_to, &src, &inLeft, &dst, &outLeft);
        bytes.resize(bytes.size() - qsizetype(outLeft));
        // Succeeds only when iconv reported no irreversible conversion and consumed all input;
        // `bytes` is cut to what was written either way.
        return inexact == 0 && inLeft == 0;
    }
    QString decode(QByteArrayView bytes) override
    {
        // A code page byte gives at most three UTF-8 bytes, as does the U+FFFD of one it lacks.
        QByteArray out(3 * bytes.size(), '\0');
        char *src = const_cast<char *>(bytes.data());
        char *dst = out.data();
        size_t inLeft = size_t(bytes.size()), outLeft = size_t(out.size());
        if (m_from != kInvalid)
            iconv(m_from, nullptr, nullptr, nullptr, nullptr);
        // On a byte it cannot convert, iconv stops there with (size_t)-1. The loop writes one
        // replacement character, steps over that byte and resumes. With no converter, every byte
        // becomes a replacement. Three bytes with the first undefined give U+FFFD followed by the
        // conversion of the other two.
        while (inLeft > 0) {
            if (m_from != kInvalid && iconv(m_from, &src, &inLeft, &dst, &outLeft) != size_t(-1))
                break;
            std::memcpy(dst, "\xEF\xBF\xBD", 3);
            dst += 3;
            outLeft -= 3;
            ++src;
            --inLeft;
        }
        return QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft));
    }

private:
    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
    iconv_t m_to = kInvalid;
    iconv_t m_from = kInvalid;
};

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Pairs of one character and its stand-in: the micro sign and the Greek small letter mu are one
// sign that Western code pages hold as the first and East-Asian ones as the second.
constexpr char16_t kStandIns[][2] = {{u'\u03BC', u'\u00B5'}, {u'\u00B5', u'\u03BC'}};

QStringView StandIn(QStringView character)
{
    for (const auto &pair : kStandIns) {
        if (character == QStringView(&pair[0], 1))
            return QStringView(&pair[1], 1);
    }
    return {};
}

} // namespace

// This constructor allows the fallback to iconv; the two-argument one keeps the chosen engine even
// when it cannot convert.
CodePageText::CodePageText(int codePage) : m_codePage(codePage), m_engine(Engine::Qt), m_pickEngine(true) {}

CodePageText::CodePageText(int codePage, Engine engine) : m_codePage(codePage), m_engine(engine) {}

CodePageText::~CodePageText() = default;

CodePageText::Converter &CodePageText::converter()
{
    // Built once, on first need, so texts of plain ASCII never open a converter.
    if (!m_converter) {
        if (m_engine == Engine::Qt) {
            auto qt = std::make_unique<QtConverter>(m_codePage);
            if (qt->isValid() || !m_pickEngine)
                m_converter = std::move(qt);
        }
        if (!m_converter)
            m_converter = std::make_unique<IconvConverter>(m_codePage);
    }
    return *m_converter;
}

QStringView CodePageText::heldForm(QStringView character, QByteArray &bytes)
{
    Converter &c = converter();
    if (c.encode(character, bytes))
        return character;
    const QStringView standIn = StandIn(character);
    if (!standIn.isEmpty() && c.encode(standIn, bytes))
        return standIn;
    return {};
}

QByteArray CodePageText::encode(QStringView text, int maxBytes, QString &lost)
{
    // ASCII is written as one Latin-1 byte per character, so taking the first maxBytes characters
    // stays within the limit.
    if (IsAscii(text))
        return text.left(maxBytes).toLatin1();
    QByteArray bytes;
    // The whole-text attempt avoids the per-character walk when everything is held and fits.
    if (converter().encode(text, bytes) && bytes.size() <= maxBytes)
        return bytes;
    // Character by character: each stored whole or not at all.
    QByteArray out;
    // Once one character does not fit, it and all later ones are skipped, and those are not added
    // to `lost`. With maxBytes 3 and 2 bytes already out, a two-byte character sets full and is
    // dropped.
    bool full = false;
    ForEachCharacter(text, [&](QStringView character) {
        if (full)
            return;
        if (heldForm(character, bytes).isEmpty()) {
            // A character held in neither form is left out and listed, and the walk goes on.
            lost += character;
            return;
        }
        full = out.size() + bytes.size() > maxBytes;
        if (!full)
            out += bytes;
    });
    return out;
}

QString CodePageText::withStandIns(QStringView text)
{
    QByteArray bytes;
    if (IsAscii(text) || converter().encode(text, bytes))
        return text.toString();
    QString out;
    ForEachCharacter(text, [&](QStringView character) {
        const QStringView held = heldForm(character, bytes);
        out += held.isEmpty() ? character : held;
    });
    return out;
}

QString CodePageText::decode(QByteArrayView bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    return converter().decode(bytes);
}

} // namespace halvex
