#include "designer/undo/MultiCmd.h"
#include "designer/undo/UndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace designer;

namespace {

using Log = std::vector<std::string>;

// Writes down what is done with it, and when it is deleted.
class CLoggedCmd : public CUndoCommand {
public:
    CLoggedCmd(std::string name, Log& log, bool answer = true) : m_name(std::move(name)), m_log(log), m_answer(answer)
    {
    }
    ~CLoggedCmd() override { m_log.push_back("delete " + m_name); }

    bool Execute() override { return Note("do"); }
    bool Undo() override { return Note("undo"); }
    bool Redo() override { return Note("redo"); }

private:
    bool Note(const char* what)
    {
        m_log.push_back(what + (" " + m_name));
        return m_answer;
    }

    std::string m_name;
    Log& m_log;
    bool m_answer;
};

class UndoStackTest : public ::testing::Test {
protected:
    void Push(const char* name, bool answer = true) { m_history.Push(std::make_unique<CLoggedCmd>(name, m_log, answer)); }
    Log Take() { return std::exchange(m_log, {}); }

    Log m_log;
    int m_nChanges = 0;
    CUndoStack m_history{[this](int delta) { m_nChanges += delta; }};
};

TEST_F(UndoStackTest, AnEmptyHistoryDoesNothing)
{
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());
    m_history.Undo();
    m_history.Redo();
    EXPECT_EQ(m_nChanges, 0);
}

TEST_F(UndoStackTest, StepsWalkTheHistoryAndCountChanges)
{
    Push("A");
    Push("B");
    EXPECT_EQ(Take(), Log{}) << "a pushed command has been done by its caller";
    EXPECT_EQ(m_nChanges, 2);

    struct Step {
        bool redo;
        Log log;  // what the step runs
        bool canUndo, canRedo;
        int changes;
    };
    const Step steps[] = {
        {false, {"undo B"}, true, true, 1},
        {false, {"undo A"}, false, true, 0},
        {false, {}, false, true, 0},  // nothing left to undo: not counted
        {true, {"redo A"}, true, true, 1},
        {true, {"redo B"}, true, false, 2},
        {true, {}, true, false, 2},
        {false, {"undo B"}, true, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << &step - steps);
        if (step.redo)
            m_history.Redo();
        else
            m_history.Undo();
        EXPECT_EQ(Take(), step.log);
        EXPECT_EQ(m_history.CanUndo(), step.canUndo);
        EXPECT_EQ(m_history.CanRedo(), step.canRedo);
        EXPECT_EQ(m_nChanges, step.changes);
    }
}

TEST_F(UndoStackTest, AStepThatFailsStillMovesAndCounts)
{
    Push("A", false);
    m_history.Undo();
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_EQ(m_nChanges, 0);
    m_history.Redo();
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_nChanges, 1);
}

TEST_F(UndoStackTest, PushDeletesWhatCouldBeRedone)
{
    Push("A");
    Push("B");
    Push("C");
    m_history.Undo();
    m_history.Undo();
    Take();
    Push("D");
    EXPECT_EQ(Take(), (Log{"delete B", "delete C"}));
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_nChanges, 2) << "A and D stand";
    m_history.Undo();
    m_history.Undo();
    EXPECT_EQ(Take(), (Log{"undo D", "undo A"}));
}

TEST_F(UndoStackTest, ClearDeletesEveryCommandAndCountsNothing)
{
    Push("A");
    Push("B");
    m_history.Undo();
    Take();
    m_history.Clear();
    EXPECT_EQ(Take(), (Log{"delete A", "delete B"}));
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_nChanges, 1);
    Push("C");
    m_history.Undo();
    EXPECT_EQ(Take(), (Log{"undo C"})) << "the history goes on after a clear";
}

TEST_F(UndoStackTest, DestroyingTheHistoryDeletesEveryCommand)
{
    Log log;
    {
        CUndoStack history([](int) {});
        history.Push(std::make_unique<CLoggedCmd>("A", log));
        history.Push(std::make_unique<CLoggedCmd>("B", log));
        history.Undo();
        log.clear();
    }
    EXPECT_EQ(log, (Log{"delete A", "delete B"}));
}

TEST(MultiCmd, RunsItsPartsFirstToLastAndRedoesByDoingAgain)
{
    Log log;
    {
        CMultiCmd multi;
        multi.Add(std::make_unique<CLoggedCmd>("A", log, false));
        multi.Add(std::make_unique<CLoggedCmd>("B", log));
        EXPECT_TRUE(multi.Execute()) << "a part that did nothing does not fail the whole";
        EXPECT_TRUE(multi.Undo());
        EXPECT_TRUE(multi.Redo());
        EXPECT_EQ(log, (Log{"do A", "do B", "undo A", "undo B", "do A", "do B"}));
        log.clear();
    }
    EXPECT_EQ(log, (Log{"delete A", "delete B"}));
}

}  // namespace
