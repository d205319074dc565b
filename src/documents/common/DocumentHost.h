#pragma once

#include "documents/common/CommandItem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class QPoint;
class QPrinter;
class QWidget;

namespace halvex {

class Clock;
class CommonDialog;
class DocumentWindow;
class InstrumentCommands;
class SciPort;
class Settings;
class WaitClock;
struct Blank;
struct ExportFormats;
struct InstrumentState;
struct UiFont;

// What the document, processing and service windows need from the program around them; the
// main window implements it, tests implement a small one. The windows reach the shell only
// through this.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The services the main window owns: settings, the common dialogs, the printer, the font
    // and the clocks.
    [[nodiscard]] virtual CommonDialog &commonDialog() = 0;
    [[nodiscard]] virtual Settings &settings() = 0;
    // The printer that reports print on, as the printer set-up left it.
    [[nodiscard]] virtual QPrinter &printer() = 0;
    [[nodiscard]] virtual const UiFont &uiFont() const = 0;
    // The time that reports and exports print.
    [[nodiscard]] virtual const Clock &clock() const = 0;
    // The clock that timed plans wait on.
    [[nodiscard]] virtual const WaitClock &waitClock() const = 0;
    // The window that dialogs are centred over and owned by; null for none.
    [[nodiscard]] virtual QWidget *dialogParent() = 0;

    // The display formats of the options: wavelength, absorbance, %T and the coefficients.
    [[nodiscard]] virtual ExportFormats numberFormats() const = 0;

    // The instrument: its state (with the blank and wavelength the windows share), its
    // commands and port, and how a window reports its failures. A wavelength that the commands
    // read back ("getwl") shows in the tool bar and becomes the shared one where it shows
    // otherwise.
    [[nodiscard]] virtual InstrumentState &instrumentState() = 0;
    [[nodiscard]] virtual InstrumentCommands &instrument() = 0;
    [[nodiscard]] virtual SciPort &sciPort() = 0;
    // Whether the instrument is connected.
    [[nodiscard]] virtual bool connected() const = 0;
    // The main window's blank; false when "rezero" or its reference reading failed (the previous
    // blank stays and the communication error is shown).
    [[nodiscard]] virtual bool mmuRezeroEnergy() = 0;
    // A wavelength reset that failed may have moved the wavelength drive: no blank taken before
    // it serves from now on, neither the main window's nor any document's, until a fresh one.
    virtual void blanksServeNoMore() = 0;
    // A measurement's reading failed: the instrument is taken as gone, and the lost-instrument
    // road releases it with its one message once the measurement has ended.
    virtual void instrumentFailed() = 0;
    // Shows a failed exchange's message, unless the port went away: the lost-instrument road
    // then says so once.
    virtual void reportExchangeFailure(QWidget *window, int textNumber) = 0;

    // The live readings of the main window, stopped for the length of an instrument action (see
    // SamplingPause, which pairs these); pauses nest. The end of the last one restarts the
    // readings when `restart` holds and the instrument is still connected: no window starts
    // them otherwise.
    virtual void beginSamplingPause() = 0;
    virtual void endSamplingPause(bool restart) = 0;

    // The readouts of the tool bar and status bar.
    virtual void StatusBarWaveLength(const QString &waveLengthStatus) = 0;
    // The progress text of a long export in the status bar ("" clears it).
    virtual void StatusBarPercent(const QString &percentStatus) = 0;
    virtual void ToolsBarWaveLength(double inWaveLength) = 0;
    virtual void ToolsBarClearWaveLength(const QString &inString) = 0;
    virtual void ToolsBarAbsData(double inAbs) = 0;
    virtual void ToolsBarClearAbsData(const QString &inString) = 0;
    virtual void ToolsBarTransData(double inTrans) = 0;
    virtual void ToolsBarClearTransData(const QString &inString) = 0;
    // Makes a document's blank, whole, the main window's: the live readings show against it,
    // with readings taken from then on.
    virtual void ToolsBarFullEnergyData(const Blank &blank) = 0;

    // Windows and commands.
    // A right-button menu of command entries; the choice is dispatched like the menu command.
    virtual void ShowPopupMenu(const std::vector<CommandItem> &items, const QPoint &globalPos) = 0;
    // Adds a document window (a widget implementing DocumentWindow) and shows it; it becomes the
    // active document.
    virtual void showDocument(QWidget *document) = 0;
    // Creates the window registered for a command (a window that receives a hand-off), not yet
    // shown; null when none is registered.
    [[nodiscard]] virtual QWidget *createCommandWindow(int command) = 0;
    // Creates a new empty document of a new-document command once the present event is handled.
    virtual void newDocumentLater(int command) = 0;
    // Edits the least peak height of a document window in a modal dialog.
    virtual void showPeakHeightDialog(DocumentWindow &document) = 0;
    // Shows the sampler selection modally; returns when the user has closed it, with whether the
    // sampler stands at a known position (a move that failed leaves it unknown, and said).
    [[nodiscard]] virtual bool showSelectSampler() = 0;
    // The folder a save or export dialog starts in when its document has no folder of its own:
    // the last one used, remembered for the session.
    [[nodiscard]] virtual QString lastUsedFolder() const = 0;
    virtual void setLastUsedFolder(const QString &folder) = 0;
    // Whether any document window holds its busy state (no instrument action may start then).
    [[nodiscard]] virtual bool anyDocumentBusy() const = 0;
    // The commands a document carries out changed (a test began or ended): menus, toolbars and
    // pop-up menus grey what it no longer offers.
    virtual void commandsChanged() = 0;
    // A document's measurement has ended and the window is idle again: a program end that
    // waits for a stopped test goes on.
    virtual void measurementEnded() = 0;
    // Between the points of a measurement the user interface processes its messages (posted
    // work, painting) once more.
    virtual void processMessages() = 0;
    // Instrument work that the user asked for outside the menus and tool bars (a dialog's button,
    // a double-click that measures): it starts now when the port is free, else once the running
    // transaction has ended, in the order asked and never inside it. Dropped when `context` has
    // gone by then. While a document's action holds the instrument (a series, a blank, a time
    // scan, an export) it is refused and said at once over `context`, never carried out later; so
    // is work asked while work of the same `context` waits or runs.
    virtual void runInstrumentWork(QObject *context, std::function<void()> work) = 0;
    // Instrument work that shows the sampler chooser (a standard's reading with a sampler): asked
    // as runInstrumentWork's, except that work which runs now or once the transaction under way
    // has ended, nothing else waiting, shows the chooser at once, greyed and holding the keys
    // typed to it through the exchanges before it. The work runs as its load once the port is
    // free, and its showSelectSampler() takes that chooser; work refused then, or ended without
    // it, closes it.
    virtual void runSelectSamplerWork(QObject *context, std::function<void()> work) = 0;
    // Runs `work` through the same line without asking for anything itself (the keys a dialog
    // hands on, each behind the work the key before asked for): never refused.
    virtual void runAfterInstrumentWork(QObject *context, std::function<void()> work) = 0;
    // Instrument work asked from a dialog that running work opened and waits on (the sampler
    // chooser of a standard's reading): it is part of that work and starts as soon as the port is
    // free, never behind the work that waits for the running work's end.
    virtual void runWithinWork(QObject *context, std::function<void()> work) = 0;
    // Says over `asker` (the main window when null), without waiting for its OK, that a request
    // is refused because an action runs: as runInstrumentWork says it.
    virtual void tellInstrumentHeld(QWidget *asker) = 0;
};

} // namespace halvex
