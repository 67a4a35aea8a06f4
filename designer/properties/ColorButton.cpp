#include "designer/properties/ColorButton.h"

#include "model/ConsoleSettings.h"
#include "resources/StringTables.h"
#include "designer/properties/ColorSwatch.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace designer {

namespace {

constexpr int kCaptionMargin = 2;

}  // namespace

CColorButton::CColorButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), m_pSwatch(new CColorSwatch(this))
{
    setFlat(true);
    setAutoDefault(false);
    m_pSwatch->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Clicks on the swatch are the button's.
    m_pSwatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceSwatch();
}

void CColorButton::TieTo(ConsoleSettings& settings, bool textColor)
{
    m_pSettings = &settings;
    m_bTextColor = textColor;
    SetColor(textColor ? settings.m_crDefaultText : settings.m_crDefaultHilite);
}

COLORREF CColorButton::Color() const
{
    return m_pSwatch->Color();
}

void CColorButton::SetColor(COLORREF color)
{
    m_pSwatch->SetColor(color);
}

bool CColorButton::Choose()
{
    const std::optional<COLORREF> chosen = m_chooser ? m_chooser(Color(), window()) : std::nullopt;
    const bool changed = chosen && *chosen != Color();
    if (changed) {
        SetColor(*chosen);
        if (m_pSettings && !m_bUntied)
            (m_bTextColor ? m_pSettings->m_crDefaultText : m_pSettings->m_crDefaultHilite) = *chosen;
    }
    update();
    return changed;
}

int CColorButton::CaptionWidth() const
{
    // Buttons side by side line their swatches up; a longer caption of its
    // own still shows whole.
    return std::max(fontMetrics().horizontalAdvance(QString::fromStdString(DesignerStrings().Text(kMeasuringText))),
                    fontMetrics().horizontalAdvance(text()));
}

void CColorButton::PlaceSwatch()
{
    // The caption keeps the width of the longer caption (and its margin),
    // the swatch takes the rest but for a margin of 2.
    m_pSwatch->setGeometry(rect().adjusted(kCaptionMargin + CaptionWidth() + kCaptionMargin, 2, -2, -2));
}

void CColorButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    PlaceSwatch();
}

void CColorButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        PlaceSwatch();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    // The button's face without its centred caption, which goes on the
    // left, before the swatch.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect caption = rect().adjusted(kCaptionMargin, 0, -(width() - m_pSwatch->geometry().left()), 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace designer
