#pragma once

#include "app/Blank.h"
#include "documents/quantitation/QuaCurve.h"
#include "documents/quantitation/QuaMethodChange.h"
#include "documents/quantitation/QuaStandards.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace halvex {

struct QuaSettings;

// One measured unknown sample.
struct QuaSampleRecord {
    QString Name;
    // 0 the wavelength-1 value, 1 the absorbance at wavelength 2, 2 the two-wavelength value;
    // 3 to 5 are carried unchanged.
    std::array<double, QuaStandardTable::kAbsValues> Abs{};
    double Conc = 0;
    QString Note;
};

// The whole state of a quantitation document: the method, the standard table, the fitted and
// entered curves, the samples, the blank and the picture's axis limits. The window, its method
// dialog and its file share it by these names.
struct QuaDocumentState : QuaStandardTable {
    int32_t QUA_RecordNo = 0; // records 0 .. QUA_RecordNo - 1 of SampleRecords are in use
    int32_t QUA_FittingLine = 0;
    int32_t QUA_SampleNO = 0;
    double QUA_Sample_K0 = 0, QUA_Sample_K1 = 0, QUA_Sample_K2 = 0, QUA_Sample_K3 = 0;
    double QUA_Sample_R = 0;
    bool QUA_Sample_Enabled = false;
    int32_t QUA_Curve_Item = 0; // 1 fitted to the standards, 2 entered coefficients
    double QUA_Curve_K0 = 0, QUA_Curve_K1 = 0, QUA_Curve_K2 = 0, QUA_Curve_K3 = 0;
    QString QUA_ConcUnit;
    double QUA_WavelengthPara1 = 0, QUA_WavelengthPara2 = 0, QUA_WavelengthPara3 = 0;
    int32_t QUA_WaveLength_No = 1;

    // Always one element more than the records in use (the record under measurement).
    std::vector<QuaSampleRecord> SampleRecords = std::vector<QuaSampleRecord>(1);
    int16_t StdCount = 0;
    std::array<double, 3> MethodWaveLength{}; // nm; the third is never measured
    // The blank of each method wavelength: one that no method wavelength uses is kept for when
    // its wavelength is set back; the third is never taken.
    std::array<Blank, 3> Blanks{};
    double AxisAbsMax = 3, AxisAbsMin = 0, AxisConcMax = 10, AxisConcMin = 0;
    bool DataModified = false;

    // The method of the settings file.
    void applySettings(const QuaSettings &s);

    [[nodiscard]] bool twoWavelengths() const { return QUA_WaveLength_No != 1; }
    // The document holds a blank for every method wavelength in use, each taken at it.
    [[nodiscard]] bool blankServesMethod() const
    {
        return Blanks[0].serves(MethodWaveLength[0]) && (!twoWavelengths() || Blanks[1].serves(MethodWaveLength[1]));
    }
    // After a method change: each method wavelength takes a blank the document holds for it,
    // where it holds one; the others keep theirs.
    void keepBlanksForMethod();
    // The standards a loop may visit: StdCount limited to the table.
    [[nodiscard]] int standardsInUse() const;
    // The number of standards of the method (QUA_SampleNO), as StdCount takes it.
    [[nodiscard]] int16_t standardsOfMethod() const;
    [[nodiscard]] CurveCoefficients fitted() const { return {QUA_Sample_K0, QUA_Sample_K1, QUA_Sample_K2, QUA_Sample_K3}; }
    [[nodiscard]] CurveCoefficients entered() const { return {QUA_Curve_K0, QUA_Curve_K1, QUA_Curve_K2, QUA_Curve_K3}; }
    [[nodiscard]] double ConcFromAbs(double absorbance) const;
    // The two-wavelength value of the absorbances at wavelength 1 and wavelength 2.
    [[nodiscard]] double twoWavelengthAbs(double abs1, double abs2) const
    {
        return abs1 * QUA_WavelengthPara1 + abs2 * QUA_WavelengthPara2;
    }
    // The value of standard j that the curve uses (wavelength-1 or two-wavelength value).
    [[nodiscard]] double curveAbs(int j) const { return StdAbs[size_t(CurveAbsIndex(QUA_WaveLength_No))][size_t(j)]; }

    // Stores what CreateCurve found: the fit and whether it is valid, or no curve while a
    // standard in use is incomplete, so that the curve is always the fit of the standards in use
    // as they are. A fitting method outside 0 to 3 runs no fit and leaves the curve. True when a
    // fit ran (the equation and picture are then redrawn).
    bool storeCurve(const CurveOutcome &outcome);

    // A curve fitted to the standards serves: one was stored as valid, and the standards in use
    // as they stand give an accepted fit, so that a file's claim of a curve its standards cannot
    // give (all equal, too large to fit) shows no equation and measures nothing. The window, its
    // exports, its report and its sample measurement all ask this.
    [[nodiscard]] bool curveFitted() const;
    // One or more standards in use, complete, that give no curve serving (the fit is rejected or impossible,
    // or stored as invalid), while the curve is to come from the standards (not entered): the
    // picture shows them without a curve or an equation.
    [[nodiscard]] bool fitRejected() const;

    [[nodiscard]] QuaCurveBasis curveBasis() const;
    // Brings the standards and the fitted curve to the method as it now is, after a change from
    // before. A standard read under another set-up gets its value worked out again where its
    // readings allow, else counts as not measured (its concentration stays). The standards in use
    // are then fitted again, or leave no curve while one of them is incomplete. True when the fit
    // of complete standards was rejected.
    bool followMethodChange(const QuaCurveBasis &before);

    // New axis maxima for the curve (both minima 0): from the entered curve up to absorbance 3,
    // or from the standards and, unless they are shown alone, the fitted curve up to the end of
    // the absorbance axis. False, with the limits unchanged, when a maximum is 10000 or more
    // (nothing is to be drawn then).
    enum class AxesCover { StandardsAndCurve, StandardsAlone };
    bool UpdateCurveAxes(AxesCover cover = AxesCover::StandardsAndCurve);

    void setFittedCurve(const FitResult &fit, bool valid);

    // Makes room for record n = QUA_RecordNo: the array holds n + 2 elements, contents kept.
    QuaSampleRecord &recordUnderMeasurement();
    // Removes record index (0-based, in use); the records after it move up and the place the
    // last one leaves is emptied.
    void removeRecord(int index);
};

} // namespace halvex
