#include "documents/quantitation/QuaDocumentState.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

QuaDocumentState FittedLine(double k1, double k0)
{
    QuaDocumentState d;
    d.QUA_Curve_Item = 1;
    d.QUA_FittingLine = 1;
    d.QUA_Sample_K1 = k1;
    d.QUA_Sample_K0 = k0;
    return d;
}

TEST(QuaDocumentAxes, StandardsAndCurveSetTheAxes)
{
    // Standards up to 1.234 Abs and 7.5 mg/ml on a line that gives 9.2 at 2 Abs.
    QuaDocumentState d = FittedLine(4.6, 0);
    d.StdCount = 3;
    d.StdAbs[0] = {0.5, 1.234, 1.0};
    d.StdConc = {2.3, 5.0, 7.5};
    ASSERT_TRUE(d.UpdateCurveAxes());
    EXPECT_DOUBLE_EQ(d.AxisAbsMax, 2.0);
    EXPECT_DOUBLE_EQ(d.AxisConcMax, 10.0);
    EXPECT_EQ(d.AxisAbsMin, 0.0);
    EXPECT_EQ(d.AxisConcMin, 0.0);
    // Standards shown alone (their fit gave no curve): what a rejected fit left does not count.
    ASSERT_TRUE(d.UpdateCurveAxes(QuaDocumentState::AxesCover::StandardsAlone));
    EXPECT_DOUBLE_EQ(d.AxisAbsMax, 2.0);
    EXPECT_DOUBLE_EQ(d.AxisConcMax, 8.0);
}

TEST(QuaDocumentAxes, EnteredCurveRunsToFourAbs)
{
    QuaDocumentState d = FittedLine(0, 0);
    d.QUA_Curve_Item = 2;
    d.QUA_Curve_K1 = 20;
    d.QUA_Curve_K0 = 1; // 61 at 3 Abs
    ASSERT_TRUE(d.UpdateCurveAxes());
    EXPECT_DOUBLE_EQ(d.AxisAbsMax, 4.0);
    EXPECT_DOUBLE_EQ(d.AxisConcMax, 70.0);
}

TEST(QuaDocumentAxes, OutOfRangeMaximumKeepsTheOldLimits)
{
    QuaDocumentState d = FittedLine(20000, 0);
    d.StdCount = 1;
    d.StdAbs[0][0] = 0.5;
    d.StdConc[0] = 5000;
    EXPECT_FALSE(d.UpdateCurveAxes()); // the curve reaches 12000 at the axis end, 0.6 Abs
    EXPECT_EQ(d.AxisAbsMax, 3.0);
    EXPECT_EQ(d.AxisConcMax, 10.0);
}

TEST(QuaDocumentRecords, RemovingMovesTheLaterRecordsUp)
{
    QuaDocumentState d;
    for (const char *name : {"a", "b", "c"}) {
        d.recordUnderMeasurement().Name = QLatin1String(name);
        ++d.QUA_RecordNo;
    }
    EXPECT_EQ(d.SampleRecords.size(), 4u); // one more than in use
    d.removeRecord(1);
    EXPECT_EQ(d.QUA_RecordNo, 2);
    EXPECT_EQ(d.SampleRecords[0].Name, QStringLiteral("a"));
    EXPECT_EQ(d.SampleRecords[1].Name, QStringLiteral("c"));
    EXPECT_EQ(d.SampleRecords[2].Name, QString()); // the next sample is not named "c"
    d.removeRecord(2); // not in use: nothing happens
    EXPECT_EQ(d.QUA_RecordNo, 2);
}

TEST(QuaDocumentCurve, StoringAnOutcome)
{
    QuaDocumentState d;
    d.QUA_Sample_Enabled = true;
    d.QUA_Sample_K1 = 2.5;
    d.QUA_Sample_R = 0.99;
    CurveOutcome unknown;
    unknown.status = CurveStatus::UnknownMethod;
    // No fit ran: the curve stays whole, no valid curve with the coefficients of no fit.
    EXPECT_FALSE(d.storeCurve(unknown));
    EXPECT_TRUE(d.QUA_Sample_Enabled);
    EXPECT_EQ(d.QUA_Sample_K1, 2.5);
    EXPECT_EQ(d.QUA_Sample_R, 0.99);
    // Incomplete standards give no curve: none is kept that is not theirs.
    EXPECT_FALSE(d.storeCurve(CurveOutcome{}));
    EXPECT_FALSE(d.QUA_Sample_Enabled);
    EXPECT_EQ(d.QUA_Sample_K1, 0.0);
    EXPECT_EQ(d.QUA_Sample_R, 1.0);
    d.QUA_Sample_Enabled = true;
    CurveOutcome rejected;
    rejected.status = CurveStatus::Rejected;
    rejected.fit.k.K1 = 3;
    EXPECT_TRUE(d.storeCurve(rejected));
    EXPECT_FALSE(d.QUA_Sample_Enabled);
    EXPECT_EQ(d.QUA_Sample_K1, 3.0);
}

} // namespace
} // namespace halvex
