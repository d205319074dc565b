/*
 * Helpers for the wavelength scan tests: they build a small made-up scan, encode a 32-bit integer
 * as little-endian bytes, overwrite part of a byte array, and read or write a whole file. A
 * bytes-level test can read a written scan with ReadAll, splice Int32Bytes into it with Patched,
 * and write it back with WriteAll. ReadAll returns empty bytes, and WriteAll writes nothing, when
 * the file cannot be opened.
 */
#pragma once

#include "documents/common/SpectrumFiles.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace halvex {

// A small spectrum from 600 nm down in 1 nm steps: transmittance (sample / reference) dips to
// 10 %T around the middle point, over a dark energy of 100.
inline WlsScan MakeTestScan(int n)
{
    WlsScan scan;
    WlsFileParam &p = scan.param;
    // StartWL is the lowest wavelength: n = 5 gives 596 to 600, and n of 0 or less gives 600.
    p.StartWL = 600.0 - (n > 0 ? n - 1 : 0);
    p.EndWL = 600.0;
    p.AbsTop = 1.5;
    p.AbsBottom = 0.0;
    p.TransTop = 100.0;
    p.TransBottom = 0.0;
    p.EnergyTop = 65535;
    p.EnergyBottom = 0;
    p.Energy_Amp = 2;
    p.Energy_Filter = 1;
    p.Energy_Lamp = 2;
    p.IntervalWL = 3;
    p.RecordNo = n;
    p.DisplayMode = 1;
    for (int i = 0; i < n; ++i) {
        const double mid = (n - 1) / 2.0;
        // t is 0.1 at the middle point and nears 1 away from it. (sample − dark) / (reference −
        // dark) then gives t back: at the middle, (4100 − 100) / (40100 − 100) = 0.1.
        const double t = 0.1 + 0.9 * (1.0 - std::exp(-(i - mid) * (i - mid) / 4.0));
        WlsFileRecord pt;
        pt.ReferenceEnergy = 40100;
        pt.DarkEnergy = 100;
        pt.SampleEnergy = int32_t(std::lround(100 + 40000 * t));
        // Records run from 600 nm downward, so the first record is at EndWL.
        pt.WaveLength = 600.0 - i;
        pt.Gain = 3;
        scan.records.push_back(pt);
    }
    return scan;
}

inline QByteArray Int32Bytes(int32_t v)
{
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

inline QByteArray Patched(QByteArray bytes, int offset, const QByteArray &with)
{
    // As many bytes are replaced as are inserted, so the size stays the same while the range lies
    // inside the bytes.
    bytes.replace(offset, with.size(), with);
    return bytes;
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace halvex
