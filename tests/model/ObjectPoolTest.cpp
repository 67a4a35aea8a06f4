#include "model/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Each test takes a size of its own, so that no other test's blocks (nor
// the screen objects of other tests) come between.
struct Blocks {
    std::size_t size;
    std::vector<void*> blocks;

    Blocks(std::size_t blockSize, int count) : size(blockSize)
    {
        for (int i = 0; i < count; ++i)
            blocks.push_back(CObjectPool::Allocate(size));
    }
    void FreeAll()
    {
        for (void* b : blocks)
            CObjectPool::Free(b, size);
        blocks.clear();
    }
};

TEST(ObjectPool, BlocksOfThreadsAtOnceNeverOverlapAndHoldWhatIsWritten)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    constexpr std::size_t kSize = 200;
    std::vector<Blocks> made(kThreads, Blocks(kSize, 0));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            made[std::size_t(t)] = Blocks(kSize, kPerThread);
            for (void* b : made[std::size_t(t)].blocks)
                std::memset(b, t + 1, kSize);
        });
    for (std::thread& t : threads)
        t.join();
    std::set<std::uintptr_t> starts;
    for (int t = 0; t < kThreads; ++t)
        for (void* b : made[std::size_t(t)].blocks) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
            const auto* bytes = static_cast<const unsigned char*>(b);
            EXPECT_TRUE(std::all_of(bytes, bytes + kSize, [&](unsigned char c) { return c == t + 1; }))
                << "a block of thread " << t << " was written by another";
            starts.insert(reinterpret_cast<std::uintptr_t>(b));
        }
    EXPECT_EQ(starts.size(), std::size_t(kThreads * kPerThread));
    // Given back on another thread than the one that made them.
    for (Blocks& b : made)
        b.FreeAll();
}

TEST(ObjectPool, ABlockGivenBackServesTheNextOfItsSize)
{
    Blocks first(312, 100);
    const std::set<void*> given(first.blocks.begin(), first.blocks.end());
    first.FreeAll();
    Blocks next(312, 100);
    EXPECT_EQ(std::set<void*>(next.blocks.begin(), next.blocks.end()), given);
    next.FreeAll();
}

TEST(ObjectPool, BlocksGivenBackOnAThreadThatEndedServeOtherThreads)
{
    constexpr std::size_t kSize = 488;
    Blocks made(kSize, 500);
    const std::set<void*> given(made.blocks.begin(), made.blocks.end());
    std::thread([&] { made.FreeAll(); }).join();
    std::vector<void*> reused;
    std::thread([&] {
        Blocks again(kSize, 500);
        reused = again.blocks;
    }).join();
    EXPECT_EQ(std::set<void*>(reused.begin(), reused.end()), given);
    for (void* b : reused)
        CObjectPool::Free(b, kSize);
}

// Each block is whole and apart from the others: were a larger size cut
// from the pool's smaller blocks, neighbours would overlap and one block's
// bytes would land in the next.
TEST(ObjectPool, LargerBlocksComeFromTheSystem)
{
    for (const std::size_t size : {CObjectPool::kLargest + 1, 2 * CObjectPool::kLargest + 3}) {
        SCOPED_TRACE(size);
        Blocks large(size, 3);
        for (std::size_t i = 0; i < large.blocks.size(); ++i)
            std::memset(large.blocks[i], int(0xa0 + i), size);
        std::vector<std::uintptr_t> starts;
        for (std::size_t i = 0; i < large.blocks.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(large.blocks[i]);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
            EXPECT_TRUE(std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == 0xa0 + i; }))
                << "block " << i << " was written over";
            starts.push_back(reinterpret_cast<std::uintptr_t>(bytes));
        }
        std::sort(starts.begin(), starts.end());
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts[i] - starts[i - 1], size) << "blocks overlap";
        large.FreeAll();
        if (::testing::Test::HasFailure())
            break;  // a larger size would write further past the blocks
    }
}

}  // namespace
