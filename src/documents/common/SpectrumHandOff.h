#pragma once

#include "documents/common/CurveScale.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace halvex {

class DocumentHost;

// The receiving end of a spectrum hand-off: a processing window that takes a source spectrum
// point by point, computes its result and shows it.
class SpectrumReceiver {
public:
    // The most points a receiver holds (indices 0 to 10000).
    static constexpr int32_t kMaxPoints = 10001;

    virtual ~SpectrumReceiver() = default;

    virtual void setSourceFileName(const QString &name) = 0;
    virtual void setCaption(const QString &caption) = 0;
    // Stores source point recordId; false (nothing stored) for an index outside the arrays.
    [[nodiscard]] virtual bool SetWLSRecord(int32_t recordId, double wavelength, double trans, double abs) = 0;
    // Sets the number of source points; false (nothing changed) outside 0 to kMaxPoints.
    [[nodiscard]] virtual bool SetWLSRecordNo(int32_t recordNo) = 0;
    virtual void GetResultData() = 0;
    // The eight values of the home scale (absorbance, %T, energy, wavelength).
    virtual void setHomeScale(const CurveScale &scale) = 0;
    virtual void SetDisplayMode(int16_t displayMode) = 0;
    virtual void ShowPicture() = 0;
    virtual void DisplayRecordTable() = 0;
};

// What a sender hands over: its name and caption, its points, its configured scale and its
// display mode.
struct HandOffSource {
    QString name;    // becomes the receiver's SourceFileName
    QString caption; // the sender's own caption
    std::vector<double> wavelength, trans, abs;
    int32_t count = 0;
    CurveScale scale;
    int32_t displayMode = 0;
};

// The display mode a receiver is given for a sender's mode: 1 stays 1, 2 and 3 (energy) give
// 2; 0 for any other mode, which is not passed on.
[[nodiscard]] int16_t HandOffDisplayMode(int32_t senderMode);

// The hand-off into a receiver that is already shown: name, caption (the receiver's caption
// text, "-" and the sender's caption), points, count, result, scale, mode, picture and table,
// in this order. A point or count the receiver refuses ends the hand-off and leaves the
// receiver without points. False when it ended so.
[[nodiscard]] bool HandSpectrumTo(SpectrumReceiver &receiver, const QString &receiverCaption, const HandOffSource &source);

// Creates the window that the command (405 smoothing, 410 derivative) registered, shows it as a
// new document and hands the spectrum to it. Nothing when no such window is registered.
void SpectrumHandOff(DocumentHost &main, int command, const HandOffSource &source);

} // namespace halvex
