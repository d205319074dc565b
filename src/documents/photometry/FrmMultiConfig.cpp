/*
 * Runs the multi-wavelength settings dialog: a count list and a panel of rows, each with a
 * wavelength box and a coefficient box. m_table is the dialog's working copy of the set-up. The
 * list sets its count, Form_Load fills its slots from the document, and OK overwrites them with
 * what the boxes parse, sorts, hands every slot to the document and saves. Rows past the chosen
 * count are disabled but still carried through. While the document holds records, OK changes
 * nothing.
 */
#include "documents/photometry/FrmMultiConfig.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/photometry/FrmMulti.h"
#include "documents/photometry/MultiRules.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace halvex {
namespace {

constexpr int kRowPitch = 360; // twips
// Captions sit 45 twips below their row's top, so their text lines up with the boxes.
constexpr int kLabelTopOffset = 45;
// Room after a row's caption: a caption widened to its text keeps clear of its box.
constexpr int kCaptionGap = 60; // twips

// Row 0 starts at 120 twips and row 2 at 840.
int RowTop(int row) { return 120 + kRowPitch * row; }

// For example, ("WLText", 3) gives "WLText3".
QByteArray RowName(const char *control, int row) { return QByteArray(control) + QByteArray::number(row); }

} // namespace

FrmMultiConfig::FrmMultiConfig(DocumentHost &main, FrmMulti &doc)
    : ShellDialog(&doc, main.uiFont()), m_main(main), m_doc(doc)
{
    setWindowTitle(ResString(1021));
    BuildControls();
    setFixedSize(TwipsToPixels(5160), TwipsToPixels(7050));
}

void FrmMultiConfig::BuildControls()
{
    // As high as the list beside it, its text centred on the list's and clear of it.
    auto *countLabel = new QLabel(ResString(1016), this);
    // The right margin keeps a caption that grows to its text clear of the list.
    countLabel->setContentsMargins(0, 0, TwipsToPixels(kCaptionGap), 0);
    PlaceControl(countLabel, "WLNoLabel", {1080, 180, 1440, 315});
    m_wlNoCombo = new QComboBox(this);
    PlaceControl(m_wlNoCombo, "WLNoCombo", {2520, 180, 1335, 315});
    QFont verdana = m_wlNoCombo->font();
    verdana.setFamily(QStringLiteral("Verdana"));
    m_wlNoCombo->setFont(verdana);
    // activated fires only on a user's choice, not on setCurrentIndex, so Form_Load calls
    // WLNoCombo_Click itself.
    connect(m_wlNoCombo, qOverload<int>(&QComboBox::activated), this, &FrmMultiConfig::WLNoCombo_Click);

    // The group box is only a frame. The row panel is a sibling placed inside its area, and the
    // rows belong to the panel.
    PlaceControl(new QGroupBox(ResString(1017), this), "WLFrame", {120, 600, 4935, 5895});
    auto *panel = new QWidget(this);
    PlaceControl(panel, "Picture1", {240, 840, 4695, 5535});
    for (int i = 0; i < kMultiMaxWorkWavelengths; ++i)
        BuildRow(panel, i);

    placeOkCancel(TwipsPlace({1680, 6600, 1335, 375}), TwipsPlace({3240, 6600, 1335, 375}), [this] { OKCmd_Click(); });
}

void FrmMultiConfig::BuildRow(QWidget *panel, int i)
{
    Row &row = m_rows[size_t(i)];
    const int top = RowTop(i);
    // Row captions carry a 1-based number: row 0 reads as the caption followed by "1".
    row.wlLabel = new QLabel(ResString(1018) + FormatWhole(i + 1), panel);
    row.wlLabel->setContentsMargins(0, 0, TwipsToPixels(kCaptionGap), 0);
    PlaceControl(row.wlLabel, RowName("WLLabel", i).constData(), {0, top + kLabelTopOffset, 1320, 255});
    row.wlText = new QLineEdit(panel);
    PlaceControl(row.wlText, RowName("WLText", i).constData(), {1320, top, 735, 285});
    PlaceControl(new QLabel(QStringLiteral("nm"), panel), RowName("Label1_", i).constData(),
                 {2100, top + kLabelTopOffset, 400, 255});
    row.paraLabel = new QLabel(ResString(1019) + FormatWhole(i + 1), panel);
    row.paraLabel->setContentsMargins(0, 0, TwipsToPixels(kCaptionGap), 0);
    PlaceControl(row.paraLabel, RowName("ParaLabel", i).constData(), {2520, top + kLabelTopOffset, 1200, 255});
    row.paraText = new QLineEdit(panel);
    PlaceControl(row.paraText, RowName("ParaText", i).constData(), {3720, top, 855, 285});
    // Each box's slot captures its row index, so one handler serves every row.
    connect(row.wlText, &QLineEdit::editingFinished, this, [this, i] { WLText_LostFocus(i); });
    connect(row.paraText, &QLineEdit::editingFinished, this, [this, i] { ParaText_LostFocus(i); });
}

void FrmMultiConfig::showModal()
{
    Form_Load();
    exec();
}

void FrmMultiConfig::Form_Load()
{
    for (Row &row : m_rows) {
        // Defaults go in first; the loop below then fills each row from the document.
        row.wlText->setText(FormatPattern(kDefaultWorkWavelength, QStringLiteral(" 0.0")));
        row.paraText->setText(FormatPattern(kDefaultCoefficient, QStringLiteral("0.0")));
    }
    m_wlNoCombo->clear();
    for (int n = 1; n <= kMultiMaxWorkWavelengths; ++n)
        m_wlNoCombo->addItem(FormatWhole(n));
    // A count of 3 (index 2) is selected first, then replaced by the document's count.
    m_wlNoCombo->setCurrentIndex(2);
    WLNoCombo_Click(2);

    // The list offers 1 to 15 only: a document's count outside it shows as the nearest entry.
    const int count = std::clamp(m_doc.MULTI_WorkWLNo(), 1, kMultiMaxWorkWavelengths);
    m_wlNoCombo->setCurrentIndex(count - 1);
    WLNoCombo_Click(count - 1);
    for (int i = 0; i < kMultiMaxWorkWavelengths; ++i) {
        double &wl = m_table.WorkWaveLength[size_t(i)];
        double &coefficient = m_table.WorkParameter[size_t(i)];
        // These calls write into m_table's slots; an index the document refuses leaves the slot's
        // earlier value.
        m_doc.GetWorkWaveLength(i, wl);
        m_doc.GetParameter(i, coefficient);
        FillNumberBox(m_rows[size_t(i)].wlText, wl, FormatPattern(wl, QStringLiteral("0.0")));
        FillNumberBox(m_rows[size_t(i)].paraText, coefficient, FormatReal(coefficient));
    }
}

void FrmMultiConfig::WLNoCombo_Click(int index)
{
    for (int i = 0; i < kMultiMaxWorkWavelengths; ++i) {
        const Row &row = m_rows[size_t(i)];
        // Rows 0 to index are enabled: index 2 enables rows 0, 1 and 2.
        const bool used = i <= index;
        for (QWidget *w : {static_cast<QWidget *>(row.wlLabel), static_cast<QWidget *>(row.paraLabel),
                           static_cast<QWidget *>(row.wlText), static_cast<QWidget *>(row.paraText)})
            w->setEnabled(used);
    }
    // The count is one more than the list index.
    m_table.MULTI_WorkWLNo = index + 1;
}

void FrmMultiConfig::WLText_LostFocus(int row)
{
    const InstrumentState &instrument = m_main.instrumentState();
    QLineEdit *box = m_rows[size_t(row)].wlText;
    if (NumberBoxUnchanged(box))
        return;
    // The text is replaced by the result of checking it against the instrument's range.
    box->setText(CheckWorkWavelengthText(box->text(), instrument.InstrumentMinWL, instrument.InstrumentMaxWL));
}

void FrmMultiConfig::ParaText_LostFocus(int row)
{
    QLineEdit *box = m_rows[size_t(row)].paraText;
    if (NumberBoxUnchanged(box))
        return;
    box->setText(CheckCoefficientText(box->text()));
}

void FrmMultiConfig::OKCmd_Click()
{
    // When the document holds records, a message is shown and the dialog closes with nothing
    // changed. This differs from the DNA dialog, which stays open on refusal.
    if (m_doc.MULTI_RecordNo() != 0) {
        m_main.commonDialog().information(this, windowTitle(), ResString(1020));
        accept();
        return;
    }
    // The count goes to the document before the slots, and the same count limits the sort below.
    m_doc.SetWorkWLNo(m_table.MULTI_WorkWLNo);
    for (int i = 0; i < kMultiMaxWorkWavelengths; ++i) {
        // A box that does not parse leaves the slot's value from Form_Load.
        if (const std::optional<double> wl = ParseDialogNumber(NumberBoxText(m_rows[size_t(i)].wlText)))
            m_table.WorkWaveLength[size_t(i)] = *wl;
        if (const std::optional<double> coefficient = ParseDialogNumber(NumberBoxText(m_rows[size_t(i)].paraText)))
            m_table.WorkParameter[size_t(i)] = *coefficient;
    }
    // The table is reordered over its working count before the document receives it.
    SortWavelengths(m_table, m_table.MULTI_WorkWLNo);
    for (int i = 0; i < kMultiMaxWorkWavelengths; ++i) {
        // Every slot is handed over, used or not, so disabled rows keep their values in the
        // document.
        m_doc.SetWorkWaveLength(i, m_table.WorkWaveLength[size_t(i)]);
        m_doc.SetParameter(i, m_table.WorkParameter[size_t(i)]);
    }
    // The sorted table is what gets stored as settings.
    SaveMultiSettings(m_main.settings(), m_table);
    accept();
}

} // namespace halvex
