#include "shell/MainStatusBar.h"

#include "app/LocaleTime.h"
#include "app/Twips.h"
#include "resources/StringTable.h"

#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace halvex {
namespace {

constexpr int kFixedWidths[MainStatusBar::kPanelCount] = {0, 2500, 3000, 4000, 1000, 1400, 1400};

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_measure(std::make_unique<QLabel>())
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

MainStatusBar::~MainStatusBar() = default;

// A sunken panel's frame is its line width whatever the style: the text and font decide.
int MainStatusBar::textWidth(int index)
{
    QLabel *label = m_panels[size_t(index)];
    TextWidth &known = m_textWidths[size_t(index)];
    if (known.width < 0 || known.text != label->text() || known.font != label->font())
        known = TextWidth{label->text(), label->font(), measuredTextWidth(label)};
    return known.width;
}

// The panel's size hint would grow to the least width its layout sets: a label of its own, in
// no layout and never shown, measures the text, so that measuring lays nothing out.
int MainStatusBar::measuredTextWidth(const QLabel *label)
{
    m_measure->setFrameStyle(label->frameStyle());
    m_measure->setAlignment(label->alignment());
    m_measure->setFont(label->font());
    m_measure->setText(label->text());
    return m_measure->sizeHint().width();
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
        label->setMinimumWidth(std::max(TwipsToPixels(kMinFirstPanelTwips), textWidth(0)));
}

// A panel keeps its width while its text fits: the clock's new time each second lays nothing
// out. A label keeps the size hint of its last width until it changes, so it is taken afresh.
void MainStatusBar::fitPanel(int index)
{
    QLabel *label = m_panels[size_t(index)];
    const int width = std::max(TwipsToPixels(int(m_widthsTwips[size_t(index)] * m_screenShare)), textWidth(index));
    if (label->minimumWidth() == width && label->maximumWidth() == width)
        return;
    label->setFixedWidth(width);
    label->setIndent(label->indent());
}

void MainStatusBar::LayoutStatusBar(int innerWidthTwips)
{
    int fixedSum = 0;
    for (int i = 1; i < kPanelCount; ++i) {
        m_widthsTwips[size_t(i)] = kFixedWidths[i];
        fixedSum += kFixedWidths[i];
    }
    m_widthsTwips[0] = innerWidthTwips > fixedSum + kMinFirstPanelTwips ? innerWidthTwips - fixedSum
                                                                        : kMinFirstPanelTwips;
    m_panels[0]->setMinimumWidth(
        std::max(TwipsToPixels(kMinFirstPanelTwips), textWidth(0)));
    // A bar too narrow for the first panel's text beside the fixed panels (a small screen)
    // narrows the fixed panels, never below their own texts, so the bar never widens the window.
    int panelsLeast = 0;
    for (const QLabel *panel : m_panels)
        panelsLeast += panel->minimumWidth();
    layout()->activate(); // the bar's least width follows its panels' now, not at the next event
    const int spacing = std::max(0, minimumSizeHint().width() - panelsLeast);
    const int room = TwipsToPixels(innerWidthTwips) - m_panels[0]->minimumWidth() - spacing;
    const auto panelsWidth = [this](double share) {
        int sum = 0;
        for (int i = 1; i < kPanelCount; ++i)
            sum += std::max(TwipsToPixels(int(m_widthsTwips[size_t(i)] * share)), textWidth(i));
        return sum;
    };
    m_screenShare = 1.0;
    if (innerWidthTwips > 0 && panelsWidth(1.0) > room) {
        double low = 0.0, high = 1.0; // the largest share whose panels fit the room
        for (int step = 0; step < 20; ++step) {
            const double mid = (low + high) / 2;
            (panelsWidth(mid) <= room ? low : high) = mid;
        }
        m_screenShare = low;
    }
    for (int i = 1; i < kPanelCount; ++i)
        fitPanel(i);
    layout()->activate();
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
    setPanelText(7, LocaleTimeText(now.time(), locale));
}

} // namespace halvex
