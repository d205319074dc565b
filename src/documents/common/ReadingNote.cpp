/*
 * Chooses the note of a reading: the typed note, or else a name taken from the sampler position.
 */
#include "documents/common/ReadingNote.h"

#include "app/NumberText.h"

namespace halvex {

QString ReadingNote(const QString &typed, int position)
{
    // An empty note at position 0 or below stays empty; position 3 with no typed note gives
    // "Sampler Position 3".
    if (!typed.isEmpty() || position <= 0)
        return typed;
    return QStringLiteral("Sampler Position ") + FormatWhole(position);
}

} // namespace halvex
