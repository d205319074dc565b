/*
 * A fixed-layout dialog that reports the maximum, minimum and average of a wavelength-scan
 * document over a wavelength range. Its controls sit at twip positions that are converted to
 * pixels. The document holds both the range (MaxStartWavelength, MaxEndWavelength) and the results
 * (the WLS_Max/Min/Average fields). The dialog only writes the range, asks the document to
 * calculate, and then formats the results in the host's number formats. The calculation runs once
 * on construction and again on each click of the calculate button. The text accessors let callers
 * fill the limits and read what is shown.
 */
#include "documents/wavelength_scan/FrmMaxMinAverage.h"

#include "app/FormFit.h"
#include "app/FormFont.h"
#include "app/NumberText.h"
#include "app/Twips.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "resources/StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace halvex {
namespace {

// Each of the four twip values is converted to pixels on its own, so position and size round
// separately.
QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace

FrmMaxMinAverage::FrmMaxMinAverage(FrmWLS &document, QWidget *parent)
    : QDialog(parent ? parent : &document), m_document(document)
{
    ApplyFormFont(this, document.mainWindow().uiFont());
    setWindowTitle(ResString(412));
    // The size is fixed at 4395 by 3120 twips, converted the same way as every control.
    setFixedSize(TwipsToPixels(4395), TwipsToPixels(3120));
    addLabel(ResString(952), 240, 240, 975, 255);
    m_start = new QLineEdit(this);
    m_start->setGeometry(TwipsRect(1320, 240, 1455, 285));
    addLabel(QStringLiteral("nm"), 2880, 240, 495, 255);
    addLabel(ResString(953), 240, 720, 975, 255);
    m_end = new QLineEdit(this);
    m_end->setGeometry(TwipsRect(1320, 720, 1455, 285));
    addLabel(QStringLiteral("nm"), 2880, 720, 495, 255);
    addLabel(ResString(1314), 240, 1200, 1095, 255);
    m_max = addLabel(QString(), 1320, 1200, 2775, 255);
    addLabel(ResString(1315), 240, 1680, 975, 255);
    m_min = addLabel(QString(), 1320, 1680, 2775, 255);
    addLabel(ResString(1316), 240, 2160, 975, 255);
    m_average = addLabel(QString(), 1320, 2160, 2775, 255);
    auto *calculate = new QPushButton(QString::fromUtf8("数据计算"), this);
    calculate->setGeometry(TwipsRect(1440, 2640, 1215, 375));
    auto *close = new QPushButton(QString::fromUtf8("关闭"), this);
    close->setGeometry(TwipsRect(2880, 2640, 1215, 375));
    connect(calculate, &QPushButton::clicked, this, &FrmMaxMinAverage::CmdCaculate_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The results are computed for the document's stored range before the first display, so the
    // labels never show values left from an earlier range.
    m_document.CaculateMaxMinAverage(m_document.MaxStartWavelength, m_document.MaxEndWavelength);
    ShowResult();
}

QLabel *FrmMaxMinAverage::addLabel(const QString &text, int left, int top, int width, int height)
{
    auto *label = new QLabel(text, this);
    label->setGeometry(TwipsRect(left, top, width, height));
    return label;
}

void FrmMaxMinAverage::ShowResult()
{
    const DocumentHost &main = m_document.mainWindow();
    const QString nm = QStringLiteral(" nm  "), abs = QStringLiteral(" Abs  "), trans = QStringLiteral("%T");
    // Each result line joins wavelength, absorbance and transmittance, each in its own host
    // format, with " nm  ", " Abs  " and "%T" after them.
    m_max->setText(FormatPattern(m_document.WLS_MaxWavelengthData, main.numberFormats().x) + nm
                   + FormatPattern(m_document.WLS_MaxAbsData, main.numberFormats().abs) + abs
                   + FormatPattern(m_document.WLS_MaxTransData, main.numberFormats().trans) + trans);
    m_min->setText(FormatPattern(m_document.WLS_MinWavelengthData, main.numberFormats().x) + nm
                   + FormatPattern(m_document.WLS_MinAbsData, main.numberFormats().abs) + abs
                   + FormatPattern(m_document.WLS_MinTransData, main.numberFormats().trans) + trans);
    // The average line has no wavelength part, only absorbance and transmittance.
    m_average->setText(FormatPattern(m_document.WLS_AverageAbsData, main.numberFormats().abs) + abs
                       + FormatPattern(m_document.WLS_AverageTransData, main.numberFormats().trans) + trans);
    // The limit boxes are refilled from the stored range, replacing whatever text was typed there.
    showRange(m_document.MaxStartWavelength, m_document.MaxEndWavelength);
    // This runs last because the result texts must be set before the form is fitted to them.
    FitFormTexts(this); // the results are as wide as the numbers they show
}

void FrmMaxMinAverage::showRange(double start, double end)
{
    // Both limits use the host's x-axis number format.
    const QString &format = m_document.mainWindow().numberFormats().x;
    m_start->setText(FormatPattern(start, format));
    m_end->setText(FormatPattern(end, format));
}

// Equal limits, or a limit that is not a number, bring back the stored range; otherwise the
// range is put in order, stored in the document and evaluated.
void FrmMaxMinAverage::CmdCaculate_Click()
{
    const std::optional<double> start = ParseReal(m_start->text().trimmed());
    const std::optional<double> end = ParseReal(m_end->text().trimmed());
    // Either unparsable limit, or equal limits, leaves the stored range and results untouched and
    // only restores the boxes.
    if (!start || !end || *start == *end) {
        showRange(m_document.MaxStartWavelength, m_document.MaxEndWavelength);
        return;
    }
    double s = *start, e = *end;
    // Reversed limits are swapped and shown in order. For example, typing 700 and 400 stores 400
    // to 700, and the boxes then read 400 and 700.
    if (s > e) {
        std::swap(s, e);
        showRange(s, e);
    }
    // The range is stored before calculating so that ShowResult refills the boxes with the same
    // range that was evaluated.
    m_document.MaxStartWavelength = s;
    m_document.MaxEndWavelength = e;
    m_document.CaculateMaxMinAverage(s, e);
    ShowResult();
}

QString FrmMaxMinAverage::startText() const { return m_start->text(); }
QString FrmMaxMinAverage::endText() const { return m_end->text(); }

// This only sets the box texts. Nothing is parsed or calculated until CmdCaculate_Click runs.
void FrmMaxMinAverage::setLimitTexts(const QString &start, const QString &end)
{
    m_start->setText(start);
    m_end->setText(end);
}

// These return the labels' texts exactly as last formatted by ShowResult.
QString FrmMaxMinAverage::maxText() const { return m_max->text(); }
QString FrmMaxMinAverage::minText() const { return m_min->text(); }
QString FrmMaxMinAverage::averageText() const { return m_average->text(); }

} // namespace halvex
