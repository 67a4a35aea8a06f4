#pragma once

#include "platform/core/Color.h"

#include <QFont>
#include <QFrame>

namespace designer {

// Shows how a text will look: "sample SAMPLE" on one line, centred in the
// control less a margin of 3 pixels, in a font and a text colour, on the
// background of whatever lies beneath.
class CFontSample : public QFrame {
public:
    explicit CFontSample(QWidget* parent = nullptr);

    void SetSampleFont(const QFont& font);
    void SetTextColor(COLORREF color);
    const QFont& SampleFont() const { return m_font; }
    COLORREF TextColor() const { return m_crText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    COLORREF m_crText = 0;
};

}  // namespace designer
