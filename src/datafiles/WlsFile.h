#pragma once

#include "datafiles/TypedDataFile.h"

#include <cstdint>

namespace halvex {

// Parameter block of wavelength-scan (type 3) and processed-spectrum (type 12) files.
struct WlsFileParam {
    double StartWL = 0;     // nm
    double EndWL = 0;       // nm
    double AbsTop = 0;
    double AbsBottom = 0;
    double TransTop = 0;    // %T
    double TransBottom = 0; // %T
    int32_t EnergyTop = 0;
    int32_t EnergyBottom = 0;
    int32_t Energy_Amp = 0;
    int32_t Energy_Filter = 0;
    int32_t Energy_Lamp = 0;
    int32_t IntervalWL = 0; // step index 0..5 (0.1, 0.2, 0.5, 1, 2, 5 nm); 10 in processed spectra
    int32_t RecordNo = 0;
    int32_t DisplayMode = 0; // 1 absorbance, 2 transmittance, 3 energy
};

// One measured point of a wavelength scan: raw energies, from which %T and Abs are computed.
struct WlsFileRecord {
    int32_t SampleEnergy = 0;
    int32_t ReferenceEnergy = 0;
    int32_t DarkEnergy = 0;
    double WaveLength = 0; // nm
    int32_t Gain = 0;
};

template <>
struct FieldLayout<WlsFileParam> {
    static constexpr int kSize = 80;
    template <class Codec, class P>
    static void Fields(Codec &c, P &p)
    {
        c.Field(p.StartWL);
        c.Field(p.EndWL);
        c.Field(p.AbsTop);
        c.Field(p.AbsBottom);
        c.Field(p.TransTop);
        c.Field(p.TransBottom);
        c.Field(p.EnergyTop);
        c.Field(p.EnergyBottom);
        c.Field(p.Energy_Amp);
        c.Field(p.Energy_Filter);
        c.Field(p.Energy_Lamp);
        c.Field(p.IntervalWL);
        c.Field(p.RecordNo);
        c.Field(p.DisplayMode);
    }
};

template <>
struct FieldLayout<WlsFileRecord> {
    static constexpr int kSize = 24;
    template <class Codec, class R>
    static void Fields(Codec &c, R &r)
    {
        c.Field(r.SampleEnergy);
        c.Field(r.ReferenceEnergy);
        c.Field(r.DarkEnergy);
        c.Field(r.WaveLength);
        c.Field(r.Gain);
    }
};

struct WlsFileFormat {
    static constexpr int32_t kFileType = 3;
    using Param = WlsFileParam;
    using Record = WlsFileRecord;
    static std::optional<int64_t> RecordCount(const Param &p) { return p.RecordNo; }
};

// WlsFile, WlsFileContents, WlsFileCreate, WlsFileOpen, WlsFileReadRecord, WlsFileWriteRecord,
// WlsFileClose, WlsFileReadAll, WlsFileWriteAll.
HALVEX_DATAFILE_PROCEDURES(WlsFile, WlsFileFormat)

} // namespace halvex
