/*
 * Builds the options dialog, fills its four pages from the main window's present state and the
 * stored settings, and on OK writes the choices back. The pages are built first, one per tab,
 * stacked in one grid cell and all hidden. The tab strip's current index then decides which page
 * shows, and TabStripOption_Click keeps m_currentTab naming the visible one. The lists and boxes
 * can only be filled after that, since buildPages creates them. CmdOK_Click copies the choices
 * into the main window's fields, reapplies formats, theme and font, and stores them in the
 * settings.
 */
#include "shell/FrmOption.h"

#include "app/NumberText.h"
#include "app/OptionKeys.h"
#include "app/Twips.h"
#include "resources/StringTable.h"
#include "shell/FrmMain.h"
#include "shell/MainWindowSettings.h"
#include "shell/Themes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace halvex {
namespace {

namespace Keys = MainWindowSettings;


// Captions of the four tabs in order; the first three also title their page's frame, while the
// fourth page has no frame title and labels its list with the same string.
constexpr int kTabCaptions[4] = {1114, 1115, 1116, 1196};
constexpr int kPageAreaWidthTwips = 4950;

} // namespace

FrmOption::FrmOption(FrmMain &main)
    : ShellDialog(&main, main.uiFont())
    , m_main(main)
    , m_tabStrip(new QTabBar)
{
    setWindowTitle(ResString(1107));
    auto *pageArea = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        m_pages[size_t(k)] = buildPages(k);
        QSizePolicy policy = m_pages[size_t(k)]->sizePolicy();
        policy.setRetainSizeWhenHidden(true); // the page area fits the largest page
        m_pages[size_t(k)]->setSizePolicy(policy);
        m_pages[size_t(k)]->hide();
        pageArea->addWidget(m_pages[size_t(k)], 0, 0);
    }
    pageArea->setColumnMinimumWidth(0, TwipsToPixels(kPageAreaWidthTwips));
    for (int caption : kTabCaptions)
        m_tabStrip->addTab(ResString(caption));
    m_tabStrip->setExpanding(false);

    QHBoxLayout *buttons = okCancelRow([this] { CmdOK_Click(); });
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_tabStrip);
    top->addLayout(pageArea, 1);
    top->addLayout(buttons);

    for (int style = 0; style < kThemeCount; ++style)
        m_comboFomStyle->addItem(ThemeName(style));
    // A stored style outside the theme list leaves the list with no selection, and CmdOK_Click
    // then keeps the present theme.
    m_comboFomStyle->setCurrentIndex(main.MenuStyle >= 0 && main.MenuStyle < kThemeCount ? main.MenuStyle : -1);

    // Connected only after the tabs were added, so the first tab becoming current as it is added
    // shows no page; setting index 1 then shows the precision page with nothing to hide.
    connect(m_tabStrip, &QTabBar::currentChanged, this, &FrmOption::TabStripOption_Click);
    m_tabStrip->setCurrentIndex(1); // opens on "Display Precision"

    for (int port = 1; port <= kPortCount; ++port)
        m_comboPortList->addItem(QStringLiteral("COM%1").arg(port));
    m_comboPortList->setCurrentIndex(storedPortPosition());

    (main.PreciseValue == 0 ? m_optionStandard : m_optionHighPrecise)->setChecked(true);
    // Connected before the box is set, so checking it runs CheckAuto_Click and disables the port
    // list. When AutoSearch is not 0 the box stays unchecked, no signal comes, and the list keeps
    // its default enabled state.
    connect(m_checkAuto, &QCheckBox::toggled, this, &FrmOption::CheckAuto_Click);
    m_checkAuto->setChecked(main.AutoSearch == 0);

    m_testOpearater->setText(main.settings().read(OptionKeys::Operator));
    m_textDeparterment->setText(main.settings().read(OptionKeys::Department));
    fixSizeAndCentre();
}

QGroupBox *FrmOption::buildPages(int index)
{
    auto *frame = new QGroupBox(index < 3 ? ResString(kTabCaptions[index]) : QString());
    auto *grid = new QGridLayout(frame);
    switch (index) {
    case 0:
        m_testOpearater = new QLineEdit;
        m_textDeparterment = new QLineEdit;
        grid->addWidget(new QLabel(ResString(1053)), 0, 0);
        grid->addWidget(m_testOpearater, 0, 1);
        grid->addWidget(new QLabel(ResString(1054)), 1, 0);
        grid->addWidget(m_textDeparterment, 1, 1);
        break;
    case 1:
        m_optionStandard = new QRadioButton(ResString(1112));
        m_optionHighPrecise = new QRadioButton(ResString(1113));
        grid->addWidget(m_optionStandard, 0, 0);
        grid->addWidget(m_optionHighPrecise, 1, 0);
        break;
    case 2:
        m_checkAuto = new QCheckBox(ResString(1110));
        m_labelPort = new QLabel(ResString(1111));
        m_comboPortList = new QComboBox;
        grid->addWidget(m_checkAuto, 0, 0, 1, 2);
        grid->addWidget(m_labelPort, 1, 0);
        grid->addWidget(m_comboPortList, 1, 1);
        break;
    default:
        m_comboFomStyle = new QComboBox;
        grid->addWidget(new QLabel(ResString(1196)), 0, 0);
        grid->addWidget(m_comboFomStyle, 0, 1);
        break;
    }
    grid->setColumnStretch(1, 1);
    // The empty row past the last one takes the spare height, which keeps the controls at the top
    // of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    return frame;
}

// The port of the present connection while connected (none when it lies beyond the list),
// else the stored port: COM2 when none is stored, none when the stored text is not 1..8.
int FrmOption::storedPortPosition() const
{
    if (m_main.ConnectFlag) {
        const int port = m_main.instrumentState().PortId;
        // Port 3 gives position 2; port 9 gives -1, no selection.
        return port >= 1 && port <= kPortCount ? port - 1 : -1;
    }
    const QString stored = m_main.settings().read(OptionKeys::PortId);
    if (stored.isEmpty())
        return 1;
    const std::optional<int64_t> port = ParseWhole(stored, 1, kPortCount);
    return port ? int(*port) - 1 : -1;
}

void FrmOption::TabStripOption_Click(int tabIndex)
{
    // Tab index 0..3 becomes page 1..4. An index of -1, given when the strip has no current tab,
    // is ignored, and so is a click on the page already shown.
    const int selected = tabIndex + 1;
    if (selected < 1 || selected > 4 || selected == m_currentTab)
        return;
    // The new page is shown before the old one is hidden; while m_currentTab is 0 no page was
    // shown yet, so none is hidden.
    m_pages[size_t(selected - 1)]->show();
    if (m_currentTab > 0)
        m_pages[size_t(m_currentTab - 1)]->hide();
    m_currentTab = int16_t(selected);
}

// A disabled list keeps its selection.
void FrmOption::CheckAuto_Click()
{
    const bool manual = !m_checkAuto->isChecked();
    m_comboPortList->setEnabled(manual);
    m_labelPort->setEnabled(manual);
}

// Applies and stores everything. A list left without a selection keeps its stored key and,
// for the style, the present theme: writing "0" or -1 would lose a port found earlier or
// leave the command bars without a style.
void FrmOption::CmdOK_Click()
{
    FrmMain &main = m_main;
    // A checked box means the serial ports are searched, stored as 0.
    main.AutoSearch = m_checkAuto->isChecked() ? 0 : 1;
    main.settings().write(Keys::AutoSearch, main.AutoSearch);

    main.PreciseValue = m_optionStandard->isChecked() ? 0 : 1;
    // The coefficient format follows the absorbance format of the same precision.
    main.setDisplayFormats(main.PreciseValue,
                           main.PreciseValue == 0 ? QStringLiteral("0.000") : QStringLiteral("0.0000"));

    const int style = m_comboFomStyle->currentIndex();
    if (style >= 0) {
        if (style != main.MenuStyle)
            ApplyMenuStyle(style);
        main.MenuStyle = style;
    }
    main.SetFrmMainFont();
    if (QLayout *l = main.layout())
        l->invalidate();

    Settings &s = main.settings();
    const SettingsBatch batch(s);
    s.write(Keys::Precise, main.PreciseValue);
    s.write(OptionKeys::Operator, m_testOpearater->text());
    s.write(OptionKeys::Department, m_textDeparterment->text());
    // List position 2 is stored as "3", the port number itself.
    if (m_comboPortList->currentIndex() >= 0)
        s.write(OptionKeys::PortId, QString::number(m_comboPortList->currentIndex() + 1));
    if (style >= 0)
        s.write(Keys::MenuStyle, main.MenuStyle);
    accept();
}

} // namespace halvex
