#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace halvex {

// How a cell looks: number format ("" the general one), font, bold, alignment and a thin
// border on every edge.
struct CellFormat {
    enum class Align { General, Left, Centre };
    QString numberFormat;
    QString fontName = QStringLiteral("Verdana");
    double fontSize = 10;
    bool bold = false;
    Align align = Align::General;
    bool border = true;
};

// One cell: a text, a number or an empty cell that still carries its format.
struct SheetCell {
    enum class Kind { Blank, Text, Number };
    Kind kind = Kind::Blank;
    QString text;
    double number = 0;
    CellFormat format;
};

// A rectangle of cells shown as one, holding one text. Rows and columns count from 0. The
// format's border covers the columns up to lastBorderedColumn only.
struct SheetMerge {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    QString text;
    CellFormat format;
    int lastBorderedColumn = 0;
};

// A whole column's width (in characters) and format.
struct SheetColumnFormat {
    int column = 0;
    double width = 8.43;
    CellFormat format;
};

// A PNG picture whose top-left corner lies at an offset (points) from the top-left corner of its
// anchor cell, drawn at the given size (points).
struct SheetPicture {
    QByteArray png;
    int row = 0, column = 0;
    double xOffset = 0, yOffset = 0;
    double width = 0, height = 0;
};

// One sheet of a workbook. Rows and columns count from 0.
class Sheet {
public:
    QString name;
    std::vector<SheetColumnFormat> columns;
    std::vector<SheetMerge> merges;
    std::vector<SheetPicture> pictures;
    int selectedRow = 0, selectedColumn = 0;
    // Status texts to show once the writer has passed a row (a long export's progress).
    std::vector<std::pair<int, QString>> progress;

    void setText(int row, int column, const QString &text, const CellFormat &format);
    // A number; -0 is written as 0, a value ShownWithExponent in the general number format (a
    // format of decimals would show all its digits), and a value that is not finite as the text
    // "NaN", "Inf" or "-Inf" (a spreadsheet has no such number).
    void setNumber(int row, int column, double value, const CellFormat &format);
    void setBlank(int row, int column, const CellFormat &format);
    // Merges the row's cells; a bordered format borders them up to lastBorderedColumn (-1: all).
    void merge(int row, int firstColumn, int lastColumn, const QString &text, const CellFormat &format,
               int lastBorderedColumn = -1);

    // The cells in the order of rows, then columns.
    [[nodiscard]] const std::map<std::pair<int, int>, SheetCell> &cells() const { return m_cells; }

private:
    std::map<std::pair<int, int>, SheetCell> m_cells;
};

struct Workbook {
    std::vector<Sheet> sheets;
};

// A sheet name as spreadsheets accept it: the characters []:*?/\ become '_', at most 31
// characters, no apostrophe at either end, not empty, and different from every name in taken
// (compared without regard to case) by a " (n)" suffix.
[[nodiscard]] QString ValidSheetName(const QString &name, const QStringList &taken = {});

} // namespace halvex
