#include "shell/CommandIcons.h"

#include "shell/CommandLayout.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace halvex {
namespace {

struct Glyph {
    const char *symbol; // UTF-8
    QRgb colour;
};

constexpr QRgb kFile = 0xff1565c0, kDoc = 0xff2e7d32, kOperate = 0xffef6c00, kZoom = 0xff6a1b9a,
               kLamp = 0xfff9a825, kOff = 0xff9e9e9e, kSpectrum = 0xff00838f, kWindow = 0xff546e7a,
               kHelp = 0xff37474f;

const QHash<int, Glyph> &glyphs()
{
    static const QHash<int, Glyph> table = {
        {102, {"New", kFile}},   {121, {"Ph", kDoc}},     {104, {"Qu", kDoc}},     {105, {"Ki", kDoc}},
        {106, {"WS", kDoc}},     {107, {"MW", kDoc}},     {108, {"DNA", kDoc}},    {109, {"Open", kFile}},
        {110, {"Save", kFile}},  {116, {"Prn", kFile}},   {118, {"BMP", kFile}},   {119, {"XLS", kFile}},
        {120, {"TXT", kFile}},   {302, {"On", kOperate}}, {303, {"Off", kOperate}}, {304, {"\u25B6", kOperate}},
        {305, {"\u25A0", kOperate}}, {306, {"W", kLamp}}, {318, {"W", kOff}},      {307, {"D\u2082", kLamp}},
        {319, {"D\u2082", kOff}}, {308, {"\u03BB\u21C4", kOperate}}, {309, {"\u03BB", kOperate}},
        {310, {"Dk", kOperate}}, {312, {"Smp", kOperate}}, {313, {"Del", kOperate}}, {314, {"BL", kOperate}},
        {315, {"0A", kOperate}}, {316, {"Opt", kOperate}}, {317, {"Cpy", kOperate}}, {330, {"Z\u2212", kZoom}},
        {331, {"Z+", kZoom}},    {332, {"Z\u25A1", kZoom}}, {402, {"Pk", kSpectrum}}, {403, {"Pk\u2195", kSpectrum}},
        {404, {"Cmp", kSpectrum}}, {405, {"Sm", kSpectrum}}, {406, {"+", kSpectrum}}, {407, {"\u2212", kSpectrum}},
        {408, {"\u00D7", kSpectrum}}, {409, {"\u00F7", kSpectrum}}, {410, {"d/d\u03BB", kSpectrum}},
        {502, {"Cas", kWindow}}, {503, {"TV", kWindow}},  {504, {"TH", kWindow}},  {602, {"?", kHelp}},
        {603, {"i", kHelp}},     {604, {"BL", kSpectrum}},
    };
    return table;
}

QPixmap drawTile(const Glyph &glyph, int size, qreal ratio)
{
    QPixmap pixmap(int(size * ratio), int(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QColor(glyph.colour).darker(130));
    p.setBrush(QColor(glyph.colour));
    p.drawRoundedRect(tile, size / 6.0, size / 6.0);
    const QString symbol = QString::fromUtf8(glyph.symbol);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(6, int(size * (symbol.size() <= 2 ? 0.55 : 0.36))));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(tile, Qt::AlignCenter, symbol);
    return pixmap;
}

} // namespace

QIcon CommandIcon(int number, bool big)
{
    const std::vector<int> &list = big ? ImageListBig() : ImageListSmall();
    const auto glyph = glyphs().constFind(number);
    if (glyph == glyphs().constEnd() || std::find(list.begin(), list.end(), number) == list.end())
        return {};
    const int size = big ? 32 : 16;
    QIcon icon;
    icon.addPixmap(drawTile(*glyph, size, 1.0));
    icon.addPixmap(drawTile(*glyph, size, 2.0));
    return icon;
}

} // namespace halvex
