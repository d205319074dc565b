#include "documents/common/ExportPath.h"

#include "resources/StringTable.h"
#include "shell/CommonDialog.h"

#include <QFileInfo>
#include <QWidget>

namespace halvex {

bool ConfirmOverwrite(CommonDialog &dialogs, QWidget *window, const QString &path)
{
    return !QFileInfo::exists(path)
           || dialogs.question(window, window->windowTitle(), path + ResString(1212), CommonDialog::Buttons::YesNo,
                               CommonDialog::Icon::Information)
                  == CommonDialog::Answer::Yes;
}

QString ChooseExportPath(CommonDialog &dialogs, QWidget *window, const QString &extension, const QString &filter)
{
    const QString caption = window->windowTitle();
    const QString proposed = caption.endsWith(extension) ? caption : caption + extension;
    QString path = dialogs.saveFileName(window, QString(), filter, proposed);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(extension))
        path += extension;
    return ConfirmOverwrite(dialogs, window, path) ? path : QString();
}

} // namespace halvex
