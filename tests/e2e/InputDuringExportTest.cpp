// Input given through the X server while a large photometry file is exported as a spreadsheet:
// taken as it comes, by the rules that hold while the export runs, and never carried out after it.
#include "DesktopSession.h"

#include "datafiles/BasicFile.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace halvex;
using halvex::test::DesktopSession;

namespace {

// Ctrl+N pressed while the export of 100,000 records runs meets the new-file command greyed: no
// guide opens, neither during the export nor once it has ended, and the live readings go on.
// The finished workbook is handed to the desktop's viewer once (the session's recorder).
TEST(InputDuringExport, CtrlNDuringASpreadsheetExportOpensNoGuideAfterIt)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = s.path(QStringLiteral("large.bas"));
    {
        BasicFileContents contents;
        contents.param.SoftwareVersion = BasicSoftwareVersionText();
        constexpr int kRecords = 100000;
        contents.param.RecordNo = kRecords;
        for (int i = 0; i < kRecords; ++i)
            contents.records.push_back({500.0 + i % 100, 20000, 40000, 100, QStringLiteral("s%1").arg(i + 1)});
        ASSERT_TRUE(BasicFileWriteAll(file, contents, WriteMode::ReplaceExisting));
    }
    DesktopSession::Setup setup;
    setup.arguments = {file};
    ASSERT_TRUE(s.start(setup));
    ASSERT_TRUE(s.connect());

    // File > Output > EXCEL format File (above the text file, the last entry).
    s.keys({QStringLiteral("alt+f"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
            QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Up"),
            QStringLiteral("Up"), QStringLiteral("Return")});
    const QString saveAs = s.waitForWindow(QStringLiteral("^Save As$"));
    ASSERT_FALSE(saveAs.isEmpty()) << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(saveAs));
    const QString exported = s.path(QStringLiteral("large.xlsx"));
    s.type(exported);
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitFor([&] { return !s.programWindows().contains(saveAs); }))
        << "the save dialog did not close: " << s.describeWindows();
    ASSERT_FALSE(QFileInfo::exists(exported)) << "the export ended before the keys could be given";
    s.keys({QStringLiteral("ctrl+n")});

    ASSERT_TRUE(s.waitFor([&] { return QFileInfo::exists(exported); }, 240000))
        << "the export did not end in 4 minutes: " << s.describeWindows();
    ASSERT_TRUE(s.waitForReadings(s.readings(), 3)) << "the live readings did not go on after the export";
    EXPECT_TRUE(s.windows(QStringLiteral("^New File$")).isEmpty()) << s.describeWindows();
    EXPECT_TRUE(s.waitFor([&] { return !s.openedWithDesktop().isEmpty(); }))
        << "the workbook was not handed on: " << s.describeWindows();
    EXPECT_EQ(s.openedWithDesktop(), QStringList{exported});
}

} // namespace
