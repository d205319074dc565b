/*
 * Feeds a sender's spectrum into a processing window. The name, caption and points go in first,
 * then the result, scale, display mode, picture and table. A window is created through the
 * document host only when the command registered a SpectrumReceiver.
 */
#include "documents/common/SpectrumHandOff.h"

#include "documents/common/DocumentHost.h"
#include "resources/StringTable.h"

#include <QWidget>

#include <algorithm>

#include <cstddef>

namespace halvex {

int16_t HandOffDisplayMode(int32_t senderMode)
{
    switch (senderMode) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    default: return 0;
    }
}

bool HandSpectrumTo(SpectrumReceiver &receiver, const QString &receiverCaption, const HandOffSource &source)
{
    receiver.setSourceFileName(source.name);
    receiver.setCaption(receiverCaption + QLatin1Char('-') + source.caption);
    // The count must fit the shortest of the three arrays. With 100 wavelengths but 98 %T values,
    // a count of 99 is refused before any point is stored.
    const std::size_t available = std::min({source.wavelength.size(), source.trans.size(), source.abs.size()});
    bool ok = source.count >= 0 && std::size_t(source.count) <= available;
    // The loop stops at the first point the receiver refuses, leaving ok false.
    for (int32_t i = 0; ok && i < source.count; ++i) {
        const std::size_t k = std::size_t(i);
        ok = receiver.SetWLSRecord(i, source.wavelength[k], source.trans[k], source.abs[k]);
    }
    ok = ok && receiver.SetWLSRecordNo(source.count);
    // Resetting the count to 0 leaves the receiver without points after a refused point or count.
    // Its own result is ignored, since the hand-off has already failed.
    if (!ok) {
        (void)receiver.SetWLSRecordNo(0);
        return false;
    }
    receiver.GetResultData();
    receiver.setHomeScale(source.scale);
    // Mode 0 is not passed on, so the receiver keeps its own display mode.
    if (const int16_t mode = HandOffDisplayMode(source.displayMode))
        receiver.SetDisplayMode(mode);
    receiver.ShowPicture();
    receiver.DisplayRecordTable();
    return true;
}

void SpectrumHandOff(DocumentHost &main, int command, const HandOffSource &source)
{
    QWidget *window = main.createCommandWindow(command);
    auto *receiver = dynamic_cast<SpectrumReceiver *>(window);
    // A window that is not a receiver is deleted unshown.
    if (!receiver) {
        delete window;
        return;
    }
    // The window is shown before the hand-off, because HandSpectrumTo expects a receiver that is
    // already shown.
    main.showDocument(window);
    (void)HandSpectrumTo(*receiver, ResString(command), source);
}

} // namespace halvex
