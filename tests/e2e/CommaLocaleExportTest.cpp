// The program on a desktop whose locale writes a decimal comma, with the C library truly in that
// locale: its spreadsheet holds every number in the file format's form, with a point, while its
// text export keeps the locale's comma, as its windows do.
#include "CLibraryLocale.h"
#include "DesktopSession.h"
#include "XlsxNumbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <vector>

using namespace halvex;
using halvex::test::DesktopSession;

namespace {

// File > Output, the entry `up` steps above the first (from the last, the text file), then the
// file's name in the save dialog.
testing::AssertionResult Export(DesktopSession &s, int up, const QString &file)
{
    QStringList keys{QStringLiteral("alt+f")};
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Right");
    for (int i = 0; i < up; ++i)
        keys << QStringLiteral("Up");
    s.keys(keys << QStringLiteral("Return"));
    const QString saveAs = s.waitForWindow(QStringLiteral("^Save As$"));
    if (saveAs.isEmpty() || !s.waitForFocus(saveAs))
        return testing::AssertionFailure() << "no save dialog came: " << s.describeWindows();
    s.type(file);
    s.keys({QStringLiteral("Return")});
    if (!s.waitFor([&] { return QFileInfo::exists(file); }))
        return testing::AssertionFailure() << file.toStdString() << " was not written: " << s.describeWindows();
    return testing::AssertionSuccess();
}

// The number cells of a column of the sheet, from the top down.
std::vector<QString> ColumnNumbers(const test::SheetNumbers &sheet, const QString &column)
{
    std::map<int, QString> byRow;
    const QRegularExpression name(QStringLiteral("^") + column + QStringLiteral("(\\d+)$"));
    for (const auto &[cell, text] : sheet.cells)
        if (const QRegularExpressionMatch m = name.match(cell); m.hasMatch())
            byRow[m.captured(1).toInt()] = text;
    std::vector<QString> texts;
    for (const auto &row : byRow)
        texts.push_back(row.second);
    return texts;
}

// The photometry example on a German desktop: each record's wavelength and absorbance are in the
// workbook as numbers with a point (columns B and C) and in the text export with a comma, the
// same values to the text's decimals.
TEST(CommaLocaleExport, SpreadsheetNumbersTakeAPointAndTheTextExportKeepsTheComma)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    const test::MadeLocale german("de_DE.UTF-8"); // the program finds it where this test does
    ASSERT_TRUE(german.available());
    {
        const test::ScopedCLibraryLocale scoped("de_DE.UTF-8");
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the C library writes no decimal comma: this test could not fail";
    }
    DesktopSession s;
    DesktopSession::Setup setup;
    setup.locale = QStringLiteral("de_DE.UTF-8");
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    ASSERT_TRUE(s.start(setup));

    const QString book = s.path(QStringLiteral("photometry.xlsx")), text = s.path(QStringLiteral("photometry.txt"));
    ASSERT_TRUE(Export(s, 2, book));
    ASSERT_TRUE(s.waitFor([&] { return s.openedWithDesktop() == QStringList{book}; })) << "the export did not end";
    ASSERT_TRUE(Export(s, 1, text));

    const QStringList commas = test::CommaNumbers(book);
    EXPECT_TRUE(commas.isEmpty()) << commas.join(QLatin1Char('\n')).toStdString();
    const test::SheetNumbers sheet = test::ReadSheetNumbers(book);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int records = 0;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"))) {
        const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (fields.size() < 5 || !QRegularExpression(QStringLiteral("^\\d+$")).match(fields[0]).hasMatch())
            continue;
        ++records;
        SCOPED_TRACE(line.toStdString());
        const struct {
            QString shown;
            const char *column;
            double halfUnit;
        } cases[] = {{fields[1], "B", 0.05}, {fields[2], "C", 0.0005}};
        for (const auto &c : cases) {
            const std::vector<QString> stored = ColumnNumbers(sheet, QLatin1String(c.column));
            ASSERT_GE(stored.size(), size_t(records)) << "column " << c.column;
            bool shownOk = false, storedOk = false;
            const double shown = QString(c.shown).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&shownOk);
            const double value = stored[size_t(records - 1)].toDouble(&storedOk);
            EXPECT_TRUE(c.shown.contains(QLatin1Char(','))) << c.shown.toStdString();
            EXPECT_TRUE(shownOk && storedOk && std::abs(shown - value) <= c.halfUnit)
                << "column " << c.column << " holds \"" << stored[size_t(records - 1)].toStdString() << "\"";
        }
    }
    EXPECT_EQ(records, 4);
}

} // namespace
