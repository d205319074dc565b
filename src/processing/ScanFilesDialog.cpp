/*
 * Holds the file rows shared by scan-file dialogs. A subclass builds the rows with fileSelectFrame
 * over a QString array it owns. The edit boxes and open buttons write into that array by row
 * index. On OK, every row's text is copied into the array and the scale frames are taken. If the
 * ranges do not rise, the dialog stays open; otherwise the subclass stores the result and the
 * dialog closes.
 */
#include "processing/ScanFilesDialog.h"

#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "processing/SpectrumOptionFrames.h"
#include "resources/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace halvex {

ScanFilesDialog::ScanFilesDialog(DocumentHost &main, bool hasWindow, QString fileFilter)
    : ShellDialog(main.dialogParent(), main.uiFont())
    , m_main(main)
    , m_hasWindow(hasWindow)
    , m_fileFilter(std::move(fileFilter))
{
}

ScanFilesDialog::~ScanFilesDialog() = default;

int ScanFilesDialog::exec()
{
    // With no window nothing is shown, and Rejected is returned just as for Cancel.
    if (!m_hasWindow)
        return Rejected;
    return ShellDialog::exec();
}

QGroupBox *ScanFilesDialog::fileSelectFrame(QString *fileNames, int rows,
                                            const std::function<QPushButton *(int)> &swatch)
{
    // Only the pointer is kept. The array must hold at least `rows` entries and live as long as
    // the dialog, because row k writes m_fileNameFields[k].
    m_fileNameFields = fileNames;
    auto *files = Named(new QGroupBox(ResString(1206), this), "FrameFileSelect");
    auto *grid = new QGridLayout(files);
    for (int k = 0; k < rows; ++k) {
        const QString index = QString::number(k);
        auto *name = Named(new QLineEdit, QStringLiteral("TextFileName") + index);
        name->setMinimumWidth(320);
        auto *open = Named(new QPushButton(ResString(915)), QStringLiteral("CmdOpen") + index);
        open->setAutoDefault(false);
        grid->addWidget(new QLabel(QStringLiteral("%1.").arg(k + 1)), k, 0);
        grid->addWidget(name, k, 1);
        grid->addWidget(swatch(k), k, 2);
        grid->addWidget(open, k, 3);
        // A committed edit writes straight into the caller's array, so the working copy follows
        // the boxes without waiting for OK.
        connect(name, &QLineEdit::editingFinished, this, [this, k, name] { m_fileNameFields[k] = name->text(); });
        connect(open, &QPushButton::clicked, this, [this, k] { CmdOpen_Click(k); });
        m_fileNames.push_back(name);
    }
    return files;
}

void ScanFilesDialog::showFileNames()
{
    for (size_t k = 0; k < m_fileNames.size(); ++k)
        m_fileNames[k]->setText(m_fileNameFields[k]);
}

// Only a wavelength-scan file is taken; anything else leaves the row as it was.
void ScanFilesDialog::CmdOpen_Click(int index)
{
    const QString path = ChooseScanFile(m_main, this, m_fileFilter);
    if (path.isEmpty())
        return;
    m_fileNames[size_t(index)]->setText(path);
    m_fileNameFields[index] = path;
}

void ScanFilesDialog::OKCmd_Click()
{
    // Every box is read again here, so text whose editing was never finished still reaches the
    // array.
    for (size_t k = 0; k < m_fileNames.size(); ++k)
        m_fileNameFields[k] = m_fileNames[k]->text();
    // A subclass must create m_frames before OK can run. If the range check fails, the file names
    // have already been copied, but nothing is stored and the dialog stays open.
    const SpectrumScaleFields fields = m_frames->take();
    if (!m_frames->rangesRise(this))
        return;
    storeAccepted(fields);
    accept();
}

} // namespace halvex
