#pragma once

#include "platform/core/Color.h"
#include "resources/StringNumbers.h"

#include <QPushButton>

#include <functional>
#include <optional>

struct ConsoleSettings;

namespace designer {

class CColorSwatch;

// A push button with a caption on its left and a colour swatch filling
// the rest. A tied button stands for one of the project's default colours
// (the text or the hilite colour): it starts with that colour and Choose
// changes it. An untied one only shows a colour; its users handle its
// clicks and call SetColor themselves.
class CColorButton : public QPushButton {
public:
    using Chooser = std::function<std::optional<COLORREF>(COLORREF initial, QWidget* parent)>;

    explicit CColorButton(const QString& caption, QWidget* parent = nullptr);

    // Ties the button to settings' default text colour (textColor) or
    // default hilite colour, which it shows from now on.
    void TieTo(ConsoleSettings& settings, bool textColor);
    // An untied button never changes the defaults, even when tied to them.
    void SetUntied(bool untied) { m_bUntied = untied; }
    // What Choose asks for a colour (the colour chooser).
    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    COLORREF Color() const;
    void SetColor(COLORREF color);
    // Asks for a colour starting at the button's own. A different one is
    // shown and, on a tied button, becomes the default; true then.
    bool Choose();

    CColorSwatch* Swatch() const { return m_pSwatch; }

    // The text whose width the caption is given, "HL Text".
    static constexpr int kMeasuringText = strings::designer::kHiliteTextColourButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int CaptionWidth() const;
    void PlaceSwatch();

    CColorSwatch* m_pSwatch;
    ConsoleSettings* m_pSettings = nullptr;
    bool m_bTextColor = true;
    bool m_bUntied = false;
    Chooser m_chooser;
};

}  // namespace designer
