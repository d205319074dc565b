#pragma once

#include "datafiles/OpenedFile.h"

#include <QString>

#include <vector>

namespace halvex {

// Kind codes that document windows report; the same numbers as the data-file header's type.
enum DocumentKind : int {
    KindQuantitation = 1,
    KindTimeScan = 2,
    KindWavelengthScan = 3,
    KindMultiWavelength = 4,
    KindDnaProtein = 5,
    KindSystemBaseline = 6, // files only: opens in the baseline dialog, never in a window
    KindCompare = 7,
    KindArithmetic = 8,
    KindPhotometry = 11,
    KindProcessedSpectrum = 12,
};

// The operations the main window invokes on the active document window. Every operation does
// nothing by default: a window overrides those it offers, and a command whose operation the
// active window does not offer is ignored. Each window reports its own failures.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    [[nodiscard]] virtual int CheckFileType() const = 0;

    // The document commands (menu, toolbar and pop-up numbers) this window does not carry out;
    // the main window greys them while it is the active window.
    [[nodiscard]] virtual const std::vector<int> &commandsNotCarriedOut() const
    {
        static const std::vector<int> none;
        return none;
    }

    // Full path of the file the window shows or last saved; "" when none.
    [[nodiscard]] virtual QString OpenFileName() const { return {}; }

    // Whether the window is inside one long action (a measurement, an export, a printed
    // report); it refuses to close and to start another, and no instrument command starts.
    [[nodiscard]] virtual bool isBusy() const { return false; }
    // Whether the window's work runs in a loop of its own now (a series of readings, a blank,
    // an export): a dialog, question or menu opened meanwhile would stand inside that loop and
    // halt the work, and a save would write what is half read. Every command that could open,
    // ask or write is greyed for that time.
    [[nodiscard]] virtual bool workRunning() const { return isBusy(); }

    // The program's end asks every document in turn. askToQuit asks this window's closing
    // questions (stop a running test? save the changes?) and carries out each Yes at once: the
    // test stops as Stop Test stops it, and a save is written (a document without a file
    // chooses it then), except for the points of a stopped test, which are written once the
    // program's end is agreed and the test has ended. False when an answer, or a save that was
    // cancelled or failed, keeps the program running: what was saved stays saved, a running
    // test whose stop was not agreed goes on, and a stopped one ends with its points unsaved.
    // A window inside an action it cannot stop refuses without a question.
    [[nodiscard]] virtual bool askToQuit() { return !waitsBeforeClosing(); }
    // Whether the window is inside an action that closing it, or the program's end, cannot stop
    // (a series of readings, an export): the close waits for it and asks its questions after.
    [[nodiscard]] virtual bool waitsBeforeClosing() const { return isBusy(); }
    // Whether closing the window now asks a question (save its changes? stop its running test?).
    [[nodiscard]] virtual bool asksBeforeClosing() const { return false; }
    // Once every document and the instrument have let the program go, each window stops its
    // running test and then writes the points it was asked to save. Waiting while a stopped
    // test's measuring is still ending (the host hears of its end through measurementEnded);
    // Refused when that write failed, and the program then stays.
    enum class QuitStep { Done, Waiting, Refused };
    [[nodiscard]] virtual QuitStep carryOutQuit() { return QuitStep::Done; }

    // The least height of a peak or valley for FindPeak; only curve windows offer it.
    [[nodiscard]] virtual bool offersPeakHeight() const { return false; }
    [[nodiscard]] virtual double PeakHeight() const { return 0.0; }
    virtual void setPeakHeight(double) {}

    virtual void mmuStartTest() {}
    // The instrument may have changed under every blank this window holds: none of them serves
    // from now on, as if never taken, until the window takes a fresh one.
    virtual void blanksServeNoMore() {}
    virtual void mmuStopTest() {}
    virtual void mmuOperationRezero() {}
    virtual void ShowConfigWindow() {}
    // Reads the file into the window, from the one open the open road made (a path is opened
    // here). False when the window refused it (it has shown its message and kept what it held):
    // the open road then closes a window made for the file.
    virtual bool mmuOpenFile(const OpenedFile &file) { return false; }
    virtual void mmuSaveFile() {}
    virtual void mmuSaveAsFile() {}
    virtual void mmuDeleteReport() {}
    virtual void PrintReport() {}
    virtual void mmuFileOutputBMP() {}
    virtual void mmuFileOutputXLS() {}
    virtual void mmuFileOutputTXT() {}
    virtual void CopyPicture() {}
    virtual void mmuZoomOut() {}
    virtual void mmuZoomIn() {}
    virtual void mmuZoomWindow() {}
    virtual void mmuSetPeakHeight() {}
    virtual void FindPeak() {}
    virtual void mmuSpectrumSmooth() {}
    virtual void mmuSpectrumDev() {}
    virtual void ShowMaxMinAverageWindow() {}
};

} // namespace halvex
