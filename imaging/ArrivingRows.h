#pragma once

#include <atomic>

// The rows of a picture that is still being read, for a converter that
// works on the rows already there: the reader tells each row as it comes,
// the converter waits for the rows it needs. Rows come top row first.
class CArrivingRows {
public:
    // Rows [0, rows) are there.
    void Arrived(int rows);
    // No more rows will come: the picture could not be read.
    void Fail();
    // Waits until row is there; false when the picture failed first.
    bool WaitFor(int row) const;

private:
    std::atomic<int> m_rows{0};  // -1 once failed
};
