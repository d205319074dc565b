#pragma once

namespace halvex {

// The pixels of `total` that a list pane beside (or under) a picture gets: what it asks for,
// but never so much that the picture keeps less than `pictureNeeds`; where that leaves the
// pane less than `paneLeast`, none: the list gives way before the picture does.
[[nodiscard]] int PaneShare(int total, int paneWants, int pictureNeeds, int paneLeast);

} // namespace halvex
