#pragma once

#include "documents/common/ReportTable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace halvex {

class CommonDialog;
struct CurveScene;
class DocumentHost;
class PageSurface;
class Settings;
struct UiFont;

// Positions on a printed page are whole twips, taken to the nearest one with halves to even
// from their single-precision value.
[[nodiscard]] int32_t PageTwips(double value);

// A cell of the head block: its text, and a second text (a value after its label) drawn a gap
// after the first. A cell wider than its box is drawn smaller, down to two thirds of its size;
// one still too wide puts its label and its value (the second text, or what follows the
// label's ":") on lines of their own, each wrapped onto as many lines as it needs, so that no
// text is lost. A row is as high as its tallest cell.
struct ReportHeadCell {
    ReportHeadCell(const QString &text = {}, const QString &more = {}) : text(text), more(more) {}
    QString text;
    QString more;
};

// One row of the head block: its left and right cells.
struct ReportHeadRow {
    ReportHeadCell left;
    ReportHeadCell right;
};

// The head of a report: the title centred in 14-point bold, then a framed grid of the rows (two
// columns) in 12 points. Leaves the surface at 12 points, not bold, solid lines. Returns the y
// of the grid's last rule.
int32_t PrintReportHead(PageSurface &page, const QString &title, const std::vector<ReportHeadRow> &rows);

// The head's second layout, placed by the caller: the title centred in 14-point bold at `top`,
// its box 1.5 "0" heights of the title font lower, rows 1.5 "0" heights of 12 points high (a
// line more for each further line of a cell) and texts indented by the width of "0", every position
// rounded. Leaves the surface at 12 points,
// not bold. Returns where the table below starts: `gapRows` row heights below the box.
[[nodiscard]] int32_t PrintReportHeadAt(PageSurface &page, int32_t left, int32_t top, const QString &title,
                                        const std::vector<ReportHeadRow> &rows, int gapRows);

// The report's text font: the user-interface font's face at 12 points.
void SetReportFont(PageSurface &page, const UiFont &font);

// The rows a report head starts with: file name and test time, program version and company,
// operator and department; `captions` are the string numbers of the first three labels.
[[nodiscard]] std::vector<ReportHeadRow> ReportHeadStart(DocumentHost &main, const std::array<int, 3> &captions,
                                                         const QString &fileTitle, const QString &productName);

// "Operator:" and "Department:" texts of a report head, with the names the options store.
[[nodiscard]] QString ReportOperatorText(const Settings &settings);
[[nodiscard]] QString ReportDepartmentText(const Settings &settings);
// The "Test Time:" forms of the report heads: 2026/3/07/ 14:05, the month in two digits and no
// separator after the day (2026/03/07 14:05), and the month alone so (2026/3/07 14:05).
inline constexpr char kReportTime[] = "yyyy/M/dd/ hh:mm";
inline constexpr char kReportTimePadded[] = "yyyy/MM/dd hh:mm";
inline constexpr char kReportTimeShort[] = "yyyy/M/dd hh:mm";
// A report head's time in one of those forms, each "/" written as the system's date separator;
// Latin digits.
[[nodiscard]] QString ReportTimeText(const QDateTime &when, const char *form = kReportTime);
// A product name with the program's version: "Halvex Basic V1.62.0".
[[nodiscard]] QString ReportProgramText(const QString &productName);

// The curve rectangle of a report: 15 % to 92.5 % of the width, four tenths of the page high,
// `textLines` lines of the current font below the top margin, and at least two lines below
// `headBottom` (the end of a head that grew).
struct ReportCurveRect {
    int32_t LEFT_X = 0, RIGHT_X = 0, TOP_Y = 0, BOTTOM_Y = 0;
};
[[nodiscard]] ReportCurveRect CurveReportRect(PageSurface &page, int textLines, int32_t headBottom);

// Moves the curve rectangle to the top of a new page, two lines below the top margin, when it
// and the 1000 twips of labels below it would reach into the bottom margin (after a head that
// grew). False when the printer failed to start the page.
[[nodiscard]] bool KeepCurveOnPage(PageSurface &page, ReportCurveRect &rect);

// Paints a window's curve scene into a report's curve rectangle, in the page's font, with 1000
// twips of margin right of and below the rectangle; the scene's marks only when `marks` is set.
void PrintCurveScene(PageSurface &page, const ReportCurveRect &rect, CurveScene scene, bool marks);

// The print road of every report: the job is named after the window's title and printed on the
// paper, orientation and margins chosen in Printer Setup, on its printer. When the output is a
// file (Printer Setup chose a PDF file, or no printer exists) each job asks for the file in the
// save dialog, proposing the caption with ".pdf" (cut to fit a file name) in the last folder
// used, with the overwrite question. Each job prints on a printer of its own made from the
// set-up one, so a failed job leaves nothing behind that blocks the next. A printer failure
// gives the job up. Shows one message for a failure, with the file and the system's reason
// where the PDF file failed (a target that may not be replaced: "Save File Error!"); false
// when nothing was printed.
[[nodiscard]] bool RunReportJob(DocumentHost &host, QWidget *window, const std::function<void(PageSurface &)> &body);

} // namespace halvex
