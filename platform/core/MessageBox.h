#pragma once

#include <cstddef>
#include <string>
#include <vector>

// YesNoDefaultNo: Yes and No, with No as the default button, for a
// question whose Yes may cost the user files.
enum class MessageButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Where the programs show their message boxes. Each program's start-up
// makes the window-system implementation and hands it to what shows boxes;
// tests hand a scripted one.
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
};

// Shows text through boxes.
MessageAnswer ShowMessage(CMessageBox& boxes, const std::string& text, const std::string& caption,
                          MessageButtons buttons = MessageButtons::Ok);

// Asks through boxes with buttons of their own texts.
std::size_t ChooseMessage(CMessageBox& boxes, const std::string& text, const std::string& caption,
                          const std::vector<std::string>& buttons, std::size_t defaultButton, std::size_t escapeButton);
