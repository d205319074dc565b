// Every report kind on A4, Letter and A5 (and A5 across) with long names, notes and captions:
// every text and picture lies inside the printable area and no two texts overlap.
#include "../service/ServiceTestFixture.h"

#include "RecordingPageSurface.h"
#include "WlsTestFiles.h"
#include "app/Settings.h"
#include "datafiles/BasicFile.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/photometry/FrmBasic.h"
#include "documents/photometry/FrmDNA.h"
#include "documents/photometry/FrmMulti.h"
#include "documents/photometry/MultiDocumentFile.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaRegistration.h"
#include "documents/time_scan/FrmTS.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "documents/wavelength_scan/FrmWLS.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <functional>
#include <memory>

using namespace halvex;

namespace {

const QString kLongName = QStringLiteral("Sample taken from the second reactor after filtration");
const QString kLongNote = QStringLiteral("diluted 1:10 with phosphate buffer, read twice after ten minutes at room temperature");
const QString kLongCaption = QStringLiteral("Long report caption of a series of measurements 2026-03-07.dat");

class ReportFitTest : public ServiceDialogTest {
protected:
    void SetUp() override
    {
        withoutInstrument();
        main->settings().WriteSetting("Option", "Opearator", "Operator with a rather long name of the laboratory");
        main->settings().WriteSetting("Option", "Department", "Department of analytical chemistry, second floor");
    }

    // A report kind: makes its document and prints it on the page.
    struct Kind {
        const char *name;
        std::function<void(RecordingPageSurface &)> print;
    };

    template <typename Doc>
    std::shared_ptr<Doc> show(Doc *doc)
    {
        std::shared_ptr<Doc> owned(doc);
        owned->resize(1000, 600);
        owned->show();
        return owned;
    }

    std::shared_ptr<FrmWLS> wavelengthScan()
    {
        auto doc = show(new FrmWLS(*main));
        const QString path = dir.filePath("scan.wls");
        EXPECT_TRUE(WriteWlsScan(path, MakeTestScan(201)));
        doc->mmuOpenFile(path);
        doc->FindPeak();
        doc->PrintCurvePicture = doc->PrintPeakValleyData = doc->PrintMaxMinAverage = doc->PrintAllData = true;
        doc->PrintDataIntervalIndex = 0;
        doc->setWindowTitle(kLongCaption);
        return doc;
    }

    std::shared_ptr<FrmTS> timeScan()
    {
        auto doc = show(new FrmTS(*main));
        TimeScanFileData d;
        d.WorkWL = 546.0;
        d.TS_EndSecond = 100000;
        d.IntervalSecond = 3;
        d.DisplayMode = 1;
        d.TS_AbsTop = 3.0;
        d.TS_TransTop = 100.0;
        d.BlankAmp = 2;
        d.BlankFullEnergy = 10100;
        d.BlankBaseEnergy = 100;
        for (int i = 0; i < 120; ++i)
            d.points.push_back({2000 + 40 * (i % 17), 1000.0 * i});
        const QString path = dir.filePath("kinetics.tis");
        EXPECT_TRUE(WriteTimeScanFile(path, d));
        doc->mmuOpenFile(path);
        doc->PrintCurvePicture = doc->PrintPeakValleyData = doc->PrintAllData = true;
        doc->setWindowTitle(kLongCaption);
        return doc;
    }

    std::shared_ptr<FrmBasic> photometry()
    {
        auto doc = show(new FrmBasic(*main));
        BasicFileContents contents;
        for (int i = 0; i < 60; ++i)
            contents.records.push_back({500.0 + i, 20000, 30000, 100, kLongNote});
        contents.param.RecordNo = int32_t(contents.records.size());
        const QString path = dir.filePath("photometry.bas");
        EXPECT_TRUE(BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting));
        doc->mmuOpenFile(path);
        doc->setWindowTitle(kLongCaption);
        return doc;
    }

    std::shared_ptr<FrmMulti> multiWavelength()
    {
        auto doc = show(new FrmMulti(*main));
        MultiSetup s;
        s.MULTI_WorkWLNo = 15;
        for (size_t k = 0; k < 15; ++k) {
            s.WorkWaveLength[k] = 700.0 - 20.0 * double(k);
            s.WorkParameter[k] = k == 1 ? -0.5 : 1.0;
        }
        std::vector<MulFileRecord> records(40);
        for (MulFileRecord &r : records) {
            r.Name = kLongName;
            r.Abs.fill(1.25);
            r.Result = -123.456;
        }
        const QString path = dir.filePath("multi.mul");
        EXPECT_TRUE(WriteMultiDocumentFile(path, s, records));
        doc->mmuOpenFile(path);
        doc->setWindowTitle(kLongCaption);
        return doc;
    }

    std::shared_ptr<FrmDNA> dnaProtein()
    {
        auto doc = show(new FrmDNA(*main));
        DnaSetup s;
        s.AnalysisWaveLength = {260, 280, 320, 0};
        s.DNA_F1 = 62.9, s.DNA_F2 = 36, s.DNA_F3 = 1552, s.DNA_F4 = 757.3;
        s.DNA_Option = 1;
        std::vector<DnaFileRecord> records(60);
        for (DnaFileRecord &r : records) {
            r.Name = kLongName;
            r.Note = kLongNote;
            r.Abs = {1.5, 1.25, 0.125, 0};
            r.DNA = 12345.678;
            r.Protein = -2345.678;
            r.Ratio = 1.8;
        }
        const QString path = dir.filePath("dna.dna");
        EXPECT_TRUE(WriteDnaDocumentFile(path, s, records));
        doc->mmuOpenFile(path);
        doc->setWindowTitle(kLongCaption);
        return doc;
    }

    std::shared_ptr<FrmQua> quantitation(int wavelengths)
    {
        RegisterQuantitation(main->windowFactories());
        auto doc = show(new FrmQua(*main));
        FrmQua &q = *doc;
        q.setWindowTitle(kLongCaption);
        q.QUA_WaveLength_No = wavelengths;
        q.QUA_FittingLine = 3;
        q.QUA_SampleNO = 6;
        q.StdCount = 6;
        for (size_t i = 0; i < 6; ++i) {
            q.StdName[i] = kLongName;
            q.StdAbs[0][i] = q.StdAbs[1][i] = q.StdAbs[2][i] = 0.125 * double(i);
            q.StdConc[i] = 1234.5678 * double(i);
        }
        q.QUA_Sample_K0 = 0.1;
        q.QUA_Sample_K1 = 1.0 / 3;
        q.QUA_Sample_K2 = -0.012345;
        q.QUA_Sample_K3 = 0.000123;
        q.QUA_ConcUnit = QStringLiteral("mg/ml");
        q.MethodWaveLength = {546, 620.5, 700};
        for (int i = 0; i < 60; ++i) {
            QuaSampleRecord &r = q.recordUnderMeasurement();
            r.Name = kLongName;
            r.Note = kLongNote;
            r.Abs = {1.2, 1.1, 0.1, 7, 8, 9};
            r.Conc = 12345.678;
            ++q.QUA_RecordNo;
        }
        q.SetupStandardGrid();
        return doc;
    }

    std::vector<Kind> kinds()
    {
        return {
            {"wavelength scan", [d = wavelengthScan()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"time scan", [d = timeScan()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"photometry", [d = photometry()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"multi-wavelength", [d = multiWavelength()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"DNA/protein", [d = dnaProtein()](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"quantitation, one wavelength", [d = quantitation(1)](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
            {"quantitation, two wavelengths", [d = quantitation(2)](RecordingPageSurface &p) { d->PrintReportOn(p, "Halvex"); }},
        };
    }
};

// Metrics of a wide printer font: a character 0.6 em wide, lines 1.2 em high (twips per point).
constexpr double kCharTwips = 12, kLineTwips = 24;

// The rectangle a recorded text covers.
QRectF Box(const RecordingPageSurface::Text &t)
{
    return {t.x, t.y, kCharTwips * t.points * double(t.text.size()), kLineTwips * t.points};
}

TEST_F(ReportFitTest, EveryTextInsideThePrintableAreaAndNoneOnAnother)
{
    const QPageLayout setup = main->printer().pageLayout();
    const std::vector<Kind> all = kinds();
    const std::pair<QPageSize::PageSizeId, QPageLayout::Orientation> papers[] = {
        {QPageSize::A4, QPageLayout::Portrait},
        {QPageSize::Letter, QPageLayout::Portrait},
        {QPageSize::A5, QPageLayout::Portrait},
        {QPageSize::A5, QPageLayout::Landscape},
    };
    for (const auto &[paper, orientation] : papers) {
        QPageLayout layout = setup;
        layout.setPageSize(QPageSize(paper));
        layout.setOrientation(orientation);
        const QRectF area = layout.paintRect(QPageLayout::Point);
        for (const Kind &kind : all) {
            SCOPED_TRACE(QPageSize(paper).name().toStdString() + (orientation == QPageLayout::Landscape ? " landscape, " : ", ")
                         + kind.name);
            RecordingPageSurface page;
            page.width = area.width() * 20;
            page.height = area.height() * 20;
            page.charTwipsPerPoint = kCharTwips;
            page.lineTwipsPerPoint = kLineTwips;
            kind.print(page);
            ASSERT_FALSE(page.texts.isEmpty());
            const QRectF printable(0, 0, page.width, page.height);
            for (const QPicture &picture : page.pictures)
                EXPECT_TRUE(printable.contains(picture.boundingRect())) << picture.boundingRect().right();
            int failures = 0;
            for (qsizetype i = 0; i < page.texts.size() && failures < 5; ++i) {
                const RecordingPageSurface::Text &a = page.texts.at(i);
                if (a.text.isEmpty())
                    continue; // nothing is drawn
                const QRectF box = Box(a);
                if (!printable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) {
                    ADD_FAILURE() << "outside: \"" << a.text.toStdString() << "\" at " << a.x << ", " << a.y << " on page "
                                  << a.page;
                    ++failures;
                }
                for (qsizetype j = i + 1; j < page.texts.size() && failures < 5; ++j) {
                    const RecordingPageSurface::Text &b = page.texts.at(j);
                    const QRectF both = box.intersected(Box(b));
                    // Positions are whole twips: a twip of overlap is rounding.
                    if (a.page == b.page && both.width() > 1 && both.height() > 1) {
                        ADD_FAILURE() << "\"" << a.text.toStdString() << "\" at " << a.x << ", " << a.y << " under \""
                                      << b.text.toStdString() << "\" at " << b.x << ", " << b.y << " on page " << a.page;
                        ++failures;
                    }
                }
            }
        }
    }
}

} // namespace
