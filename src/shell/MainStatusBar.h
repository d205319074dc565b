#pragma once

#include <QFont>
#include <QStatusBar>
#include <QString>

#include <array>
#include <climits>
#include <memory>

class QLabel;
class QTimer;

namespace halvex {

// The main window's seven-panel status bar: instrument link, sample shelf, slit width,
// wavelength status, progress, date and time. Widths are in twips; panel 1 takes the rest.
class MainStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 7;
    static constexpr int kHeightTwips = 315;
    static constexpr int kMinFirstPanelTwips = 1200;

    explicit MainStatusBar(QWidget *parent = nullptr);
    ~MainStatusBar() override;

    // Panels are numbered 1..7.
    [[nodiscard]] QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    // Widths of the panels in twips, as last laid out.
    [[nodiscard]] int panelWidthTwips(int panel) const { return m_widthsTwips.at(size_t(panel - 1)); }

    // Lays the panels out for an inner (client) width in twips.
    void LayoutStatusBar(int innerWidthTwips);
    // The widest the bar may make its window, in pixels (the screen's room): where the panels'
    // texts do not fit it, the widest panels are cut, their texts ending in an ellipsis.
    void setScreenRoom(int pixels);
    // Panels 1 to 4 get their initial texts back; 5 to 7 are not touched.
    void ResetStatusBarTexts();

private:
    // The width a panel's text needs, measured again only when its text or font changed.
    struct TextWidth {
        QString text;
        QFont font;
        int width = -1; // -1: to be measured
    };

    int textWidth(int index);
    [[nodiscard]] int measuredTextWidth(const QLabel *label);
    void updateClock();
    // The width a panel asks for at a share: the first panel's least, or a fixed panel's share of
    // its layout width; its text's when that is wider.
    [[nodiscard]] int wantedWidth(int index, double share);
    // The panels' widths for the room the window and the screen leave: the fixed panels first
    // narrowed towards their texts (the share), then the widest cut (the cuts).
    void fitPanels();
    // The widest fixed panel layout whose panels fit `room` pixels beside the first panel.
    [[nodiscard]] double shareFitting(int room);
    // A fixed panel at its share of its layout width, or its text's when that is wider, and at
    // most the cut.
    void fitPanel(int index);

    std::array<QLabel *, kPanelCount> m_panels{};
    std::array<int, kPanelCount> m_widthsTwips{};
    std::array<TextWidth, kPanelCount> m_textWidths{};
    // The part of their widths the fixed panels get on a screen too narrow for them all.
    double m_screenShare = 1.0;
    int m_innerWidthTwips = 0; // as last laid out
    int m_screenRoom = 0;      // pixels; 0: no limit
    int m_spacing = 0;         // what the bar takes beside its panels, in pixels
    int m_cut = INT_MAX;       // the widest a fixed panel may be, in pixels
    int m_firstCut = INT_MAX;  // the most the first panel's least width may be, in pixels
    std::unique_ptr<QLabel> m_measure;
    QTimer *m_clock;
};

} // namespace halvex
