/*
 * Builds the dialog for one text object and carries its values between member copies and controls.
 * The constructor copies the record, creates the controls and shows the members through
 * Exchange(false). Words and position stay in their controls until accept calls Exchange(true),
 * whereas a font or colour choice goes into its member at once. Result joins the members with the
 * kept record, so it gives the typed words and position only after a successful accept.
 */
#include "designer/properties/TextPropDlg.h"

#include "model/ConsoleSettings.h"
#include "platform/core/FileDialogs.h"
#include "platform/gui/QtFontFactory.h"
#include "model/RecordField.h"
#include "designer/properties/ColorSwatch.h"
#include "designer/properties/DialogUnits.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/FontSample.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace designer {

// The font description is copied while initial.font can still be read; a record without a font
// starts from the project's default. Result copies m_initial, so the chosen font travels beside
// the record, not in it.
CTextPropDlg::CTextPropDlg(CPropertyEnvironment& env, const ObjectProps& initial, QWidget* parent)
    : CPropertyDialog(env, 152, QStringLiteral("Text Properties"), {288, 170}, parent),
      m_initial(initial),
      m_strText(initial.text),
      m_logFont(initial.font ? initial.font->GetLogFont() : env.Settings().m_defaultFont),
      m_crText(initial.textColor),
      m_crHilite(initial.hiliteColor),
      m_nLeft(initial.rect.left),
      m_nTop(initial.rect.top)
{
    m_initial.font = nullptr;  // the object's, which may not outlive the dialog
    const auto swatch = [this](int id, const QRect& units) {
        auto* s = new CColorSwatch(this);
        PlaceControl(s, id, units);
        s->setFrameStyle(QFrame::Box | QFrame::Plain);
        return s;
    };
    AddLabel("Text:", {5, 8, 22, kLabelHeightUnits});
    m_pText = new QPlainTextEdit(this);
    PlaceControl(m_pText, kText, {28, 7, 253, 56});
    m_pText->setTabChangesFocus(true);
    QPushButton* textColor = AddButton(kTextColor, "Text Color", {7, 72, 55, 14});
    m_pTextSwatch = swatch(kTextSwatch, {68, 72, 16, 14});
    QPushButton* hiliteColor = AddButton(kHiliteColor, "Text Hilite Color", {92, 72, 55, 14});
    m_pHiliteSwatch = swatch(kHiliteSwatch, {152, 72, 16, 14});
    AddLabel("Left:", {172, 74, 19, kLabelHeightUnits});
    m_pLeft = AddNumberEdit(kLeft, {192, 72, 29, 12});
    AddLabel("Top:", {227, 74, 22, kLabelHeightUnits});
    m_pTop = AddNumberEdit(kTop, {250, 72, 31, 12});
    m_pSample = new CFontSample(this);
    PlaceControl(m_pSample, kSample, {73, 92, 208, 45});
    QPushButton* changeFont = AddButton(kChangeFont, "Change Font", {7, 123, 55, 14});
    AddOkCancelHelp({121, 149}, {177, 149}, {231, 149}, kHelp, kHelpTopic);

    connect(textColor, &QPushButton::clicked, this, [this] { ChooseColor(false); });
    connect(hiliteColor, &QPushButton::clicked, this, [this] { ChooseColor(true); });
    connect(changeFont, &QPushButton::clicked, this, &CTextPropDlg::ChangeFont);

    // The controls must exist by now. The swatches and the sample are not part of the exchange and
    // are set from the members separately.
    Exchange(false);
    m_pTextSwatch->SetColor(m_crText);
    m_pHiliteSwatch->SetColor(m_crHilite);
    m_pSample->SetSampleFont(CQtFontFactory::FontFor(m_logFont));
    m_pSample->SetTextColor(m_crText);
    FocusFirstControl(this);
}

// One list of fields serves both directions, so a new field added here is both shown and read.
// Positions run from 0 to 2400.
bool CTextPropDlg::Exchange(bool read)
{
    CFieldExchange dx(m_env.Boxes(), read ? CFieldExchange::kRead : CFieldExchange::kShow);
    dx.Text(m_pText, m_strText, std::size_t(kRecordTextLimit));
    dx.Integer(m_pLeft, m_nLeft, 0, kMaxPosition);
    dx.Integer(m_pTop, m_nTop, 0, kMaxPosition);
    return !dx.Failed();
}

void CTextPropDlg::ChangeFont()
{
    const std::optional<LOGFONT> chosen = m_env.Dialogs().ChooseFont(m_logFont);
    if (!chosen)
        return;
    m_logFont = *chosen;
    m_pSample->SetSampleFont(CQtFontFactory::FontFor(m_logFont));
}

void CTextPropDlg::ChooseColor(bool hilite)
{
    // A reference to the member, so the assignment below changes what Result returns and where the
    // next choice starts.
    COLORREF& color = hilite ? m_crHilite : m_crText;
    const std::optional<COLORREF> chosen = m_env.PropertyEditors().ChooseColor(color, this);
    if (!chosen)
        return;
    color = *chosen;
    if (hilite) {
        m_pHiliteSwatch->SetColor(color);
    } else {
        m_pTextSwatch->SetColor(color);
        m_pSample->SetTextColor(color);
    }
}

TextDialogResult CTextPropDlg::Result() const
{
    TextDialogResult result{m_initial, m_logFont};
    result.props.text = m_strText;
    result.props.textColor = m_crText;
    result.props.hiliteColor = m_crHilite;
    const RECT r = m_initial.rect;
    // The size is kept and the corner moved: {10, 20, 110, 50} with left 40 and top 5 becomes {40,
    // 5, 140, 35}.
    result.props.rect = {m_nLeft, m_nTop, m_nLeft + r.Width(), m_nTop + r.Height()};
    return result;
}

void CTextPropDlg::accept()
{
    // Returning here keeps the dialog open for the user to correct the field.
    if (!Exchange(true))
        return;
    QDialog::accept();
}

}  // namespace designer
