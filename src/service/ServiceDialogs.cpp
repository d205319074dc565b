#include "service/ServiceDialogs.h"

#include "documents/common/CommandItem.h"
#include "service/FrmAutoSampler.h"
#include "service/FrmBaseLine.h"
#include "service/FrmDarkEnergy.h"
#include "service/FrmLampSwitch.h"
#include "service/FrmResetWaveLength.h"
#include "service/FrmSelectSampler.h"
#include "service/FrmSetupWL.h"
#include "service/FrmSlip.h"
#include "shell/WindowFactories.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace halvex {

namespace {

template <typename Dialog>
void showNew(DocumentHost &main)
{
    Dialog dialog(main);
    dialog.showModal();
}

} // namespace

void RegisterServiceDialogs(WindowFactories &factories)
{
    factories.setServiceDialog(309, showNew<FrmSetupWL>);
    factories.setServiceDialog(308, showNew<FrmLampSwitch>);
    factories.setServiceDialog(310, showNew<FrmDarkEnergy>);
    factories.setServiceDialog(311, showNew<FrmResetWaveLength>);
    factories.setServiceDialog(CmdSlitWidth, showNew<FrmSlip>);
    factories.setServiceDialog(CmdAutoSampler, showNew<FrmAutoSampler>);
    factories.setServiceDialog(314, showNew<FrmBaseLine>);
    // A chooser shown before the standard's reading that it belongs to has begun stands for it,
    // greyed; the reading takes it where it would open one.
    const auto standing = std::make_shared<QPointer<FrmSelectSampler>>();
    factories.selectSampler = [standing](DocumentHost &main) {
        if (const QPointer<FrmSelectSampler> shown = std::exchange(*standing, nullptr))
            return shown->takeOver();
        return ShowSelectSampler(main);
    };
    factories.selectSamplerFor = [standing](DocumentHost &main, std::function<void(std::function<void()>)> start,
                                            std::function<void()> work) {
        FrmSelectSampler dialog(main);
        dialog.showModalFor(std::move(start), [&dialog, standing, work = std::move(work)] {
            *standing = &dialog;
            work();
            *standing = nullptr;
        });
    };
    // The open road uses one baseline dialog, made at its first use and owned by the main window.
    // A refused file shows its message only: the dialog opens for a loaded baseline.
    factories.baselineFile = [shared = std::make_shared<QPointer<FrmBaseLine>>()](
                                 DocumentHost &main, const OpenedFile &file, const std::function<bool()> &mayReplace) {
        if (!*shared)
            *shared = new FrmBaseLine(main);
        return (*shared)->openAndShow(file, mayReplace);
    };
}

bool ShowSelectSampler(DocumentHost &main)
{
    FrmSelectSampler dialog(main);
    dialog.showModal();
    return dialog.positionKnown();
}

} // namespace halvex
