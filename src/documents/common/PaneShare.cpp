/*
 * Splits one length between a list pane and a picture, and the pane gives way first.
 */
#include "documents/common/PaneShare.h"

#include <algorithm>

namespace halvex {

int PaneShare(int total, int paneWants, int pictureNeeds, int paneLeast)
{
    // Example: total 800, wants 300, picture needs 600 gives 200; with paneLeast 250 the pane gets
    // 0. A zero or negative share always gives 0.
    const int share = std::min(paneWants, total - pictureNeeds);
    return share >= std::max(1, paneLeast) ? share : 0;
}

} // namespace halvex
