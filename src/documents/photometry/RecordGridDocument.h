#pragma once

#include "documents/photometry/RecordGridWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace halvex {

// A record-grid window that keeps its records as a list of one record type: the records in
// use, then the spare element, which the in-place editor fills while the document is empty and
// a reading fills before it counts.
template <typename Record>
class RecordGridDocument : public RecordGridWindow {
public:
    using RecordGridWindow::RecordGridWindow;

    // Record i, 0 <= i <= recordCount() (the last one is the spare element).
    [[nodiscard]] const Record &record(int i) const { return m_records[size_t(i)]; }

protected:
    [[nodiscard]] int recordCount() const override { return m_recordNo; }
    [[nodiscard]] Record &recordAt(int i) { return m_records[size_t(i)]; }

    // A record moves down whole, whatever part of it the grid shows.
    void removeRecord(int record) override
    {
        m_records.erase(m_records.begin() + record);
        --m_recordNo;
    }

    // The records in use, as a file holds them.
    [[nodiscard]] std::vector<Record> storedRecords() const
    {
        return {m_records.begin(), m_records.begin() + m_recordNo};
    }

    // Records read from a file become the document's, with an empty spare element.
    void takeRecords(std::vector<Record> records)
    {
        m_recordNo = int(records.size());
        m_records = std::move(records);
        m_records.emplace_back();
    }

    // Counts the spare element as the last record and returns it for filling; a new spare
    // follows it.
    [[nodiscard]] Record &appendRecord()
    {
        m_records.resize(std::max(m_records.size(), size_t(m_recordNo) + 2));
        return m_records[size_t(m_recordNo++)];
    }

private:
    int m_recordNo = 0;
    std::vector<Record> m_records = std::vector<Record>(1);
};

} // namespace halvex
