#include "ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace {
CMessageBox* CurrentOrNull()
{
    try {
        return &CMessageBox::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}
}  // namespace

CScriptedMessageBox::CScriptedMessageBox() : m_pPrevious(CurrentOrNull())
{
    SetCurrent(this);
}

CScriptedMessageBox::~CScriptedMessageBox()
{
    SetCurrent(m_pPrevious);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " expected message box(es) never shown";
}

MessageAnswer CScriptedMessageBox::Show(const std::string& text, const std::string& caption, MessageButtons buttons)
{
    m_shown.push_back({text, caption, buttons});
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << text << "\" (" << caption << ")";
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
