#pragma once

#include "../service/ServiceTestFixture.h"
#include "WaitLimits.h"

#include "datafiles/BasicFile.h"
#include "documents/common/DataGrid.h"
#include "documents/photometry/BasicRegistration.h"
#include "documents/photometry/FrmBasic.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

// Photometry documents in a main window with scripted dialogs, with or without the simulator.
class PhotometryTest : public ServiceDialogTest {
protected:
    void SetUp() override { withoutInstrument(); }

    // A document on its own (not in the workspace), captioned as the main window would.
    std::unique_ptr<halvex::FrmBasic> makeDocument(const QString &caption = QStringLiteral("Photometry 1"))
    {
        auto doc = std::make_unique<halvex::FrmBasic>(*main);
        doc->setWindowTitle(caption);
        doc->resize(900, 400);
        doc->show();
        return doc;
    }

    // A .bas file with these records, written by the file layer.
    QString writeBas(const QString &name, const std::vector<halvex::BasFileRecord> &records)
    {
        halvex::BasicFileContents contents;
        contents.param.RecordNo = int32_t(records.size());
        contents.records = records;
        const QString path = dir.filePath(name);
        EXPECT_TRUE(halvex::BasicFileWriteAll(path, contents, halvex::WriteMode::ReplaceExisting));
        return path;
    }

    // The texts of a grid row.
    static QStringList row(halvex::FrmBasic &doc, int r)
    {
        QStringList out;
        for (int c = 0; c < doc.grid().cols(); ++c)
            out << doc.grid().text(r, c);
        return out;
    }

    // Types `text` into the grid's open in-place editor and ends the edit with Return.
    static void commitEdit(halvex::FrmBasic &doc, const QString &text)
    {
        QLineEdit *editor = openEditor(doc);
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.grid().editing(); }, halvex::WaitMs()));
    }

    static QLineEdit *openEditor(halvex::FrmBasic &doc)
    {
        for (QLineEdit *e : doc.grid().findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }

    QString setting(const char *key) const
    {
        return halvex::Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Basic Test"), QLatin1String(key));
    }
};
