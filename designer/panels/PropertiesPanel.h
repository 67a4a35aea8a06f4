#pragma once

#include "platform/core/Color.h"
#include "designer/undo/FrameChangeListener.h"

#include <QDockWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CConsoleFrame;
class CScreenObject;
struct LOGFONT;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace designer {

class CSelectionAccess;
class CUndoCommand;
class CUndoStack;

// The Properties window: the selection's left and top (and a link's width
// and height) as number fields, and what its kind has: a text's words, an
// text's colours and font, an image's transparency, a link's command and target. With several objects
// selected it shows what they share; a field they differ in is empty. A
// field is applied on Return or on leaving it, as one step of the frame's
// history, with the limits of moving and resizing in the editor: a place
// that would take an object out of the window, or a link smaller than
// 5 pixels, is refused and the field shows the object as it stands.
class CPropertiesPanel : public QDockWidget, public CFrameChangeListener {
public:
    // The smallest width and height of a link, as its resize in the editor.
    static constexpr int kMinLinkSide = 5;

    explicit CPropertiesPanel(QWidget* parent = nullptr);
    ~CPropertiesPanel() override;

    // As CObjectsPanel::Show.
    void Show(CConsoleFrame* frame, CUndoStack* history, CSelectionAccess* access);
    CConsoleFrame* Frame() const { return m_pFrame; }
    // The fields show the selection as it stands now.
    void FollowSelection();

    // The fields (tests).
    QLineEdit* LeftField() const { return m_pLeft; }
    QLineEdit* TopField() const { return m_pTop; }
    QLineEdit* WidthField() const { return m_pWidth; }
    QLineEdit* HeightField() const { return m_pHeight; }
    QLineEdit* TextField() const { return m_pText; }
    // A text's colour (which 0) and hilite colour (1), as #RRGGBB.
    QLineEdit* ColorField(int which) const { return m_pColors[which]; }
    // A text's font: its face and its size in points.
    QLineEdit* FaceField() const { return m_pFace; }
    QLineEdit* SizeField() const { return m_pSize; }
    QCheckBox* TransparentBox() const { return m_pTransparent; }
    QComboBox* CommandBox() const { return m_pCommand; }
    QLineEdit* TargetField() const { return m_pTarget; }

    void FrameChanged(FrameChange change) override;

protected:
    // A number field left or entered half typed (empty, a lone minus)
    // shows the selection again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<CScreenObject*> Selection() const;
    // The selection is all of kind (and not empty).
    bool AllOfKind(const std::vector<CScreenObject*>& selection, int kind) const;
    void Refresh();
    // One step from command, refused or not: the fields show the result.
    void Apply(std::unique_ptr<CUndoCommand> command);
    void ApplyPlace(bool horizontal);
    void ApplySize(bool horizontal);
    void ApplyText();
    void ApplyColor(int which);
    void ApplyFont(bool face);
    // A step changing every selected text's words, font or colours:
    // change gets each text's values and says whether it changed them.
    void ApplyToTexts(const std::function<bool(std::string&, LOGFONT&, COLORREF&, COLORREF&)>& change);
    void ApplyTransparent();
    void ApplyCommand();
    void ApplyTarget();
    QLineEdit* AddNumberField(QWidget* parent, int label);

    CConsoleFrame* m_pFrame = nullptr;
    CUndoStack* m_pHistory = nullptr;
    CSelectionAccess* m_pAccess = nullptr;
    QLineEdit* m_pLeft;
    QLineEdit* m_pTop;
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeight;
    QWidget* m_pTextPart;
    QLineEdit* m_pText;
    QLineEdit* m_pColors[2];
    QLineEdit* m_pFace;
    QLineEdit* m_pSize;
    QWidget* m_pImagePart;
    QCheckBox* m_pTransparent;
    QWidget* m_pLinkPart;
    QComboBox* m_pCommand;
    QLineEdit* m_pTarget;
    bool m_bRefreshing = false;
};

}  // namespace designer
