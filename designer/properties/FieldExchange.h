#pragma once

#include "resources/StringNumbers.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class CMessageBox;
class CResourceCatalog;

namespace designer {

// One exchange between a dialog's (or property page's) values and its
// controls: showing the values, or reading the controls back with their
// checks. Reading stops at the first field that fails: its message is
// shown, the field takes the focus with its text selected, and every later
// call of the same exchange leaves its value alone.
class CFieldExchange {
public:
    enum Direction { kShow, kRead };

    // boxes tells a refused field's message.
    CFieldExchange(CMessageBox& boxes, Direction direction) : m_boxes(boxes), m_direction(direction) {}

    bool Reading() const { return m_direction == kRead; }
    // A read that refused a field.
    bool Failed() const { return m_bFailed; }

    // A number field: shown with "%d"; read as a whole integer (spaces
    // around it allowed), else "Please enter an integer.".
    void Integer(QLineEdit* edit, std::int32_t& value);
    // The same, and a value outside min..max (inclusive) gives "Please
    // enter an integer between %d and %d.".
    void Integer(QLineEdit* edit, std::int32_t& value, std::int32_t min, std::int32_t max);
    // A text field holding at most maxBytes stored bytes: the limit is put
    // on typing when the field is shown, and checked again when it is read.
    void Text(QLineEdit* edit, std::string& value, std::size_t maxBytes);
    // A multi-line text; its line breaks are stored as CR LF and count so.
    void Text(QPlainTextEdit* edit, std::string& value, std::size_t maxBytes);
    void Check(QAbstractButton* box, bool& value);

    // A number edit: only digits can be typed or pasted into it (an empty
    // field is still possible, and refused when read).
    static void AcceptDigitsOnly(QLineEdit* edit);
    // Typing that would make the field's text take more than maxBytes
    // stored bytes is refused.
    static void LimitText(QLineEdit* edit, std::size_t maxBytes);
    static void LimitText(QPlainTextEdit* edit, std::size_t maxBytes);

    // A path chosen with a browse button fits a document's name fields
    // (255 bytes); when it does not, the user is told and false returned,
    // so that nothing is ever cut.
    static bool CheckPathLength(CMessageBox& boxes, const std::string& path);

    // A failing check's field: it takes the focus, an edit with its text
    // selected.
    static void FocusField(QWidget* field);
    // Shows the message of that number (no inserts), focuses field; false.
    static bool Refuse(CMessageBox& boxes, int message, QWidget* field);
    // A bitmap file that the catalog cannot load (an empty name passes):
    // the user is told why first, then which file; field takes the focus;
    // false. A bitmap that loads stays in the catalog.
    static bool CheckBitmap(CMessageBox& boxes, CResourceCatalog& catalog, const std::string& name, QWidget* field);

    // The stored bytes of a multi-line edit's text, line breaks as CR LF.
    static std::string StoredLines(const QPlainTextEdit* edit);

    // The messages, by their string numbers.
    static constexpr int kNotAnInteger = strings::designer::kIntegerExpected;
    static constexpr int kNotInRange = strings::designer::kIntegerOutOfRange;
    static constexpr int kTextTooLong = strings::designer::kTextTooLong;
    static constexpr int kPathTooLong = strings::designer::kPathTooLong;

private:
    void Fail(QWidget* field, const std::string& message);

    CMessageBox& m_boxes;
    Direction m_direction;
    bool m_bFailed = false;
};

}  // namespace designer
