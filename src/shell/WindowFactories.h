#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace halvex {

class DocumentHost;
class OpenedFile;

// A kind of document window: how the main window creates one, empty or for a file.
struct DocumentFactory {
    int fileType = 0;      // the header FileType that opens into this kind; 0 for none
    int newCommand = 0;    // the command that creates an empty one; 0 for none
    int captionString = 0; // the caption the window gives itself
    // Creates the window (a widget implementing DocumentWindow), not yet shown.
    std::function<QWidget *(DocumentHost &)> create;
};

// The windows and dialogs that the main window's commands create, registered by the modules
// that build them. A command whose window is not registered does nothing.
class WindowFactories {
public:
    void addDocumentKind(DocumentFactory kind) { m_kinds.push_back(std::move(kind)); }
    [[nodiscard]] const DocumentFactory *kindForFileType(int fileType) const;
    [[nodiscard]] const DocumentFactory *kindForCommand(int command) const;

    // A modal service dialog shown by a command (308 … 335, 314).
    void setServiceDialog(int command, std::function<void(DocumentHost &)> show) { m_services.insert(command, std::move(show)); }
    [[nodiscard]] std::function<void(DocumentHost &)> serviceDialog(int command) const { return m_services.value(command); }

    // The window a command opens (the compare and arithmetic windows 404, 406 … 409, the
    // windows that receive a hand-off). The factory only creates the window; the main window
    // shows it and then its settings dialog, once.
    void setCommandWindow(int command, std::function<QWidget *(DocumentHost &)> create)
    {
        m_commandWindows.insert(command, std::move(create));
    }
    [[nodiscard]] std::function<QWidget *(DocumentHost &)> commandWindow(int command) const
    {
        return m_commandWindows.value(command);
    }
    // Reads a system-baseline file whole: a refused file is reported and gives false. For a file
    // read whole `mayReplace` is asked; on its yes the file is loaded into the baseline dialog,
    // shown modally. True for a file read whole, whatever the answer.
    std::function<bool(DocumentHost &, const OpenedFile &, const std::function<bool()> &mayReplace)> baselineFile;
    // Shows the sampler selection dialog modally; true when the sampler then stands at a known
    // position.
    std::function<bool(DocumentHost &)> selectSampler;
    // Shows the sampler selection dialog at once for `work` that reads with it, greyed and holding
    // the keys typed to it; `start` runs the work through the host's gate, and selectSampler in
    // the work takes the dialog. Returns when the dialog has closed.
    std::function<void(DocumentHost &, std::function<void(std::function<void()>)> start, std::function<void()> work)>
        selectSamplerFor;

private:
    std::vector<DocumentFactory> m_kinds;
    QHash<int, std::function<void(DocumentHost &)>> m_services;
    QHash<int, std::function<QWidget *(DocumentHost &)>> m_commandWindows;
};

} // namespace halvex
