/*
 * Joins the three build-given version numbers into dotted text.
 */
#include "datafiles/ProgramVersion.h"

namespace halvex {

QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(ProgramVersion::Major)
        .arg(ProgramVersion::Minor)
        .arg(ProgramVersion::Revision);
}

} // namespace halvex
