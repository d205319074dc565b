#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <utility>

class QPainter;
class QPagedPaintDevice;

namespace halvex {

// The least width of a printed line, 0.2 mm in twips: a line one device pixel wide on a
// high-resolution printer or in a PDF would be a hairline that barely shows.
constexpr double kLeastPrintedLineTwips = 0.2 / 25.4 * 1440.0;

// A page that printed reports draw on. Coordinates are twips from the top-left of the page's
// printable area; CurrentX / CurrentY say where the next Print goes, as on a printer.
class PageSurface {
public:
    virtual ~PageSurface() = default;

    double CurrentX = 0.0;
    double CurrentY = 0.0;
    QColor ForeColor = Qt::black;           // colour of printed texts
    int DrawWidth = 1;                      // line width in device pixels
    Qt::PenStyle DrawStyle = Qt::SolidLine; // solid or dotted lines

    virtual void setFont(const QFont &font) = 0;
    [[nodiscard]] virtual QFont font() const = 0;
    [[nodiscard]] virtual double textWidth(const QString &text) const = 0;  // twips
    [[nodiscard]] virtual double textHeight(const QString &text) const = 0; // twips
    // Text with its top-left corner at (x, y), in ForeColor.
    virtual void drawText(double x, double y, const QString &text) = 0;
    // A line in the colour, DrawWidth and DrawStyle.
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor &color) = 0;
    // Runs a drawing routine whose painter coordinates are twips of the page (the curve
    // pictures draw through it).
    virtual void paintInTwips(const std::function<void(QPainter &)> &paint) = 0;
    // Twips per device pixel, horizontally.
    [[nodiscard]] virtual double twipsPerPixelX() const = 0;
    // Starts a new page, after a break. Once the printer has failed this is false and stays so:
    // the job is to be given up.
    [[nodiscard]] bool newPage();
    // The break of a long job, where it lets the events through: before each new page, and
    // between the steps of the work before a page (a table's rows and their widths). None unless
    // set; none once the printer has failed.
    void setBreak(std::function<void()> hook) { m_break = std::move(hook); }
    void takeBreak();
    [[nodiscard]] bool failed() const { return m_failed; }
    // Printable width and height in twips.
    [[nodiscard]] virtual double pageWidth() const = 0;
    [[nodiscard]] virtual double pageHeight() const = 0;

    // Prints at the current position; the position then stands at the start of the next line.
    void Print(const QString &text);
    // A line; the current position then stands at its end point.
    void Line(double x1, double y1, double x2, double y2, const QColor &color);
    void setFontSize(double points);
    void setFontBold(bool bold);

protected:
    [[nodiscard]] virtual bool startPage() = 0;

private:
    bool m_failed = false;
    std::function<void()> m_break;
};

// Sets the current position to (x, y) and prints the text there.
void PrintAt(PageSurface &page, int x, int y, const QString &text);

// A page surface over a QPainter on a paged device (a QPrinter or a QPdfWriter).
class PainterPageSurface final : public PageSurface {
public:
    // The painter must be active on the device for the surface's lifetime.
    PainterPageSurface(QPainter &painter, QPagedPaintDevice &device);

    void setFont(const QFont &font) override;
    [[nodiscard]] QFont font() const override;
    [[nodiscard]] double textWidth(const QString &text) const override;
    [[nodiscard]] double textHeight(const QString &text) const override;
    void drawText(double x, double y, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor &color) override;
    void paintInTwips(const std::function<void(QPainter &)> &paint) override;
    [[nodiscard]] double twipsPerPixelX() const override { return 1.0 / m_scaleX; }
    [[nodiscard]] double pageWidth() const override;
    [[nodiscard]] double pageHeight() const override;

    [[nodiscard]] QPainter &painter() { return m_painter; }
    // Device units per twip.
    [[nodiscard]] double scaleX() const { return m_scaleX; }
    [[nodiscard]] double scaleY() const { return m_scaleY; }

protected:
    [[nodiscard]] bool startPage() override;

private:
    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    double m_scaleX;
    double m_scaleY;
};

} // namespace halvex
