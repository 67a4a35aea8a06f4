#include "MessageBox.h"

#include <stdexcept>

namespace {
CMessageBox* g_current = nullptr;
}

CMessageBox::~CMessageBox()
{
    if (g_current == this)
        g_current = nullptr;
}

CMessageBox& CMessageBox::Current()
{
    if (!g_current)
        throw std::logic_error("no message box implementation installed");
    return *g_current;
}

std::size_t CMessageBox::Choose(const std::string&, const std::string&, const std::vector<std::string>&, std::size_t,
                               std::size_t escapeButton)
{
    return escapeButton;
}

void CMessageBox::SetCurrent(CMessageBox* messageBox)
{
    g_current = messageBox;
}

MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons)
{
    return CMessageBox::Current().Show(text, caption, buttons);
}

std::size_t ChooseMessage(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                          std::size_t defaultButton, std::size_t escapeButton)
{
    return CMessageBox::Current().Choose(text, caption, buttons, defaultButton, escapeButton);
}
