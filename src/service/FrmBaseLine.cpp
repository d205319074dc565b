/*
 * Builds the system-baseline dialog and routes its buttons. Load reads a file through mmuOpenFile
 * into the program-wide InstrumentState and the grid, Save writes the held baseline back as a
 * baseline file, and Output exports it as text or a spreadsheet. The optional m_pause marks a
 * loaded use of the dialog: Form_Load or readFile creates it, and done() or openAndShow's scope
 * guard ends it. enableSaving runs again after each change to SysBaselineValid, and the last file
 * path, kept in settings under kFilePath, seeds every file chooser.
 */
#include "service/FrmBaseLine.h"

#include "app/Clock.h"
#include "app/CommonDialog.h"
#include "app/EventBreaks.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "app/TempFileCommit.h"
#include "documents/common/CommandIcons.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentExports.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"
#include "service/SystemBaseline.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <utility>

namespace halvex {

namespace {

// The settings key that Load, Save and Output share; presetPath fills it on first use.
const PlainKey kFilePath{"Base Line", "File Path"};

constexpr int kColumnWidths[] = {900, 900, 500, 1000}; // twips
constexpr int kRowHeight = 285;                         // twips
// The four column widths plus 330 twips for the vertical scroll bar, so the columns fit without a
// horizontal bar.
constexpr int kGridWidth = 900 + 900 + 500 + 1000 + 330; // the columns and the scroll bar
// Twelve rows of kRowHeight plus 30 twips of border: 12 * 285 + 30 = 3450 twips.
constexpr int kGridHeight = 12 * kRowHeight + 30;
constexpr int kFrameTop = 720;
constexpr int kFrameWidth = kGridWidth + 240;
constexpr int kFrameHeight = 300 + kGridHeight + 120;
// The button column starts 120 twips right of the frame, which itself sits 120 twips in from the
// left edge.
constexpr int kButtonLeft = 120 + kFrameWidth + 120;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 405;
constexpr int kButtonStep = 525;
constexpr int kWidth = kButtonLeft + kButtonWidth + 120;
constexpr int kHeight = kFrameTop + kFrameHeight + 120;
// A 1-based position into ImageListBig(); the constructor checks it against the list size before
// it indexes with kImagePosition - 1.
constexpr int kImagePosition = 44; // of the big command images
constexpr int kIconPixels = 32;

// Every button shares kButtonLeft, kButtonWidth and kButtonHeight, so only the top differs between
// them.
QPushButton *addButton(QWidget *dialog, int textNumber, const char *name, int top)
{
    auto *button = new QPushButton(ResString(textNumber), dialog);
    PlaceControl(button, name, {kButtonLeft, top, kButtonWidth, kButtonHeight});
    return button;
}

} // namespace

FrmBaseLine::FrmBaseLine(DocumentHost &main)
    : ServiceDialog(main, 911, kWidth, kHeight)
{
    auto *icon = new QLabel(this);
    PlaceControl(icon, "ImageIcon", {120, 120, 480, 480});
    const std::vector<int> &images = ImageListBig();
    // When the list holds fewer than 44 images, the icon label stays blank.
    if (size_t(kImagePosition) <= images.size())
        icon->setPixmap(CommandIcon(images[size_t(kImagePosition - 1)], true).pixmap(kIconPixels, kIconPixels));
    m_range = new QLabel(this);
    PlaceControl(m_range, "BaseLineInforLabel", {720, 240, kFrameWidth - 600, 255});

    m_frame = new QGroupBox(ResString(912), this);
    PlaceControl(m_frame, "FrameBaseline", {120, kFrameTop, kFrameWidth, kFrameHeight});
    m_grid = new DataGrid(m_frame);
    PlaceControl(m_grid, "BaseLineDataGrid", {120, 300, kGridWidth, kGridHeight});
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setMinRowHeight(kRowHeight);
    m_grid->setCols(4);
    const int headings[] = {706, 702, 707, 708};
    for (int col = 0; col < 4; ++col) {
        m_grid->setHeader(col, ResString(headings[col]));
        m_grid->setColWidth(col, kColumnWidths[col]);
        m_grid->setColAlignment(col, Qt::AlignCenter);
    }
    emptyGrid();

    m_output = addButton(this, 914, "OutputCmd", kFrameTop);
    QPushButton *load = addButton(this, 915, "LoadCmd", kFrameTop + kButtonStep);
    // Save and Output are kept as members because enableSaving toggles them later; Load and Close
    // are only wired here.
    m_save = addButton(this, 916, "SaveCmd", kFrameTop + 2 * kButtonStep);
    // Measuring is not offered here: Start and Stop stay greyed.
    addButton(this, 917, "StartCmd", kFrameTop + 3 * kButtonStep)->setEnabled(false);
    addButton(this, 918, "StopCmd", kFrameTop + 4 * kButtonStep)->setEnabled(false);
    // Close aligns its bottom with the frame's bottom instead of following the kButtonStep
    // sequence.
    QPushButton *close = addButton(this, 919, "CloseCmd", kFrameTop + kFrameHeight - kButtonHeight);
    connect(m_output, &QPushButton::clicked, this, &FrmBaseLine::OutputCmd_Click);
    connect(load, &QPushButton::clicked, this, &FrmBaseLine::LoadCmd_Click);
    connect(m_save, &QPushButton::clicked, this, &FrmBaseLine::SaveCmd_Click);
    enableSaving();
    connect(close, &QPushButton::clicked, this, &FrmBaseLine::CloseCmd_Click);
}

void FrmBaseLine::Form_Load()
{
    // After openAndShow has loaded the dialog and taken a file, showModal leads here again;
    // returning keeps the file name as the frame title and keeps the one pause already started.
    if (loaded())
        return;
    // The pause starts here, and loaded() tests for it.
    m_pause.emplace(frmMain());
    const InstrumentState &state = frmMain().instrumentState();
    m_frame->setTitle(ResString(912));
    // With a range of 190 to 1100 nm, the label reads text 913 followed by "190.0nm-1100.0nm".
    m_range->setText(ResString(913) + FormatPattern(state.InstrumentMinWL, QStringLiteral("0.0")) + QStringLiteral("nm-")
                     + FormatPattern(state.InstrumentMaxWL, QStringLiteral("0.0")) + QStringLiteral("nm"));
    emptyGrid();
    if (state.SysBaselineValid)
        fillGrid();
    enableSaving();
}

void FrmBaseLine::done(int result)
{
    m_pause.reset(); // every way of closing ends the dialog's pause
    ServiceDialog::done(result);
}

std::optional<BslFileContents> FrmBaseLine::readFile(const OpenedFile &file)
{
    if (!loaded())
        load();
    std::optional<BslFileContents> contents = ReadSystemBaseline(file);
    // The failure is reported here with text 1214, so callers only see the empty optional.
    if (!contents)
        information(1214);
    return contents;
}

void FrmBaseLine::takeBaseline(const BslFileContents &contents, const QString &path)
{
    InstrumentState &state = frmMain().instrumentState();
    // The state is updated first because fillGrid and enableSaving both read it.
    TakeSystemBaseline(state, contents, path);
    fillGrid();
    enableSaving();
    // The file name replaces the generic title (text 912) that Form_Load sets.
    m_frame->setTitle(state.SysBaselineFileName);
    fitTexts();
}

bool FrmBaseLine::mmuOpenFile(const OpenedFile &file)
{
    const std::optional<BslFileContents> contents = readFile(file);
    if (contents)
        takeBaseline(*contents, file.path());
    return contents.has_value();
}

bool FrmBaseLine::openAndShow(const OpenedFile &file, const std::function<bool()> &mayReplace)
{
    // The guard resets the pause on every return: after a failed read, after mayReplace declines,
    // and after showModal returns.
    const auto endUse = qScopeGuard([this] { m_pause.reset(); });
    const std::optional<BslFileContents> contents = readFile(file);
    if (!contents)
        return false;
    // A file that was read whole but declined by mayReplace still gives true; nothing is taken and
    // the dialog is not shown.
    if (mayReplace()) {
        takeBaseline(*contents, file.path());
        showModal();
    }
    return true;
}

// Save and Output have something to write only once a baseline is held.
void FrmBaseLine::enableSaving()
{
    const bool valid = frmMain().instrumentState().SysBaselineValid;
    m_output->setEnabled(valid);
    m_save->setEnabled(valid);
}

void FrmBaseLine::LoadCmd_Click()
{
    DocumentHost &main = frmMain();
    // Replacing a held baseline asks first with text 1195, and any answer but Yes leaves it.
    // Without a held baseline, no question is asked.
    if (main.instrumentState().SysBaselineValid
        && main.commonDialog().question(this, windowTitle(), ResString(1195), CommonDialog::Buttons::YesNo,
                                        CommonDialog::Icon::None)
               != CommonDialog::Answer::Yes)
        return;
    const QString path = main.commonDialog().openFileName(this, QString(), ResString(920), presetPath());
    if (path.isEmpty())
        return;
    // The path is remembered before the read, so a file that fails to read is still offered next
    // time.
    main.settings().write(kFilePath, path);
    // The result is not needed here because readFile has already reported a refused file.
    mmuOpenFile(path);
}

// An existing file is replaced without a question, once the new one is complete.
void FrmBaseLine::SaveCmd_Click()
{
    DocumentHost &main = frmMain();
    const InstrumentState &state = main.instrumentState();
    if (!state.SysBaselineValid)
        return;
    const QString path = main.commonDialog().saveFileName(this, QString(), ResString(920), presetPath());
    if (path.isEmpty())
        return;
    main.settings().write(kFilePath, path);
    // The file carries the main clock's current date; a failed write is reported with text 1213,
    // the same text that Output uses.
    if (!BslFileWriteAll(path, BaselineFileContents(state, main.clock().now().date()), WriteMode::ReplaceExisting))
        information(1213);
}

// The filter chosen in the save dialog decides the kind of export: the first is the spreadsheet.
void FrmBaseLine::OutputCmd_Click()
{
    DocumentHost &main = frmMain();
    if (!main.instrumentState().SysBaselineValid)
        return;
    // The proposed name is the window title, placed in the start folder derived from the
    // remembered baseline path.
    const QString proposed = QDir(StartFolder(main, main.settings().read(kFilePath))).filePath(windowTitle());
    // The value goes both ways: 1 preselects the first filter (the spreadsheet), and the call
    // returns the filter the user chose.
    int kind = 1;
    const QString chosen = main.commonDialog().saveFileNameAndFilter(
        this, QString(), SheetFilter() + QLatin1Char('|') + ResString(921), proposed, kind);
    if (chosen.isEmpty())
        return;
    const bool spreadsheet = kind == 1;
    // The extension follows the chosen filter, not whatever the user typed.
    const QString path = WithExtension(chosen, spreadsheet ? QStringLiteral(".xlsx") : QStringLiteral(".txt"));
    // The folder is remembered before the overwrite question, so it is kept even when the
    // overwrite is declined.
    main.setLastUsedFolder(QFileInfo(path).absolutePath());
    if (!ConfirmOverwrite(main.commonDialog(), this, path))
        return;
    // Greyed: the export lets the events through, and the dialog takes no click until it has ended.
    Greyed busy(*this);
    if (!(spreadsheet ? ExportBaselineXls(path) : ExportBaselineTxt(path))) {
        // Clears any status-bar progress that a spreadsheet export left behind.
        main.StatusBarPercent(QString());
        information(1213);
        return;
    }
    // Only a written spreadsheet is opened in the desktop's program; a text export is not.
    if (spreadsheet)
        main.commonDialog().openWithDesktop(path);
}

void FrmBaseLine::CloseCmd_Click()
{
    // reject() goes through done(), which ends the pause.
    reject();
}

QString FrmBaseLine::presetPath()
{
    Settings &settings = frmMain().settings();
    QString path = settings.read(kFilePath);
    if (path.isEmpty()) {
        // The default file sits in the folder of the settings file.
        path = QFileInfo(settings.path()).absoluteDir().filePath(QStringLiteral("Baseline.bsl"));
        settings.write(kFilePath, path);
    }
    return path;
}

void FrmBaseLine::emptyGrid()
{
    // Drops the row source and its cell function, then leaves two blank rows.
    m_grid->setRowSource(0, {});
    m_grid->setRows(2);
}

void FrmBaseLine::fillGrid()
{
    const InstrumentState &state = frmMain().instrumentState();
    // The grid pulls each cell's text through this function from the program-wide state, which is
    // captured by reference, for as many rows as BaselinePoints gives.
    m_grid->setRowSource(BaselinePoints(state),
                         [&state](int point, int col) { return BaselineCellText(state, point, col); });
}

bool FrmBaseLine::ExportBaselineTxt(const QString &filePath)
{
    return WriteWholeFile(filePath, BaselineTextFile(frmMain().instrumentState()));
}

// The progress shows in the status bar while the rows go in.
bool FrmBaseLine::ExportBaselineXls(const QString &filePath)
{
    DocumentHost &main = frmMain();
    // A path that MayReplaceFile refuses writes nothing and gives false, which OutputCmd_Click
    // reports with text 1213.
    if (!MayReplaceFile(filePath))
        return false;
    Workbook book;
    book.sheets.push_back(BaselineSheet(main.instrumentState(), main.clock().now()));
    // The workbook is moved into the writer, and each progress text it produces goes to the status
    // bar.
    const bool written =
        WriteWorkbook(filePath, std::move(book), [&main](const QString &text) { main.StatusBarPercent(text); });
    EventBreaks().takeNow();
    return written;
}

} // namespace halvex
