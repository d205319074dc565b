/*
 * Fixture for the multi-wavelength and DNA/protein document tests. It runs without an instrument,
 * creates documents as shown windows of the main window, writes .mul and .dna files into the test
 * directory, and reads grid rows and settings back.
 */
#pragma once

#include "../service/ServiceTestFixture.h"

#include "documents/common/DataGrid.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/photometry/FrmDNA.h"
#include "documents/photometry/FrmMulti.h"
#include "documents/photometry/MultiDocumentFile.h"

#include <memory>

// Multi-wavelength and DNA/protein documents in a main window with scripted dialogs.
class MultiDnaTest : public ServiceDialogTest {
protected:
    void SetUp() override { withoutInstrument(); }

    // Each document gets the given caption and a fixed 1000×400 size before it is shown; the
    // caller owns it.
    template <typename Doc>
    std::unique_ptr<Doc> makeDocument(const QString &caption)
    {
        auto doc = std::make_unique<Doc>(*main);
        doc->setWindowTitle(caption);
        doc->resize(1000, 400);
        doc->show();
        return doc;
    }

    // Writes the file into the test directory and returns its path even when writing fails,
    // leaving the failed expectation to report it.
    QString writeMul(const QString &name, const halvex::MultiSetup &setup, const std::vector<halvex::MulFileRecord> &records)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(halvex::WriteMultiDocumentFile(path, setup, records));
        return path;
    }

    QString writeDna(const QString &name, const halvex::DnaSetup &setup, const std::vector<halvex::DnaFileRecord> &records)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(halvex::WriteDnaDocumentFile(path, setup, records));
        return path;
    }

    // Texts of grid row r across every column, in column order.
    static QStringList row(halvex::RecordGridWindow &doc, int r)
    {
        QStringList out;
        for (int c = 0; c < doc.grid().cols(); ++c)
            out << doc.grid().text(r, c);
        return out;
    }

    // Reads from config.ini in the test directory through a new Settings object on each call.
    QString setting(const char *section, const char *key) const
    {
        return halvex::Settings(dir.filePath("config.ini")).ReadSetting(QLatin1String(section), QLatin1String(key));
    }
};
