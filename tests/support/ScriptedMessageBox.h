#pragma once

#include "MessageBox.h"

#include <deque>
#include <string>
#include <vector>

// Stands in for the window system's message boxes while it lives: records
// every box shown and answers from a queue. A box with no queued answer, or
// an answer left unused at the end, fails the running test.
class CScriptedMessageBox : public CMessageBox {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
    };

    CScriptedMessageBox();
    ~CScriptedMessageBox() override;

    // Queues the answer to the next box.
    void Answer(MessageAnswer answer) { m_answers.push_back(answer); }

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) override;

    const std::vector<Shown>& ShownBoxes() const { return m_shown; }

private:
    std::deque<MessageAnswer> m_answers;
    std::vector<Shown> m_shown;
    CMessageBox* m_pPrevious;
};
