/*
 * Formats, edits and stores one document window's peak height. The dialog fills its box from the
 * document's PeakHeight only when the document offers one, in the form FormatPeakHeight gives.
 * OKCmd_Click parses the box back, checks it against kPeakHeightRange and hands it to
 * setPeakHeight, and ShowPeakHeightDialog runs this whole round modally.
 */
#include "shell/FrmPeakHeight.h"

#include "app/NumberText.h"
#include "documents/common/CurveMarkSettings.h"
#include "documents/common/DocumentWindow.h"
#include "documents/common/NumberBox.h"
#include "resources/StringTable.h"
#include "shell/FrmMain.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace halvex {

QString FormatPeakHeight(double value)
{
    if (!std::isfinite(value))
        return {};
    const QChar point = SystemDecimalPoint();
    QString text = FormatPattern(value, QStringLiteral("0.00000"), point);
    if (ShownWithExponent(value))
        return text;
    // The point's position plus four keeps the point and three decimals: "1.25000" has its point
    // at 1, so zeros are dropped down to "1.250", while "0.12345" stays whole.
    const int minimumLength = int(text.indexOf(point)) + 4; // three decimals stay
    while (text.size() > minimumLength && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

FrmPeakHeight::FrmPeakHeight(FrmMain &main, DocumentWindow &document)
    : ShellDialog(&main, main.uiFont())
    , m_document(document)
    , m_peakText(new QLineEdit)
{
    setWindowTitle(ResString(1132));
    auto *framePeakValue = new QGroupBox(ResString(1131));
    auto *row = new QHBoxLayout(framePeakValue);
    row->addWidget(new QLabel(ResString(1131)));
    row->addWidget(m_peakText, 1);
    row->addWidget(new QLabel(QStringLiteral("Abs")));

    QHBoxLayout *buttons = okCancelRow([this] { OKCmd_Click(); });
    auto *top = new QVBoxLayout(this);
    top->addWidget(framePeakValue);
    top->addLayout(buttons);

    if (document.offersPeakHeight())
        FillNumberBox(m_peakText, document.PeakHeight(), FormatPeakHeight(document.PeakHeight()));
    m_peakText->setFocus(); // the dialog opens on the box, not on OK
    fixSizeAndCentre();
}

void FrmPeakHeight::OKCmd_Click()
{
    const std::optional<double> value = ParseReal(NumberBoxText(m_peakText));
    // A document that no longer offers a peak height is treated like a text that does not parse,
    // and the dialog closes with reject.
    if (value && m_document.offersPeakHeight()) {
        if (*value > kPeakHeightRange.highest || *value < kPeakHeightRange.lowest)
            return; // refused silently: the user corrects the text or cancels
        m_document.setPeakHeight(*value);
        accept();
        return;
    }
    reject();
}

void ShowPeakHeightDialog(FrmMain &main, DocumentWindow &document)
{
    FrmPeakHeight dialog(main, document);
    dialog.exec();
}

} // namespace halvex
