/*
 * Exercises the multi-wavelength and DNA/protein documents as windows: the grid built from the
 * settings or an opened file, saving and reopening, deleting records, editing cells and opening
 * through the main window's commands and file road. Files come from the fixture's writeMul and
 * writeDna, fed with setups and records built by the helpers here. File dialogs and confirmations
 * are answered from the fixture's queued paths and answers, so each test pushes its answer before
 * the call that asks for it.
 */
#include "MultiDnaFixture.h"

#include "../shell/ModalDriver.h"
#include "documents/photometry/FrmDNAConfig.h"
#include "documents/photometry/FrmMultiConfig.h"
#include "documents/photometry/MultiDnaRegistration.h"

#include <QFileInfo>

using namespace halvex;

namespace {

MultiSetup FiveWavelengths()
{
    MultiSetup s;
    s.MULTI_WorkWLNo = 5;
    // Fifteen slots run down from 650 in steps of 25 (650, 625, 600, …), all with coefficient 1; a
    // count of 5 puts the first five in the grid.
    for (size_t k = 0; k < 15; ++k) {
        s.WorkWaveLength[k] = 650.0 - 25.0 * double(k);
        s.WorkParameter[k] = 1.0;
    }
    return s;
}

MulFileRecord MulRecord(const QString &name, double firstAbs, double result)
{
    MulFileRecord r;
    r.Name = name;
    // Absorbances rise by 0.1 per slot from firstAbs, so a slot past the working count still tells
    // the records apart.
    for (size_t k = 0; k < 15; ++k)
        r.Abs[k] = firstAbs + 0.1 * double(k);
    r.Result = result;
    return r;
}

DnaFileRecord DnaRecord(const QString &name, double dna, double protein, double ratio, const QString &note = {})
{
    DnaFileRecord r;
    r.Name = name;
    // The fourth absorbance is 0; the stored DNA, protein and ratio values do not depend on these
    // absorbances.
    r.Abs = {0.1234, 0.5, 0.01, 0};
    r.DNA = dna;
    r.Protein = protein;
    r.Ratio = ratio;
    r.Note = note;
    return r;
}

} // namespace

TEST_F(MultiDnaTest, NewMultiDocumentShowsTheSettingsColumnsAndSavesAnEmptyFile)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
    EXPECT_EQ(doc->CheckFileType(), KindMultiWavelength);
    // A new document takes its columns from the default settings 700, 600 and 500, and shows one
    // empty row under the header.
    EXPECT_EQ(row(*doc, 0), (QStringList{"No.", "Sample Name", "Abs(700.0nm)", "Abs(600.0nm)", "Abs(500.0nm)", "Result"}));
    EXPECT_EQ(doc->grid().rows(), 2);
    EXPECT_EQ(row(*doc, 1), QStringList(6, QString()));

    double slot15 = -1;
    doc->GetWorkWaveLength(15, slot15);
    EXPECT_EQ(slot15, 0.0);

    // The path is queued for the save dialog without an extension; the document appends ".mul",
    // and with no records the file is the 368-byte block alone.
    dialogs->paths.push_back(dir.filePath("empty"));
    doc->mmuSaveFile();
    EXPECT_EQ(QFileInfo(dir.filePath("empty.mul")).size(), 368);
    EXPECT_EQ(doc->windowTitle(), "empty.mul");
    EXPECT_EQ(setting("Multi WaveLength", "File Path"), dir.filePath("empty.mul"));
}

// An opened file brings its own working wavelengths; results show as the file holds them.
TEST_F(MultiDnaTest, OpenedMultiFileShowsItsOwnColumnsAndStoredResults)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("m.mul"));
    const QString path = writeMul("m.mul", FiveWavelengths(),
                                  {MulRecord(QString::fromLatin1("ab\0cd", 5), 0.1234, 1234.56), MulRecord("second", 1, -1234.5)});
    doc->mmuOpenFile(path);
    ASSERT_EQ(doc->MULTI_RecordNo(), 2);
    EXPECT_EQ(row(*doc, 0), (QStringList{"No.", "Sample Name", "Abs(650.0nm)", "Abs(625.0nm)", "Abs(600.0nm)",
                                         "Abs(575.0nm)", "Abs(550.0nm)", "Result"}));
    // With the default formats, absorbances take three decimals (0.1234 → 0.123), the result
    // follows its size (1234.56 → 1234.6), and a negative result takes the pattern's three
    // decimals.
    EXPECT_EQ(row(*doc, 1), (QStringList{"1", "ab", "0.123", "0.223", "0.323", "0.423", "0.523", "1234.6"}));
    EXPECT_EQ(row(*doc, 2).last(), "-1234.500");
    // Setting format 1 to four decimals changes the absorbances and the negative result once the
    // grid is refreshed.
    main->setDisplayFormats(1, QStringLiteral("0.0000"));
    doc->RefreshDataGrid();
    EXPECT_EQ(row(*doc, 1)[2], "0.1234");
    EXPECT_EQ(row(*doc, 2).last(), "-1234.5000");

    // The settings section is left as it was, "File Path" included.
    EXPECT_EQ(setting("Multi WaveLength", "WaveLength No"), "3");
    EXPECT_EQ(setting("Multi WaveLength", "WaveLength 1"), "700");
    // Opening a multi file does not write File Path, which stays empty here.
    EXPECT_EQ(setting("Multi WaveLength", "File Path"), "");
    EXPECT_EQ(doc->OpenFileName(), path);
    EXPECT_FALSE(doc->Modified());
}

TEST_F(MultiDnaTest, MultiFileWithABadWorkingCountChangesNothing)
{
    auto doc = makeDocument<FrmMulti>(QStringLiteral("Multi Wavelength 1"));
    for (int32_t count : {16, -1}) {
        SCOPED_TRACE(count);
        MultiSetup bad = FiveWavelengths();
        bad.MULTI_WorkWLNo = count;
        dialogs->shown.clear();
        doc->mmuOpenFile(writeMul("bad.mul", bad, {MulRecord("x", 0.5, 1)}));
        // The message starts with a space. The document keeps its default count of 3, no records,
        // six columns and no file name.
        EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
        EXPECT_EQ(doc->MULTI_WorkWLNo(), 3);
        EXPECT_EQ(doc->MULTI_RecordNo(), 0);
        EXPECT_EQ(doc->grid().cols(), 6);
        EXPECT_EQ(doc->OpenFileName(), "");
    }
}

// Deleting moves whole records: the slots past the working count stay with their record.
TEST_F(MultiDnaTest, DeletingAMultiRecordKeepsEachRecordWhole)
{
    MultiSetup one = FiveWavelengths();
    // A count of 1 leaves four columns: number, name, one absorbance and result.
    one.MULTI_WorkWLNo = 1;
    auto doc = makeDocument<FrmMulti>(QStringLiteral("three.mul"));
    doc->mmuOpenFile(writeMul("three.mul", one, {MulRecord("a", 1, 10), MulRecord("b", 2, 20), MulRecord("c", 3, 30)}));
    // Grid row 2 is the second record, "b"; the Yes answer is queued for the confirmation.
    doc->grid().setCurrentCell(2, 0);
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    doc->mmuDeleteReport();
    ASSERT_EQ(doc->MULTI_RecordNo(), 2);
    // "c" moves up and is renumbered 2, and its slot 7, past the working count, still matches its
    // own value.
    EXPECT_EQ(row(*doc, 2), (QStringList{"2", "c", "3.000", "30.000"}));
    EXPECT_EQ(doc->record(1).Abs[7], MulRecord("c", 3, 30).Abs[7]);
    EXPECT_TRUE(doc->Modified());

    for (int left = 2; left > 0; --left) {
        doc->grid().setCurrentCell(1, 0);
        dialogs->answers.push_back(CommonDialog::Answer::Yes);
        doc->mmuDeleteReport();
        ASSERT_EQ(doc->MULTI_RecordNo(), left - 1);
    }
    // With no records left, the grid returns to a header and one empty row.
    EXPECT_EQ(doc->grid().rows(), 2);
    EXPECT_EQ(row(*doc, 1), QStringList(4, QString()));
}

TEST_F(MultiDnaTest, NewDnaDocumentShowsItsColumns)
{
    auto doc = makeDocument<FrmDNA>(QStringLiteral("DNA_Protein 1"));
    EXPECT_EQ(doc->CheckFileType(), KindDnaProtein);
    EXPECT_EQ(row(*doc, 0), (QStringList{"No.", "Sample Name", "Abs(260.0nm)", "Abs(280.0nm)", "Abs(320.0nm)",
                                         "DNA(ug/ml)", "Protein(ug/ml)", "Radio", "Note"}));
    EXPECT_EQ(row(*doc, 1), QStringList(9, QString()));
    EXPECT_EQ(doc->GetWaveLength(3), 0.0);
    // Indexes outside the wavelength slots read as 0, as does index 3 in a new document;
    // SetWaveLength(500, 3) leaves index 2 at 320.
    EXPECT_EQ(doc->GetWaveLength(-1), 0.0);
    doc->SetWaveLength(500, 3);
    EXPECT_EQ(doc->GetWaveLength(2), 320.0);
}

// Concentrations and ratios are shown as stored, whatever the absorbances say.
TEST_F(MultiDnaTest, DnaRecordsShowTheirStoredValuesAndReadBackTheSame)
{
    DnaSetup mode2;
    mode2.AnalysisWaveLength = {260, 230, 320, 0};
    mode2.DNA_F1 = 49.1;
    mode2.DNA_Option = 2;
    auto doc = makeDocument<FrmDNA>(QStringLiteral("d.dna"));
    const QString path = writeDna("d.dna", mode2,
                                  {DnaRecord("calf", 62.9, 1552, 0.5, QString::fromLatin1("note\0hidden", 11)),
                                   DnaRecord("yeast", -12.3, 0, 1e6)});
    doc->mmuOpenFile(path);
    ASSERT_EQ(doc->DNA_RecordNo(), 2);
    EXPECT_EQ(row(*doc, 0).mid(2, 3), (QStringList{"Abs(260.0nm)", "Abs(230.0nm)", "Abs(320.0nm)"}));
    // Non-negative DNA and protein values get a leading space, the ratio gets four decimals, and
    // the note stops at its NUL.
    EXPECT_EQ(row(*doc, 1), (QStringList{"1", "calf", "0.123", "0.500", "0.010", " 62.900", " 1552.0", "0.5000", "note"}));
    // A protein of zero shows as "0.0000" with no leading space, and a ratio of 1e6 shows as "
    // 1000000.0".
    EXPECT_EQ(row(*doc, 2).mid(5, 3), (QStringList{"-12.300", "0.0000", " 1000000.0"}));
    main->setDisplayFormats(1, QStringLiteral("0.0000"));
    doc->RefreshDataGrid();
    // The display format changes only the absorbance columns; DNA, protein and ratio keep their
    // own formats.
    EXPECT_EQ(row(*doc, 1).mid(2, 6), (QStringList{"0.1234", "0.5000", "0.0100", " 62.900", " 1552.0", "0.5000"}));
    EXPECT_EQ(doc->DNA_F1, 49.1);
    EXPECT_EQ(doc->DNA_Option, 2.0);
    // Opening loads the file's factors and mode into the document but not into the settings, apart
    // from File Path, which now holds the opened path.
    EXPECT_EQ(setting("DNA/Protein Test", "WaveLength 2"), "280");
    EXPECT_EQ(setting("DNA/Protein Test", "File Path"), path);

    // Name and note are the editable columns.
    Q_EMIT doc->grid().cellDoubleClicked(1, 5);
    EXPECT_FALSE(doc->grid().editing());
    for (int col : {1, 8}) {
        Q_EMIT doc->grid().cellDoubleClicked(2, col);
        EXPECT_TRUE(doc->grid().editing());
        Q_EMIT doc->grid().cellEdited(2, col, QStringLiteral("edited"));
    }
    EXPECT_EQ(doc->record(1).Name, "edited");
    EXPECT_EQ(doc->record(1).Note, "edited");

    const QString out = dir.filePath("out.dna");
    dialogs->paths.push_back(out);
    doc->mmuSaveAsFile();
    auto reopened = makeDocument<FrmDNA>(QStringLiteral("out.dna"));
    reopened->mmuOpenFile(out);
    // The saved file reopens to the same header and both rows, edits included.
    for (int r = 0; r <= 2; ++r)
        EXPECT_EQ(row(*reopened, r), row(*doc, r));
    EXPECT_EQ(reopened->DNA_F1, 49.1);
}

// Commands 107 and 108 create the documents and show their dialogs; files open into them.
TEST_F(MultiDnaTest, CommandsAndOpenRoadCreateTheDocuments)
{
    RegisterMultiWavelength(main->windowFactories());
    RegisterDnaProtein(main->windowFactories());
    WhenModal<FrmMultiConfig>([](FrmMultiConfig &d) { d.reject(); });
    // Each command's dialog is rejected, and the new document stays active under its numbered
    // title.
    main->CommandBars_Execute(107);
    auto *multi = dynamic_cast<FrmMulti *>(main->ActiveForm());
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->windowTitle(), "Multi Wavelength 1");

    WhenModal<FrmDNAConfig>([](FrmDNAConfig &d) { d.reject(); });
    main->CommandBars_Execute(108);
    auto *dna = dynamic_cast<FrmDNA *>(main->ActiveForm());
    ASSERT_NE(dna, nullptr);
    EXPECT_EQ(dna->windowTitle(), "DNA_Protein 1");

    // The .mul file opens into a FrmMulti whose eight columns are its five wavelengths plus
    // number, name and result.
    main->OpenFileByName(writeMul("road.mul", FiveWavelengths(), {MulRecord("r", 1, 2)}));
    auto *opened = dynamic_cast<FrmMulti *>(main->ActiveForm());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), "road.mul");
    EXPECT_EQ(opened->grid().cols(), 8);

    dialogs->shown.clear();
    // Neither document can be written as BMP, and each shows its own message.
    opened->mmuFileOutputBMP();
    dna->mmuFileOutputBMP();
    EXPECT_EQ(dialogs->messages(),
              (QStringList{"Multi Wavelength can't save as BMP format file.Please select TXT or CSV format.",
                           "DNA/Protein Test can't save as BMP format file.Please select TXT or CSV format."}));
}
