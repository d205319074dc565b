#pragma once

#include "app/EventBreaks.h"
#include "documents/common/ReportTable.h"
#include "documents/common/TextExport.h"
#include "documents/photometry/GridSheet.h"
#include "documents/photometry/RecordGridWindow.h"

#include <utility>
#include <variant>
#include <vector>

namespace halvex {

// A record-grid window that keeps its records as a list of one record type: the records in
// use, and beside them the spare element, which the in-place editor fills while the document is
// empty and a reading fills before it counts. (The spare lives apart so that records read from a
// file are taken as they are, not copied into a list one longer.)
template <typename Record>
class RecordGridDocument : public RecordGridWindow {
public:
    using RecordGridWindow::RecordGridWindow;

    // Record i, 0 <= i <= recordCount() (the last one is the spare element).
    [[nodiscard]] const Record &record(int i) const { return i < recordCount() ? m_records[size_t(i)] : m_spare; }

protected:
    [[nodiscard]] int recordCount() const override { return int(m_records.size()); }
    // Record r, the i-th, in column col of its grid row, in the given formats.
    [[nodiscard]] virtual QString recordCellText(const Record &r, int i, int col, const ExportFormats &formats) const = 0;
    [[nodiscard]] QString cellText(int i, int col, const ExportFormats &formats) const final
    {
        return recordCellText(record(i), i, col, formats);
    }

    // A report's or an export's rows come from the records taken whole when it starts, and let
    // the events through as they are made: a name or note typed meanwhile is the document's at
    // once and changes no row of the work under way.

    // The report table's rows, with the page's breaks between them: row(r, i) gives the cells of
    // record r, the i-th.
    template <typename Row>
    [[nodiscard]] std::vector<QStringList> reportRows(PageSurface &page, const Row &row) const
    {
        const std::vector<Record> records = m_records;
        return MakeReportRows(page, int(records.size()), [&](int i) { return row(records[size_t(i)], i); });
    }
    // The section's rows, one text line per record: its cells in the given formats, separators[k]
    // between cell k and cell k + 1 (one separator fewer than the cells), kept with the rows.
    void addRecordRows(TextSection &section, const ExportFormats &formats, const QStringList &separators) const
    {
        forEachTakenRecord([&](const Record &r, int i) {
            QStringList fields;
            for (int col = 0; col <= separators.size(); ++col)
                fields << recordCellText(r, i, col, formats);
            section.rows << JoinFields(fields, separators);
        });
        section.separators = separators;
    }
    // The spreadsheet's rows, one per record: row(r, i) gives the cells of record r, the i-th.
    template <typename Row>
    void addSheetRows(GridSheetReport &report, const Row &row) const
    {
        forEachTakenRecord([&](const Record &r, int i) { report.rows.push_back(row(r, i)); });
    }
    [[nodiscard]] Record &recordAt(int i) { return i < recordCount() ? m_records[size_t(i)] : m_spare; }

    // A record moves down whole, whatever part of it the grid shows.
    void removeRecord(int record) override { m_records.erase(m_records.begin() + record); }

    // The records in use, as a file holds them.
    [[nodiscard]] const std::vector<Record> &storedRecords() const { return m_records; }

    // Records read from a file become the document's, with an empty spare element.
    void takeRecords(std::vector<Record> records)
    {
        m_records = std::move(records);
        m_spare = Record{};
    }

    // Counts the spare element as the last record and returns it for filling; a new spare
    // follows it.
    [[nodiscard]] Record &appendRecord()
    {
        m_records.push_back(std::move(m_spare));
        m_spare = Record{};
        return m_records.back();
    }

private:
    // each(r, i) for every record r, the i-th, of the records taken whole now, with breaks between.
    template <typename Each>
    void forEachTakenRecord(const Each &each) const
    {
        const std::vector<Record> records = m_records;
        EventBreaks breaks;
        for (int i = 0; i < int(records.size()); ++i) {
            breaks.take();
            each(records[size_t(i)], i);
        }
    }

    std::vector<Record> m_records;
    Record m_spare{};
};

} // namespace halvex
