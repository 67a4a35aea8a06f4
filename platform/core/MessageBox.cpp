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

void CMessageBox::SetCurrent(CMessageBox* messageBox)
{
    g_current = messageBox;
}

MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons)
{
    return CMessageBox::Current().Show(text, caption, buttons);
}
