// Opening and saving the quantitation document's ".qua" file.
#include "documents/quantitation/FrmQua.h"

#include "app/Clock.h"
#include "app/PathUtils.h"
#include "app/RunAside.h"
#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "documents/quantitation/QuaDocumentFile.h"
#include "documents/quantitation/QuaExportText.h"
#include "documents/quantitation/QuaSettings.h"
#include "resources/StringTable.h"

#include <QFileInfo>

#include <utility>

namespace halvex {
namespace {

const QString kExtension = QStringLiteral(".qua");
constexpr int kOpenError = 1214;
constexpr int kSaveError = 1213;

// The number patterns of both exports, with the decimal separator of the exports.
QuaExportFormats FileFormats(const DocumentHost &main)
{
    const ExportFormats f = ExportFileFormats(main.numberFormats());
    return {f.x, f.abs, f.coefficient, f.point};
}

// What an export lays out, taken whole from the document: its rows are then laid out on a
// thread of their own while the window takes its input.
struct ExportInput {
    ExportInput(const QuaDocumentState &doc, const QString &caption, const DocumentHost &main)
        : state(doc), caption(caption), now(main.clock().now()), formats(FileFormats(main))
    {
    }
    const QuaDocumentState state;
    const QString caption;
    const QDateTime now;
    const QuaExportFormats formats;
};

} // namespace

// Reads the whole file first: a file that is short or does not fit the document changes
// nothing. No fit runs; the grids and the picture show what the file holds.
bool FrmQua::mmuOpenFile(const OpenedFile &file)
{
    const QString &filePath = file.path();
    std::optional<QuaFileContents> contents;
    {
        const BusyGuard reading(m_busy); // the window takes its input meanwhile, as while it is busy
        contents = RunAsideFor([&file] { return QuaFileReadAll(file); });
    }
    if (!contents || !QuaDocumentFromFile(*contents, *this)) {
        information(kOpenError);
        return false;
    }
    m_typedWhileRead = {}; // it belonged to the samples of the document replaced
    SetupRecordGrid();
    FillRecordGrid();
    SetupStandardGrid();
    RefreshPicture();
    m_main.settings().write(QuaSettingKeys::FilePath, filePath);
    m_exports.setDocumentPath(filePath);
    return true;
}

void FrmQua::mmuSaveAsFile()
{
    const QString path = ChooseSaveAsPath(m_main, this, OpenFileName(), kExtension, ResString(1047), QuaSettingKeys::FilePath);
    if (!path.isEmpty())
        WriteDocumentFile(path);
}

// The document's own file is written over without a question; one that has gone is an error.
void FrmQua::mmuSaveFile()
{
    const QString path = ChooseSavePath(m_main, this, OpenFileName(), kExtension, ResString(1047), QuaSettingKeys::FilePath);
    if (path.isEmpty())
        return;
    if (path == OpenFileName() && !QFileInfo::exists(path)) {
        information(kSaveError);
        return;
    }
    WriteDocumentFile(path);
}

// The old file is replaced only by a complete new one.
void FrmQua::WriteDocumentFile(const QString &path)
{
    LostCharacters lost;
    if (!QuaFileWriteAll(path, QuaFileFromDocument(*this), WriteMode::ReplaceExisting, &lost)) {
        information(kSaveError);
        return;
    }
    m_exports.sayLostCharacters(lost);
    setWindowTitle(GetFileName(path));
    m_exports.setDocumentPath(path);
    DataModified = false;
}

void FrmQua::mmuFileOutputBMP()
{
    m_exports.exportBitmap(picture());
}

void FrmQua::mmuFileOutputXLS()
{
    m_exports.exportSpreadsheet([this](const QString &path, const DocumentExports::Progress &progress) {
        const ExportInput in(*this, windowTitle(), m_main);
        const QByteArray png = SheetPicturePng(picture());
        Workbook book =
            RunAsideFor([&] { return Workbook{{QuaSheet(in.state, in.caption, in.now, in.formats, png)}}; });
        return WriteWorkbook(path, std::move(book), progress);
    });
}

void FrmQua::mmuFileOutputTXT()
{
    m_exports.exportText([this] {
        const ExportInput in(*this, windowTitle(), m_main);
        return RunAsideFor([&in] { return BuildTextFile(QuaTextSections(in.state, in.caption, in.now, in.formats)); });
    });
}

} // namespace halvex
