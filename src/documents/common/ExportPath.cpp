#include "documents/common/ExportPath.h"

#include "resources/StringTable.h"
#include "shell/CommonDialog.h"

#include <QFileInfo>
#include <QWidget>

namespace halvex {

QString ChooseExportPath(CommonDialog &dialogs, QWidget *window, const QString &extension, const QString &filter)
{
    const QString caption = window->windowTitle();
    const QString proposed = caption.endsWith(extension) ? caption : caption + extension;
    QString path = dialogs.saveFileName(window, QString(), filter, proposed);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(extension))
        path += extension;
    if (QFileInfo::exists(path)
        && dialogs.question(window, caption, path + ResString(1212), CommonDialog::Buttons::YesNo,
                            CommonDialog::Icon::Information)
            != CommonDialog::Answer::Yes)
        return {};
    return path;
}

} // namespace halvex
