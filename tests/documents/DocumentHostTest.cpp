#include "QtPrinters.h"
#include "TestHost.h"
#include "WlsTestFiles.h"
#include "documents/wavelength_scan/FrmWLS.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// A wavelength-scan window lives on a host without the main window: it opens a file and
// exports its text with the host's dialogs and display formats.
TEST(DocumentHostTest, WavelengthScanOpensAndExportsTextOnTestHost)
{
    QTemporaryDir dir;
    TestHost host(dir.path());
    host.formats.abs = QStringLiteral("0.0000");

    WlsScan scan = MakeTestScan(3);
    const int32_t samples[] = {10100, 5100, 1100}; // 100, 50 and 10 %T over a dark energy of 100
    for (size_t i = 0; i < 3; ++i) {
        scan.records[i].SampleEnergy = samples[i];
        scan.records[i].ReferenceEnergy = 10100;
        scan.records[i].DarkEnergy = 100;
    }
    const QString scanPath = dir.filePath(QStringLiteral("three.wls"));
    ASSERT_TRUE(WriteWlsScan(scanPath, scan));

    FrmWLS doc(host);
    doc.resize(900, 600);
    doc.show();
    doc.SmoothEnable = false;
    ASSERT_TRUE(doc.mmuOpenFile(scanPath));

    host.dialogs.paths = {dir.filePath(QStringLiteral("out"))};
    doc.mmuFileOutputTXT();
    ASSERT_FALSE(host.dialogs.shown.isEmpty());
    EXPECT_EQ(QFileInfo(host.dialogs.shown.last().path).absolutePath(), QDir(dir.path()).absolutePath()); // the file's folder
    EXPECT_TRUE(host.dialogs.messages().isEmpty());

    QStringList lines = QString::fromLatin1(ReadAll(dir.filePath(QStringLiteral("out.txt")))).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.takeLast(), "");
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{"1\t600.0\t\t0.0000\t100.0\t\t10100\t10100\t\t100", "2\t599.0\t\t0.3010\t50.0\t\t5100\t10100\t\t100",
                           "3\t598.0\t\t1.0000\t10.0\t\t1100\t10100\t\t100"}));
}

} // namespace
} // namespace halvex
