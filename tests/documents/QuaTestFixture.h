/*
 * Opens a quantitation window on the scripted-dialog main window and reads back its grids and the
 * questions it asked. SetUp chooses to run without the instrument, and open() must run before doc
 * is used.
 */
#pragma once

#include "../service/ServiceTestFixture.h"

#include "documents/common/DataGrid.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaRegistration.h"

#include <memory>

// A quantitation document on a main window with scripted dialogs, with or without the simulator.
class QuaTest : public ServiceDialogTest {
protected:
    std::unique_ptr<halvex::FrmQua> doc;

    void SetUp() override { withoutInstrument(); }

    // The factories are registered before the window is made; a fixed title and a 1000 × 600 size
    // give every test the same layout.
    halvex::FrmQua &open()
    {
        halvex::RegisterQuantitation(main->windowFactories());
        doc = std::make_unique<halvex::FrmQua>(*main);
        doc->setWindowTitle(QStringLiteral("Quantitation 1"));
        doc->resize(1000, 600);
        doc->show();
        return *doc;
    }

    static QStringList headers(halvex::DataGrid &grid)
    {
        QStringList out;
        for (int c = 0; c < grid.cols(); ++c)
            out << grid.header(c);
        return out;
    }
    static QStringList row(halvex::DataGrid &grid, int r)
    {
        QStringList out;
        for (int c = 0; c < grid.cols(); ++c)
            out << grid.text(r, c);
        return out;
    }
    // Keeps only the dialogs whose kind is "question", in the order they appear in dialogs->shown.
    QStringList questions() const
    {
        QStringList out;
        for (const ScriptedCommonDialog::Shown &s : dialogs->shown)
            if (s.kind == QLatin1String("question"))
                out << s.text;
        return out;
    }
};
