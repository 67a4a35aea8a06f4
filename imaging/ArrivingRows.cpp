/*
 * Passes the row count, and failure as a negative count, from reader to converter through one
 * atomic.
 */
#include "imaging/ArrivingRows.h"

void CArrivingRows::Arrived(int rows)
{
    m_rows.store(rows, std::memory_order_release);
    m_rows.notify_all();
}

void CArrivingRows::Fail()
{
    m_rows.store(-1, std::memory_order_release);
    m_rows.notify_all();
}

bool CArrivingRows::WaitFor(int row) const
{
    for (;;) {
        const int rows = m_rows.load(std::memory_order_acquire);
        if (rows < 0)
            return false;
        if (rows > row)
            return true;
        // Returns at once if the count has already moved on from rows.
        m_rows.wait(rows, std::memory_order_acquire);
    }
}
