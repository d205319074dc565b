#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;

namespace halvex {

// A picture whose drawing is kept: its owner clears it and draws into it once with a painter
// in twips (texts with DrawTextAt), and every repaint copies the kept image. The image covers
// the widget at the screen's device pixel ratio; image() hands it to the clipboard and exports.
class RetainedPicture : public QWidget {
    Q_OBJECT
public:
    explicit RetainedPicture(QWidget *parent = nullptr);
    RetainedPicture(const RetainedPicture &) = delete;
    RetainedPicture &operator=(const RetainedPicture &) = delete;

    // The colour that clear() fills the picture with; white unless set.
    void setBackground(const QColor &color) { m_background = color; }
    [[nodiscard]] QColor background() const { return m_background; }

    // Starts an empty picture at the widget's current size.
    void clear();
    // Runs `drawing` on the kept image with a painter whose unit is the twip, then repaints;
    // an empty widget draws nothing.
    void draw(const std::function<void(QPainter &)> &drawing);
    // The kept drawing; a picture that was never cleared or drawn gives a null image.
    [[nodiscard]] QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_background = Qt::white;
    QImage m_image;
};

} // namespace halvex
