#include "shell/MainStatusBar.h"

#include "app/Twips.h"
#include "resources/StringTable.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace halvex {
namespace {

constexpr int kFixedWidths[MainStatusBar::kPanelCount] = {0, 2500, 3000, 4000, 1000, 1400, 1400};

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_clock(new QTimer(this))
{
    setSizeGripEnabled(false);
    setFixedHeight(TwipsToPixels(kHeightTwips));
    for (int i = 0; i < kPanelCount; ++i) {
        auto *label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignVCenter | (i < 4 ? Qt::AlignLeft : Qt::AlignHCenter));
        addPermanentWidget(label, i == 0 ? 1 : 0); // panel 1 takes the rest of the bar
        m_panels[size_t(i)] = label;
    }
    LayoutStatusBar(0);
    ResetStatusBarTexts();
    connect(m_clock, &QTimer::timeout, this, &MainStatusBar::updateClock);
    m_clock->start(1000);
    updateClock();
}

QString MainStatusBar::panelText(int panel) const
{
    return m_panels.at(size_t(panel - 1))->text();
}

void MainStatusBar::setPanelText(int panel, const QString &text)
{
    QLabel *label = m_panels.at(size_t(panel - 1));
    label->setText(text);
    if (panel > 1)
        fitPanel(panel - 1);
    else // the stretching first panel never shrinks below its own text
        label->setMinimumWidth(std::max(TwipsToPixels(kMinFirstPanelTwips), label->sizeHint().width()));
}

void MainStatusBar::fitPanel(int index)
{
    QLabel *label = m_panels[size_t(index)];
    label->setFixedWidth(std::max(TwipsToPixels(m_widthsTwips[size_t(index)]), label->sizeHint().width()));
}

// A bar narrower than the fixed panels and the first panel's least width (a small screen)
// narrows the fixed panels in proportion, never below their own texts.
void MainStatusBar::LayoutStatusBar(int innerWidthTwips)
{
    int designSum = 0;
    for (int i = 1; i < kPanelCount; ++i)
        designSum += kFixedWidths[i];
    const double share = innerWidthTwips > 0 && innerWidthTwips < designSum + kMinFirstPanelTwips
        ? std::max(0.0, double(innerWidthTwips - kMinFirstPanelTwips) / designSum)
        : 1.0;
    int fixedSum = 0;
    for (int i = 1; i < kPanelCount; ++i) {
        m_widthsTwips[size_t(i)] = int(kFixedWidths[i] * share);
        fixedSum += m_widthsTwips[size_t(i)];
    }
    m_widthsTwips[0] = innerWidthTwips > fixedSum + kMinFirstPanelTwips ? innerWidthTwips - fixedSum
                                                                        : kMinFirstPanelTwips;
    m_panels[0]->setMinimumWidth(
        std::max(TwipsToPixels(kMinFirstPanelTwips), m_panels[0]->sizeHint().width()));
    for (int i = 1; i < kPanelCount; ++i)
        fitPanel(i);
}

void MainStatusBar::ResetStatusBarTexts()
{
    setPanelText(1, ResString(1090));
    setPanelText(2, ResString(1091));
    setPanelText(3, ResString(1092));
    setPanelText(4, QString());
}

void MainStatusBar::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    setPanelText(6, locale.toString(now.date(), QLocale::ShortFormat));
    setPanelText(7, locale.toString(now.time(), QLocale::ShortFormat));
}

} // namespace halvex
