#include "platform/core/MessageBox.h"

CMessageBox::~CMessageBox() = default;

std::size_t CMessageBox::Choose(const std::string&, const std::string&, const std::vector<std::string>&, std::size_t,
                               std::size_t escapeButton)
{
    return escapeButton;
}

MessageAnswer ShowMessage(CMessageBox& boxes, const std::string& text, const std::string& caption,
                          MessageButtons buttons)
{
    return boxes.Show(text, caption, buttons);
}

std::size_t ChooseMessage(CMessageBox& boxes, const std::string& text, const std::string& caption,
                          const std::vector<std::string>& buttons, std::size_t defaultButton, std::size_t escapeButton)
{
    return boxes.Choose(text, caption, buttons, defaultButton, escapeButton);
}
