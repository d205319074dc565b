// Every road by which a window writes a file, run out of room (a full disk; here the process's
// file-size limit): the old file stays byte for byte, no temporary file is left and the window
// says so once, with its own message.
#include "AllWindows.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"

#include "datafiles/BasicFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/MultiFile.h"
#include "datafiles/QuaFile.h"
#include "datafiles/TsFile.h"
#include "datafiles/WlsFile.h"
#include "datafiles/WlsFile2.h"

#include <QDir>
#include <QPrinter>

#include <functional>

using namespace halvex;

namespace {

constexpr rlim_t kRoom = 1024; // bytes any file may grow to while the disk is "full"

template <class Format>
std::function<bool(const QString &)> Records(int count, std::function<void(typename Format::Param &)> setUp = {})
{
    return [count, setUp](const QString &path) {
        DataFileContents<Format> contents;
        contents.param.RecordNo = count;
        if (setUp)
            setUp(contents.param);
        contents.records.resize(size_t(count));
        return WriteDataFile<Format>(path, contents, WriteMode::ReplaceExisting);
    };
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FullDiskSave : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RegisterAllWindows(main->windowFactories());
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

} // namespace

// Each document kind over each of its roads: its own file, then each export. The exports that
// a kind does not offer (the record grids' picture, the viewer's report) are left out.
TEST_F(FullDiskSave, EveryWindowKeepsTheOldFileAndSaysSoOnce)
{
    const QString xls = "Output xls File Error!";
    const struct {
        const char *file;
        std::function<bool(const QString &)> write;
        QStringList roads;
        QString sheetError;
    } documents[] = {
        {"doc.wls", Records<WlsFileFormat>(300), {"save", "picture", "text", "sheet", "report"}, xls},
        {"doc.tis", Records<TsFileFormat>(400), {"save", "picture", "text", "sheet", "report"}, xls},
        {"doc.qua", Records<QuaFileFormat>(100, [](QuaFileParam &p) { p.WaveLengthNo = 1; }),
         {"save", "picture", "text", "sheet", "report"}, xls},
        {"doc.mul", Records<MultiFileFormat>(100), {"save", "text", "sheet", "report"}, xls},
        {"doc.dna", Records<DnaFileFormat>(100), {"save", "text", "sheet", "report"}, xls},
        {"doc.bas", Records<BasicFileFormat>(100), {"save", "text", "sheet", "report"}, "Output xls Format file Error!"},
        {"processed.wls", Records<WlsFile2Format>(300), {"save", "picture", "text", "sheet"}, xls},
    };
    const struct {
        const char *name;
        const char *target; // empty: the document's own file
        std::function<void(DocumentWindow &)> run;
    } roads[] = {
        {"save", "", [](DocumentWindow &w) { w.mmuSaveFile(); }},
        {"picture", "out.bmp", [](DocumentWindow &w) { w.mmuFileOutputBMP(); }},
        {"text", "out.txt", [](DocumentWindow &w) { w.mmuFileOutputTXT(); }},
        {"sheet", "out.xlsx", [](DocumentWindow &w) { w.mmuFileOutputXLS(); }},
        {"report", "out.pdf", [](DocumentWindow &w) { w.PrintReport(); }},
    };
    main->printer().setOutputFormat(QPrinter::PdfFormat);
    for (const auto &document : documents) {
        const QString path = dir.filePath(QString::fromLatin1(document.file));
        ASSERT_TRUE(document.write(path));
        ASSERT_GT(QFileInfo(path).size(), qint64(kRoom));
        dialogs->shown.clear();
        main->OpenFileByName(path);
        ASSERT_EQ(dialogs->messages(), QStringList{}) << document.file;
        DocumentWindow *window = main->ActiveForm();
        ASSERT_NE(window, nullptr);
        for (const auto &road : roads) {
            if (!document.roads.contains(QString::fromLatin1(road.name)))
                continue;
            SCOPED_TRACE(std::string(document.file) + " " + road.name);
            const QString target = *road.target ? dir.filePath(QString::fromLatin1(road.target)) : path;
            if (*road.target) {
                QFile old(target);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("the old file");
            }
            const QByteArray old = Bytes(target);
            const QStringList before = files();
            main->printer().setOutputFileName(target);
            dialogs->shown.clear();
            dialogs->paths = {target};
            dialogs->answers = {CommonDialog::Answer::Yes, CommonDialog::Answer::Yes};
            {
                FileSizeLimit full(kRoom);
                ASSERT_TRUE(full.Ok());
                road.run(*window);
            }
            const QString expected = QLatin1String(road.name) == QLatin1String("sheet")    ? document.sheetError
                                     : QLatin1String(road.name) == QLatin1String("report") ? "Print Report Error!"
                                                                                           : "Save File Error!";
            // The report also names the file and the system's reason.
            const QStringList said = dialogs->messages();
            ASSERT_EQ(said.size(), 1);
            EXPECT_EQ(said.first().section(QStringLiteral("\r\n"), 0, 0), expected);
            EXPECT_EQ(Bytes(target), old);
            EXPECT_EQ(files(), before);
            dialogs->paths.clear();
            dialogs->answers.clear();
        }
    }
}
