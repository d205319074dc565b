/*
 * Keeps a sheet's cells in a map keyed by (row, column), so setting a cell again replaces it and
 * cells() yields them row by row, then column by column. Numbers that a spreadsheet cannot hold
 * become text, and -0 is stored as 0. Merges are kept in a list, each covering one row.
 * ValidSheetName turns any name into one a spreadsheet accepts that also differs from the names
 * already taken.
 */
#include "documents/common/SheetModel.h"

#include "app/NumberText.h"

#include <cmath>

namespace halvex {

void Sheet::setText(int row, int column, const QString &text, const CellFormat &format)
{
    m_cells[{row, column}] = SheetCell{SheetCell::Kind::Text, text, 0, format};
}

void Sheet::setNumber(int row, int column, double value, const CellFormat &format)
{
    if (!std::isfinite(value)) {
        setText(row, column, FormatFixed(value, 0), format);
        return;
    }
    // -0.0 compares equal to 0.0, so this stores +0 for either zero.
    SheetCell cell{SheetCell::Kind::Number, {}, value == 0.0 ? 0.0 : value, format};
    if (ShownWithExponent(value)) // the general format shows it with an exponent, as the program does
        cell.format.numberFormat.clear();
    m_cells[{row, column}] = cell;
}

void Sheet::setBlank(int row, int column, const CellFormat &format)
{
    m_cells[{row, column}] = SheetCell{SheetCell::Kind::Blank, {}, 0, format};
}

void Sheet::merge(int row, int firstColumn, int lastColumn, const QString &text, const CellFormat &format,
                  int lastBorderedColumn)
{
    // A negative lastBorderedColumn, the default -1, borders the whole merged span.
    merges.push_back({row, firstColumn, row, lastColumn, text, format, lastBorderedColumn < 0 ? lastColumn : lastBorderedColumn});
}

QString ValidSheetName(const QString &name, const QStringList &taken)
{
    QString base = name;
    for (QChar &c : base)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    // The name is cut to max characters first and the apostrophes are stripped after, so the
    // result can be shorter than max; a name left empty becomes "Sheet".
    auto trim = [](QString s, int max) {
        s = s.left(max);
        while (s.startsWith(QLatin1Char('\'')))
            s.remove(0, 1);
        while (s.endsWith(QLatin1Char('\'')))
            s.chop(1);
        return s.isEmpty() ? QStringLiteral("Sheet") : s;
    };
    auto used = [&](const QString &s) { return taken.contains(s, Qt::CaseInsensitive); };
    QString candidate = trim(base, 31);
    // With taken holding "data" and "Data (2)", the name "Data" becomes "Data (3)". The base is
    // cut so that the name and its suffix stay within 31 characters, for example to 27 characters
    // before " (2)".
    for (int n = 2; used(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = trim(base, 31 - int(suffix.size())) + suffix;
    }
    return candidate;
}

} // namespace halvex
