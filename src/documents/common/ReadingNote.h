#pragma once

#include <QString>

namespace halvex {

// The note of a record read at sampler position `position` (0: read without the sampler), given
// the note its row held before the reading: a note typed there wins; else the position names it.
[[nodiscard]] QString ReadingNote(const QString &typed, int position);

} // namespace halvex
