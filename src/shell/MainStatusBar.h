#pragma once

#include <QFont>
#include <QStatusBar>
#include <QString>

#include <array>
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
    // A fixed panel: the width its layout gives, or its text's when that is wider.
    void fitPanel(int index);

    std::array<QLabel *, kPanelCount> m_panels{};
    std::array<int, kPanelCount> m_widthsTwips{};
    std::array<TextWidth, kPanelCount> m_textWidths{};
    // The part of their widths the fixed panels get on a screen too narrow for them all.
    double m_screenShare = 1.0;
    std::unique_ptr<QLabel> m_measure;
    QTimer *m_clock;
};

} // namespace halvex
