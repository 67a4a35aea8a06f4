#pragma once

#include <cstddef>
#include <string>
#include <vector>

// YesNoDefaultNo: Yes and No, with No as the default button, for a
// question whose Yes may cost the user files.
enum class MessageButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Where the programs show their message boxes. The programs install the
// window-system implementation; tests install a scripted one.
class CMessageBox {
public:
    virtual ~CMessageBox();

    virtual MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons) = 0;
    // A question whose buttons carry texts of their own: the index of the
    // button chosen. Return chooses defaultButton; Escape and the close box
    // escapeButton, which is also the answer of a box nobody can see.
    virtual std::size_t Choose(const std::string& text, const std::string& caption,
                               const std::vector<std::string>& buttons, std::size_t defaultButton,
                               std::size_t escapeButton);

    // The implementation in use; there is always one once a program or test
    // has installed it.
    static CMessageBox& Current();
    // Installs an implementation (not owned); null restores "none".
    static void SetCurrent(CMessageBox* messageBox);
};

// Shows text through the current message box.
MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                          MessageButtons buttons = MessageButtons::Ok);

// Asks through the current message box with buttons of their own texts.
std::size_t ChooseMessage(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                          std::size_t defaultButton, std::size_t escapeButton);
