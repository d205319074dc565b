#pragma once

#include "datafiles/MultiFile.h"
#include "documents/photometry/MultiSetup.h"

#include <QString>

#include <vector>

namespace halvex {

// Writes a ".mul" file of the working set-up and the records: all fifteen wavelength,
// coefficient and absorbance slots, slot 16 always 0. An existing file is replaced only when
// the whole write succeeded. Characters the code page lacks are left out and listed in `lost`
// when given.
[[nodiscard]] bool WriteMultiDocumentFile(const QString &path, const MultiSetup &setup,
                                          const std::vector<MulFileRecord> &records, LostCharacters *lost = nullptr);

// Reads a ".mul" file, all or nothing: slots 1 to 15 and the working count go into `setup`
// (slot 16 keeps its value), the records into `records` with their slot 16 at 0. False, and
// nothing changed, for a missing or refused file, a working count outside 0..15 or a file
// shorter than its record count.
[[nodiscard]] bool ReadMultiDocumentFile(const OpenedFile &source, MultiSetup &setup,
                                         std::vector<MulFileRecord> &records);

} // namespace halvex
