#include "app/Settings.h"
#include "documents/common/CurveMarkSettings.h"
#include "IniSectionLines.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace halvex {
namespace {

auto Fields(const CurveMarkSettings &m)
{
    return std::make_tuple(m.PeakHeight, m.ScaleColor, m.CurveColor, m.MarkColor, m.PeakColor, m.ValleyColor,
                           m.PeakEnable, m.ValleyEnable, m.PeakDetailEnable, m.ValleyDetailEnable, m.GridEnable);
}

CurveMarkKeys HeightLastKeys()
{
    CurveMarkKeys keys = CurveMarkKeysOf("Marks");
    keys.peakHeightLast = true;
    return keys;
}

const char *const kColoursAndSwitches =
    "Scale Color=16711680|Curve Color=255|Mark Color=8388736|Peak Color=8388863|Valley Color=32768|"
    "Peak Enable=True|Valley Enable=True|Peak Detail Enable=False|Valley Detail Enable=False|Grid Enable=True";

// A fresh section gets every default written back in the order the load reads the keys,
// with "Peak Height" where the key set puts it.
TEST(CurveMarkSettings, FreshLoadWritesDefaultsInReadOrder)
{
    const QString body = QLatin1String(kColoursAndSwitches);
    struct Case { bool heightLast; QString lines; };
    const Case cases[] = {
        {false, QStringLiteral("Peak Height=0.001|") + body},
        {true, body + QStringLiteral("|Peak Height=0.001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heightLast);
        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("config.ini")));
        const CurveMarkKeys keys = c.heightLast ? HeightLastKeys() : CurveMarkKeysOf("Marks");
        CurveMarkSettings read;
        LoadCurveMarkSettings(settings, keys, read);
        EXPECT_EQ(SectionLines(settings.path(), "Marks"), c.lines.split(QLatin1Char('|')));
        CurveMarkSettings expected;
        expected.ScaleColor = 16711680, expected.CurveColor = 255, expected.MarkColor = 8388736;
        expected.PeakColor = 8388863, expected.ValleyColor = 32768;
        expected.PeakEnable = expected.ValleyEnable = expected.GridEnable = true;
        EXPECT_EQ(Fields(read), Fields(expected));
    }
}

// The write puts colours, then switches, into an empty section without the peak height; a
// load of that section gives every written value back (and the default height).
TEST(CurveMarkSettings, WriteKeepsKeyOrderAndRoundTrips)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("config.ini")));
    const CurveMarkKeys keys = CurveMarkKeysOf("Marks");
    CurveMarkSettings written;
    written.PeakHeight = 0.5;
    written.ScaleColor = 1, written.CurveColor = 2, written.MarkColor = 3, written.PeakColor = 4;
    written.ValleyColor = 16777215;
    written.ValleyEnable = written.PeakDetailEnable = true;
    WriteCurveMarkSettings(settings, keys, written);
    EXPECT_EQ(SectionLines(settings.path(), "Marks"),
              QStringLiteral("Scale Color=1|Curve Color=2|Mark Color=3|Peak Color=4|Valley Color=16777215|"
                             "Peak Enable=False|Valley Enable=True|Peak Detail Enable=True|"
                             "Valley Detail Enable=False|Grid Enable=False")
                  .split(QLatin1Char('|')));

    CurveMarkSettings read;
    read.PeakHeight = 7;
    LoadCurveMarkSettings(settings, keys, read);
    written.PeakHeight = 0.001; // not written: the load finds the default
    EXPECT_EQ(Fields(read), Fields(written));
    EXPECT_EQ(SectionLines(settings.path(), "Marks").last(), QStringLiteral("Peak Height=0.001"));
}

} // namespace
} // namespace halvex
