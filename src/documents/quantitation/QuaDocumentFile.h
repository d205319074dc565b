#pragma once

#include "datafiles/QuaFile.h"

namespace halvex {

struct QuaDocumentState;

// The ".qua" file of a quantitation document: every field of the parameter block and the
// records from and into the document state, the weighting factors in the standards' spare
// absorbance slots (StampFactors).
[[nodiscard]] QuaFileContents QuaFileFromDocument(const QuaDocumentState &doc);

// Takes a file's contents into the document. A file whose counts or codes do not fit the
// document's tables (standards outside 0 to 20, a wavelength count other than 1 or 2, a fitting
// method outside 0 to 3, a record count that disagrees with the records read) is refused with
// the document unchanged. The document takes the factors its values were weighted with where the
// file tells them (FactorsOfFile), else keeps its own. No fit runs and no concentration is
// computed again.
[[nodiscard]] bool QuaDocumentFromFile(const QuaFileContents &file, QuaDocumentState &doc);

// The two states would be written as the same file.
[[nodiscard]] bool SameFile(const QuaDocumentState &a, const QuaDocumentState &b);

} // namespace halvex
