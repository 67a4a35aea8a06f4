#pragma once

#include "platform/core/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

// Stands in for the window system's message boxes where a test hands it:
// records every box shown and answers from a queue. A box with no queued
// answer, or an answer left unused at the end, fails the running test.
class CScriptedMessageBox : public CMessageBox {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
        // The buttons' own texts of a Choose box (empty for Show's boxes).
        std::vector<std::string> choices;
        std::size_t defaultChoice = 0;
    };

    ~CScriptedMessageBox() override;

    // Queues the answer to the next box.
    void Answer(MessageAnswer answer) { m_answers.push_back({answer, kNoChoice}); }
    // Queues the button index the next Choose box answers.
    void AnswerChoice(std::size_t index) { m_answers.push_back({MessageAnswer::Ok, index}); }

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) override;
    std::size_t Choose(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                       std::size_t defaultButton, std::size_t escapeButton) override;

    const std::vector<Shown>& ShownBoxes() const { return m_shown; }

private:
    static constexpr std::size_t kNoChoice = std::size_t(-1);
    struct Queued {
        MessageAnswer answer;
        std::size_t choice;  // kNoChoice: an answer for Show
    };
    std::deque<Queued> m_answers;
    std::vector<Shown> m_shown;
};
