#pragma once

#include "documents/common/ShellDialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace halvex {

class DocumentHost;
class SpectrumOptionFrames;
struct SpectrumScaleFields;

// The settings dialog of a window that reads the wavelength-scan files named in it: numbered
// file rows with a name box, a colour swatch and an open button, the display frames, OK and
// Cancel. It edits a working copy of its window's exchange record; OK takes the names and the
// scale and hands the copy back whole, Cancel leaves the record. Without a window it closes as
// soon as shown. Controls carry their names.
class ScanFilesDialog : public ShellDialog {
    Q_OBJECT
public:
    ~ScanFilesDialog() override;
    ScanFilesDialog(const ScanFilesDialog &) = delete;
    ScanFilesDialog &operator=(const ScanFilesDialog &) = delete;

    int exec() override;
    void OKCmd_Click();

protected:
    // fileFilter is the open dialog's filter.
    ScanFilesDialog(DocumentHost &main, bool hasWindow, QString fileFilter);

    // The frame of `rows` file rows over the working copy's file names `fileNames`, which the
    // rows edit; swatch(k) makes row k's colour swatch.
    [[nodiscard]] QGroupBox *fileSelectFrame(QString *fileNames, int rows,
                                             const std::function<QPushButton *(int)> &swatch);
    // Shows the working copy's file names in their rows.
    void showFileNames();

    // Stores the taken scale in the working copy and hands the copy to the window.
    virtual void storeAccepted(const SpectrumScaleFields &fields) = 0;

    DocumentHost &m_main;
    std::unique_ptr<SpectrumOptionFrames> m_frames;

private:
    void CmdOpen_Click(int index);

    bool m_hasWindow;
    QString m_fileFilter;
    QString *m_fileNameFields = nullptr;
    std::vector<QLineEdit *> m_fileNames;
};

} // namespace halvex
