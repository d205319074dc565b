#pragma once

#include "documents/photometry/RecordGridWindow.h"

#include <utility>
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
    std::vector<Record> m_records;
    Record m_spare{};
};

} // namespace halvex
