#include "designer/properties/TextPropDlg.h"

#include "FileDialogs.h"
#include "QtFontFactory.h"
#include "RecordField.h"
#include "designer/properties/ColorSwatch.h"
#include "designer/properties/DialogUnits.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/FontSample.h"
#include "designer/shell/DesignerApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace designer {

CTextPropDlg::CTextPropDlg(CDesignerApp& app, const ObjectProps& initial, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_initial(initial),
      m_strText(initial.text),
      m_logFont(initial.font ? initial.font->GetLogFont() : app.Settings().m_defaultFont),
      m_crText(initial.textColor),
      m_crHilite(initial.hiliteColor),
      m_nLeft(initial.rect.left),
      m_nTop(initial.rect.top)
{
    m_initial.font = nullptr;  // the object's, which may not outlive the dialog
    SetUpDialog(this, 152, QStringLiteral("Text Properties"), {288, 170});
    const auto label = [this](const char* text, const QRect& units) {
        PlaceControl(new QLabel(QString::fromUtf8(text), this), 0, units);
    };
    const auto button = [this](int id, const char* text, const QRect& units) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        PlaceControl(b, id, units);
        b->setAutoDefault(false);
        return b;
    };
    const auto swatch = [this](int id, const QRect& units) {
        auto* s = new CColorSwatch(this);
        PlaceControl(s, id, units);
        s->setFrameStyle(QFrame::Box | QFrame::Plain);
        return s;
    };
    label("Text:", {5, 8, 22, kLabelHeightUnits});
    m_pText = new QPlainTextEdit(this);
    PlaceControl(m_pText, kText, {28, 7, 253, 56});
    m_pText->setTabChangesFocus(true);
    QPushButton* textColor = button(kTextColor, "Text Color", {7, 72, 55, 14});
    m_pTextSwatch = swatch(kTextSwatch, {68, 72, 16, 14});
    QPushButton* hiliteColor = button(kHiliteColor, "Text Hilite Color", {92, 72, 55, 14});
    m_pHiliteSwatch = swatch(kHiliteSwatch, {152, 72, 16, 14});
    label("Left:", {172, 74, 19, kLabelHeightUnits});
    m_pLeft = new QLineEdit(this);
    PlaceControl(m_pLeft, kLeft, {192, 72, 29, 12});
    CFieldExchange::AcceptDigitsOnly(m_pLeft);
    label("Top:", {227, 74, 22, kLabelHeightUnits});
    m_pTop = new QLineEdit(this);
    PlaceControl(m_pTop, kTop, {250, 72, 31, 12});
    CFieldExchange::AcceptDigitsOnly(m_pTop);
    m_pSample = new CFontSample(this);
    PlaceControl(m_pSample, kSample, {73, 92, 208, 45});
    QPushButton* changeFont = button(kChangeFont, "Change Font", {7, 123, 55, 14});
    QPushButton* ok = button(1, "OK", {QPoint(121, 149), kButtonUnits});
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    QPushButton* cancel = button(2, "Cancel", {QPoint(177, 149), kButtonUnits});
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    QPushButton* help = button(kHelp, "Help", {QPoint(231, 149), kButtonUnits});

    connect(ok, &QPushButton::clicked, this, &CTextPropDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTextPropDlg::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_app.LaunchTutorial(kHelpTopic); });
    connect(textColor, &QPushButton::clicked, this, [this] { ChooseColor(false); });
    connect(hiliteColor, &QPushButton::clicked, this, [this] { ChooseColor(true); });
    connect(changeFont, &QPushButton::clicked, this, &CTextPropDlg::ChangeFont);

    Exchange(false);
    m_pTextSwatch->SetColor(m_crText);
    m_pHiliteSwatch->SetColor(m_crHilite);
    m_pSample->SetSampleFont(CQtFontFactory::FontFor(m_logFont));
    m_pSample->SetTextColor(m_crText);
    FocusFirstControl(this);
}

bool CTextPropDlg::Exchange(bool read)
{
    CFieldExchange dx(read ? CFieldExchange::kRead : CFieldExchange::kShow);
    dx.Text(m_pText, m_strText, std::size_t(kRecordTextLimit));
    dx.Integer(m_pLeft, m_nLeft, 0, kMaxPosition);
    dx.Integer(m_pTop, m_nTop, 0, kMaxPosition);
    return !dx.Failed();
}

void CTextPropDlg::ChangeFont()
{
    const std::optional<LOGFONT> chosen = CFileDialogs::Current().ChooseFont(m_logFont);
    if (!chosen)
        return;
    m_logFont = *chosen;
    m_pSample->SetSampleFont(CQtFontFactory::FontFor(m_logFont));
}

void CTextPropDlg::ChooseColor(bool hilite)
{
    COLORREF& color = hilite ? m_crHilite : m_crText;
    const std::optional<COLORREF> chosen = m_app.PropertyEditors().ChooseColor(color, this);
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
    result.props.rect = {m_nLeft, m_nTop, m_nLeft + r.Width(), m_nTop + r.Height()};
    return result;
}

void CTextPropDlg::accept()
{
    if (!Exchange(true))
        return;
    QDialog::accept();
}

}  // namespace designer
