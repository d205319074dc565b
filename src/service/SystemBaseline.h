#pragma once

#include "app/NumberText.h"
#include "datafiles/BslFile.h"
#include "documents/common/SheetModel.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace halvex {

struct InstrumentState;

// Reads a system-baseline file whole; empty when it is refused or its points do not fit the
// program-wide tables.
[[nodiscard]] std::optional<BslFileContents> ReadSystemBaseline(const OpenedFile &file);

// Makes a baseline read from the file at `path` the program-wide one: its range, its points
// and the file's name.
void TakeSystemBaseline(InstrumentState &state, const BslFileContents &file, const QString &path);

// The points of the loaded baseline; 0 when none is loaded.
[[nodiscard]] int BaselinePoints(const InstrumentState &state);

// A cell of the baseline grid for a point (from 0): its number, wavelength, gain and energy;
// the wavelength written with `decimalPoint`.
[[nodiscard]] QString BaselineCellText(const InstrumentState &state, int point, int column,
                                       QChar decimalPoint = SystemDecimalPoint());

// The file of the loaded baseline: the range and point count it was loaded with, the day of
// saving and one record per point, so that it reads back as it was loaded.
[[nodiscard]] BslFileContents BaselineFileContents(const InstrumentState &state, const QDate &saveDay);

// The text export: a heading line, one tab-separated line per point and a closing line.
[[nodiscard]] QByteArray BaselineTextFile(const InstrumentState &state);

// The one sheet of the spreadsheet export: the title with the time, the headings, one row per
// point, and a progress text after every row.
[[nodiscard]] Sheet BaselineSheet(const InstrumentState &state, const QDateTime &now);

} // namespace halvex
