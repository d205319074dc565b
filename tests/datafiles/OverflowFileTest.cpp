/*
 * Three checks on values at or past the ends of the double range: how a double rounds to a 64-bit
 * whole number, how a wavelength-scan file survives a write and read round trip before two plot
 * mappings place every extreme value, and which baseline ranges the point count accepts.
 */
#include "app/NumberText.h"
#include "datafiles/BslFile.h"
#include "datafiles/WlsFile.h"
#include "documents/common/PlotMapping.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Files holding wavelengths at the ends of the double range: read, counted and placed on a plot
// without an undefined conversion, as are values that are no number at all (this file also
// runs under the sanitizers, float-cast-overflow included).
namespace halvex {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kExtremes[] = {1e308, -1e308, kNan, kInf, -kInf, 9.3e18, -9.3e18, 1e-308, 0.0};

// Halves go to the even neighbour (2.5 to 2, -3.5 to -4), values at or past ±2^63 and the
// infinities saturate at the int64 limits, and NaN gives 0.
TEST(OverflowFiles, RoundingSaturatesOutside64Bits)
{
    const struct {
        double value;
        int64_t rounded;
    } cases[] = {
        {2.5, 2},
        {-3.5, -4},
        {1e308, std::numeric_limits<int64_t>::max()},
        {-1e308, std::numeric_limits<int64_t>::min()},
        {9223372036854775808.0, std::numeric_limits<int64_t>::max()},
        {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
        {kInf, std::numeric_limits<int64_t>::max()},
        {kNan, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
    }
}

TEST(OverflowFiles, ExtremeWavelengthsReadAndPlaceOnAPlot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("extreme.wls"));
    WlsFileContents written;
    written.param.StartWL = -1e308;
    written.param.EndWL = 1e308;
    written.param.AbsTop = 1e308;
    written.param.AbsBottom = -1e308;
    for (double wl : kExtremes) {
        if (!std::isfinite(wl))
            continue; // a file holding one is refused
        WlsFileRecord r;
        r.WaveLength = wl;
        written.records.push_back(r);
    }
    // Six of the nine extremes are finite, so six records are written.
    written.param.RecordNo = int32_t(written.records.size());
    ASSERT_TRUE(WlsFileWriteAll(path, written));
    const auto read = WlsFileReadAll(path);
    ASSERT_TRUE(read.has_value());

    PlotMapping ordinary;
    ordinary.width = 9000;
    ordinary.height = 6000;
    ordinary.xStart = 190;
    ordinary.xEnd = 1100;
    ordinary.valueTop = 3;
    ordinary.valueBottom = -0.5;
    PlotMapping fromFile = ordinary; // the file's own range, as wide as a double allows
    fromFile.xStart = read->param.StartWL;
    fromFile.xEnd = read->param.EndWL;
    fromFile.valueTop = read->param.AbsTop;
    fromFile.valueBottom = read->param.AbsBottom;
    // xEnd - xStart here is 2e308, which overflows a double to infinity, yet the range still
    // counts as usable.
    ASSERT_TRUE(fromFile.xUsable());

    ASSERT_EQ(read->records.size(), written.records.size());
    for (const PlotMapping &m : {ordinary, fromFile}) {
        for (const double wl : kExtremes) {
            SCOPED_TRACE(wl);
            // Even an infinite wavelength stays within 1e7 twips; only NaN comes back as NaN.
            const double x = m.xToTwips(wl);
            if (std::isnan(wl)) {
                EXPECT_TRUE(std::isnan(x));
            } else {
                EXPECT_LE(std::fabs(x), 1e7);
            }
            // Every value, NaN and the infinities included, lands between the frame's top and
            // bottom edges.
            const double y = m.valueToTwips(wl);
            EXPECT_GE(y, m.frameTop());
            EXPECT_LE(y, m.frameBottom());
        }
    }
    EXPECT_EQ(fromFile.xToTwips(0.0), 4850); // the middle of the frame: 1200 + 7300 / 2
    EXPECT_EQ(fromFile.valueToTwips(0.0), 2800); // 300 + 5000 / 2
}

TEST(OverflowFiles, ExtremeBaselineRangesAreRefused)
{
    for (double max : kExtremes) {
        for (double min : kExtremes) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(max).arg(min).toStdString());
            // A range is accepted only when its ends are at most 0.5 apart; any NaN, and infinity
            // minus infinity, makes the comparison false, so the range is refused. BslPointCount
            // runs only so the sanitizers see its conversion, and its result is dropped.
            EXPECT_EQ(BslReadPointCount(max, min).has_value(), std::fabs(max - min) <= 0.5);
            (void)BslPointCount(max, min);
        }
    }
}

} // namespace
} // namespace halvex
