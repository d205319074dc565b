/*
 * Puts a non-null picture on the clipboard; a null picture or no clipboard leaves it unchanged.
 */
#include "app/CopyPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace halvex {

void CopyPictureToClipboard(const QImage &picture)
{
    if (picture.isNull())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(picture);
}

} // namespace halvex
