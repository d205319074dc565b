#pragma once

#include <QImage>

#include <vector>

class QRegion;
class QWidget;

namespace halvex {

// The last whole drawing of a view's viewport, kept with the state it shows: a repaint that
// finds the view in the same state copies the kept pixels instead of drawing every cell again.
// The state is whatever the view's pixels depend on, as numbers the view chooses.
class ViewportPicture {
public:
    using State = std::vector<qint64>;

    // Copies `region` of the kept picture onto the viewport being painted; false (nothing
    // drawn) when no picture of `state` at the viewport's size is kept.
    bool paintKept(QWidget &viewport, const QRegion &region, const State &state) const;
    // Keeps what the paint event just drew, when it covered the whole viewport and went into an
    // image; otherwise forgets the kept picture.
    void keepDrawn(QWidget &viewport, const QRegion &region, const State &state);
    void clear();

private:
    QImage m_image;
    State m_state;
};

} // namespace halvex
