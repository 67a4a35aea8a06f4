#include "tests/support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

CScriptedMessageBox::~CScriptedMessageBox()
{
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " expected message box(es) never shown";
}

MessageAnswer CScriptedMessageBox::Show(const std::string& text, const std::string& caption, MessageButtons buttons)
{
    m_shown.push_back({text, caption, buttons, {}, 0});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << text << "\" (" << caption << ")";
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    const Queued queued = m_answers.front();
    m_answers.pop_front();
    if (queued.choice != kNoChoice)
        ADD_FAILURE() << "a button index was queued for the plain box \"" << text << "\"";
    return queued.answer;
}

std::size_t CScriptedMessageBox::Choose(const std::string& text, const std::string& caption,
                                        const std::vector<std::string>& buttons, std::size_t defaultButton,
                                        std::size_t escapeButton)
{
    m_shown.push_back({text, caption, MessageButtons::Ok, buttons, defaultButton});
    if (m_answers.empty() || m_answers.front().choice == kNoChoice) {
        ADD_FAILURE() << "unexpected question: \"" << text << "\" (" << caption << ")";
        if (!m_answers.empty())
            m_answers.pop_front();
        return escapeButton;
    }
    const std::size_t choice = m_answers.front().choice;
    m_answers.pop_front();
    return choice;
}
