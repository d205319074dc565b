#pragma once

#include "datafiles/DnaFile.h"
#include "documents/photometry/DnaSetup.h"

#include <QString>

#include <vector>

namespace halvex {

// Writes a ".dna" file of the set-up and the records; the fourth wavelength and each record's
// fourth absorbance are written as 0. An existing file is replaced only when the whole write
// succeeded. Characters the code page lacks are left out and listed in `lost` when given.
[[nodiscard]] bool WriteDnaDocumentFile(const QString &path, const DnaSetup &setup,
                                        const std::vector<DnaFileRecord> &records, LostCharacters *lost = nullptr);

// Reads a ".dna" file, all or nothing: the three wavelengths, factors and mode go into `setup`
// (its fourth wavelength keeps its value), the records into `records` with their fourth
// absorbance at 0. False, and nothing changed, for a missing or refused file or one shorter
// than its record count.
[[nodiscard]] bool ReadDnaDocumentFile(const OpenedFile &source, DnaSetup &setup, std::vector<DnaFileRecord> &records);

} // namespace halvex
