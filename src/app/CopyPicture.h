#pragma once

class QImage;

namespace halvex {

// Puts a picture on the clipboard as a bitmap, as its only content. Pictures are the curve
// windows' backing images (overlays such as cursor lines are never part of them).
void CopyPictureToClipboard(const QImage &picture);

} // namespace halvex
