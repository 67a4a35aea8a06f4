// The helper threads that share large picture loops: every piece is done
// exactly once, by several threads at once when helpers are idle, and
// callers on several threads never wait for one another.

#include "imaging/HelperThreads.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Runs pieces jobs on helpers and counts how often each piece was done.
std::vector<int> DoneCounts(CHelperThreads& helpers, std::size_t pieces)
{
    std::vector<std::atomic<int>> done(pieces);
    helpers.Run(pieces, [&](std::size_t piece) { done[piece].fetch_add(1); });
    std::vector<int> counts;
    for (const auto& d : done)
        counts.push_back(d.load());
    return counts;
}

TEST(HelperThreads, EveryPieceOnce)
{
    for (const unsigned helperCount : {0u, 1u, 3u}) {
        CHelperThreads helpers(helperCount);
        for (const std::size_t pieces : {0, 1, 2, 7, 1000}) {
            for (int round = 0; round < 20; ++round)
                ASSERT_EQ(DoneCounts(helpers, pieces), std::vector<int>(pieces, 1))
                    << helperCount << " helpers, " << pieces << " pieces";
        }
        EXPECT_LE(helpers.StartedHelpers(), helperCount);
    }
}

// Whether two pieces that each wait for the other to start both started:
// only two threads doing them at once get there.
bool RanTogether(CHelperThreads& helpers)
{
    std::atomic<int> started{0};
    std::atomic<bool> together{true};
    helpers.Run(2, [&](std::size_t) {
        started.fetch_add(1);
        if (!WaitFor([&] { return started.load() == 2; }, std::chrono::seconds(10)))
            together = false;
    });
    return together;
}

// Idle helpers take pieces.
TEST(HelperThreads, IdleHelpersTakePieces)
{
    CHelperThreads helpers(1);
    for (int round = 0; round < 5; ++round)
        EXPECT_TRUE(RanTogether(helpers)) << "round " << round;
    EXPECT_EQ(helpers.StartedHelpers(), 1u);
}

// Pieces that take milliseconds, with pauses between jobs long enough for
// the helpers to fall asleep: each job's results are all there when Run
// returns, from helpers woken for it.
TEST(HelperThreads, WaitsForSlowPiecesOfHelpersWokenFromSleep)
{
    CHelperThreads helpers(2);
    for (int round = 0; round < 4; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<int> results(6, 0);
        helpers.Run(results.size(), [&](std::size_t piece) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            results[piece] = int(piece) + 1;
        });
        EXPECT_EQ(results, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "round " << round;
    }
    EXPECT_TRUE(RanTogether(helpers));
}

// A piece may share out work of its own: every inner piece is done once.
TEST(HelperThreads, RunInsideAPiece)
{
    CHelperThreads helpers(2);
    std::vector<std::atomic<int>> done(8 * 5);
    helpers.Run(8, [&](std::size_t outer) {
        helpers.Run(5, [&](std::size_t inner) { done[outer * 5 + inner].fetch_add(1); });
    });
    for (std::size_t i = 0; i < done.size(); ++i)
        EXPECT_EQ(done[i].load(), 1) << i;
}

// Work that throws on the asking thread leaves no job behind: the next
// one is shared again.
TEST(HelperThreads, AThrowOnTheAskingThreadWithdrawsTheJob)
{
    CHelperThreads helpers(1);
    const auto asking = std::this_thread::get_id();
    EXPECT_THROW(helpers.Run(64,
                             [&](std::size_t) {
                                 if (std::this_thread::get_id() == asking)
                                     throw std::runtime_error("piece failed");
                             }),
                 std::runtime_error);
    EXPECT_TRUE(RanTogether(helpers));
}

// No more helpers start than a job has pieces to share.
TEST(HelperThreads, StartsNoMoreHelpersThanPiecesToShare)
{
    CHelperThreads helpers(3);
    for (int round = 0; round < 10; ++round)
        DoneCounts(helpers, 2);
    EXPECT_EQ(helpers.StartedHelpers(), 1u);
    DoneCounts(helpers, 100);
    EXPECT_EQ(helpers.StartedHelpers(), 2u);
}

// Callers on many threads at once: each gets all of its pieces done once
// (one shares with the helpers, the others do their own).
TEST(HelperThreads, ManyCallersAtOnce)
{
    CHelperThreads helpers(2);
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 8; ++c)
        callers.emplace_back([&] {
            for (int job = 0; job < 200; ++job)
                if (DoneCounts(helpers, 50) != std::vector<int>(50, 1))
                    wrong.fetch_add(1);
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
