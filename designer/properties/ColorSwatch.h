#pragma once

#include "platform/core/Color.h"

#include <QFrame>

namespace designer {

// A patch of one colour as the console shows it: filled with the console
// palette's entry nearest to the colour, not the exact colour, so that
// what the user picks is what the console will show. Its frame (edge) is
// the caller's choice.
class CColorSwatch : public QFrame {
public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    COLORREF Color() const { return m_crColor; }
    // Takes the colour and repaints.
    void SetColor(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_crColor = 0;
};

}  // namespace designer
