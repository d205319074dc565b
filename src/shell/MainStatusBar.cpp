#include "shell/MainStatusBar.h"

#include "app/LocaleTime.h"
#include "app/NumberText.h"
#include "app/Twips.h"
#include "resources/StringTable.h"

#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace halvex {
namespace {

constexpr int kFixedWidths[MainStatusBar::kPanelCount] = {0, 2500, 3000, 4000, 1000, 1400, 1400};

// A panel whose text, where the panel is narrower than the text, ends in an ellipsis.
class Panel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QFontMetrics metrics = fontMetrics();
        QRect room = contentsRect();
        if (alignment() & Qt::AlignLeft) // the label's own indent beside its frame
            room.setLeft(room.left() + (indent() >= 0 ? indent() : metrics.horizontalAdvance(QLatin1Char('x')) / 2));
        if (metrics.horizontalAdvance(text()) <= room.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        painter.drawText(room, int(alignment()), metrics.elidedText(text(), Qt::ElideRight, room.width()));
    }
};

// The widest that panels of the `widths` may be to fit `room` together (each cut to it where wider);
// INT_MAX where they fit whole.
template <typename Widths>
int CutFitting(const Widths &widths, int room)
{
    const auto fits = [&widths, room](int cut) {
        int sum = 0;
        for (const int width : widths)
            sum += std::min(width, cut);
        return sum <= room;
    };
    int low = 0, high = *std::max_element(std::begin(widths), std::end(widths));
    if (fits(high))
        return INT_MAX;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_measure(std::make_unique<QLabel>())
    , m_clock(new QTimer(this))
{
    setSizeGripEnabled(false);
    setFixedHeight(TwipsToPixels(kHeightTwips));
    for (int i = 0; i < kPanelCount; ++i) {
        auto *label = new Panel(this);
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

// The same text again (the date at each tick of the clock) lays nothing out.
void MainStatusBar::setPanelText(int panel, const QString &text)
{
    QLabel *label = m_panels.at(size_t(panel - 1));
    if (label->text() == text)
        return;
    label->setText(text);
    fitPanels();
}

void MainStatusBar::LayoutStatusBar(int innerWidthTwips)
{
    m_innerWidthTwips = innerWidthTwips;
    int fixedSum = 0;
    for (int i = 1; i < kPanelCount; ++i) {
        m_widthsTwips[size_t(i)] = kFixedWidths[i];
        fixedSum += kFixedWidths[i];
    }
    m_widthsTwips[0] = innerWidthTwips > fixedSum + kMinFirstPanelTwips ? innerWidthTwips - fixedSum
                                                                        : kMinFirstPanelTwips;
    fitPanels();
    layout()->activate(); // the bar's least width follows its panels' now, not at the next event
    int panelsLeast = 0;
    for (const QLabel *panel : m_panels)
        panelsLeast += panel->minimumWidth();
    const int spacing = std::max(0, minimumSizeHint().width() - panelsLeast);
    if (spacing != m_spacing) { // known once the panels are in the bar's layout
        m_spacing = spacing;
        fitPanels();
        layout()->activate();
    }
}

void MainStatusBar::setScreenRoom(int pixels)
{
    m_screenRoom = std::max(0, pixels);
    fitPanels();
    layout()->activate(); // the bar's least width follows its panels' now, not at the next event
}

int MainStatusBar::wantedWidth(int index, double share)
{
    if (index == 0)
        return std::max(TwipsToPixels(kMinFirstPanelTwips), textWidth(0));
    return std::max(TwipsToPixels(int(m_widthsTwips[size_t(index)] * share)), textWidth(index));
}

double MainStatusBar::shareFitting(int room)
{
    const auto panelsWidth = [this](double share) {
        int sum = 0;
        for (int i = 1; i < kPanelCount; ++i)
            sum += wantedWidth(i, share);
        return sum;
    };
    if (panelsWidth(1.0) <= room)
        return 1.0;
    double low = 0.0, high = 1.0; // the largest share whose panels fit the room
    for (int step = 0; step < 20; ++step) {
        const double mid = (low + high) / 2;
        (panelsWidth(mid) <= room ? low : high) = mid;
    }
    return low;
}

// A window or screen too narrow for the panels narrows the fixed panels, never below their own
// texts, so that the bar does not widen the window. Only where the texts themselves do not fit
// the screen are the widest fixed panels cut to one width, so that the bar never makes the window
// wider than the screen; the first panel (the instrument link) is cut too only where the fixed
// panels would be cut below its own least width.
void MainStatusBar::fitPanels()
{
    int room = INT_MAX;
    if (m_innerWidthTwips > 0)
        room = TwipsToPixels(m_innerWidthTwips) - m_spacing;
    if (m_screenRoom > 0)
        room = std::min(room, m_screenRoom - m_spacing);
    const int first = wantedWidth(0, 1.0);
    m_screenShare = shareFitting(room - first);
    m_cut = m_firstCut = INT_MAX;
    if (m_screenRoom > 0) {
        std::array<int, kPanelCount> wanted{};
        for (int i = 0; i < kPanelCount; ++i)
            wanted[size_t(i)] = wantedWidth(i, m_screenShare);
        const std::array<int, kPanelCount - 1> fixed{wanted[1], wanted[2], wanted[3], wanted[4], wanted[5], wanted[6]};
        m_cut = CutFitting(fixed, m_screenRoom - m_spacing - first);
        if (m_cut < TwipsToPixels(kMinFirstPanelTwips))
            m_cut = m_firstCut = CutFitting(wanted, m_screenRoom - m_spacing);
    }
    m_panels[0]->setMinimumWidth(std::min(first, m_firstCut));
    for (int i = 1; i < kPanelCount; ++i)
        fitPanel(i);
}

// A panel keeps its width while its text fits: the clock's new time each second lays nothing
// out. A label keeps the size hint of its last width until it changes, so it is taken afresh.
void MainStatusBar::fitPanel(int index)
{
    QLabel *label = m_panels[size_t(index)];
    const int width = std::min(wantedWidth(index, m_screenShare), m_cut);
    if (label->minimumWidth() == width && label->maximumWidth() == width)
        return;
    label->setFixedWidth(width);
    label->setIndent(label->indent());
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
    // Latin digits, as every number the window shows.
    setPanelText(6, LatinDigits(locale.toString(now.date(), QLocale::ShortFormat)));
    setPanelText(7, LatinDigits(LocaleTimeText(now.time(), locale)));
}

} // namespace halvex
