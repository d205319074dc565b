#pragma once

#include <QString>

#include <cstdint>

namespace halvex {

// The main window's own state: live readings, connection, display formats and options.
struct FrmMainState {
    double FrmMainAbsValue = 0.0;    // live absorbance
    double FrmMainTransValue = 0.0;  // live transmittance, %T
    bool ConnectFlag = false;
    QString WaveLengthStrFormat;
    QString AbsStrFormat;
    QString TransStrFormat;
    QString RParaFormat;
    int32_t PreciseValue = 0; // 0 standard precision, other values high precision
    int32_t AutoSearch = 0;   // 0 search the serial ports, other values the stored port only
    int32_t MenuStyle = 2;    // theme 0..6 of the command bars

    // The display formats of a precision: standard "0.0", "0.000", "0.0"; high "0.0",
    // "0.0000", "0.00". The coefficient format is given separately by its caller.
    void setDisplayFormats(int32_t precise, const QString &rParaFormat)
    {
        WaveLengthStrFormat = QStringLiteral("0.0");
        AbsStrFormat = precise == 0 ? QStringLiteral("0.000") : QStringLiteral("0.0000");
        TransStrFormat = precise == 0 ? QStringLiteral("0.0") : QStringLiteral("0.00");
        RParaFormat = rParaFormat;
    }
};

} // namespace halvex
