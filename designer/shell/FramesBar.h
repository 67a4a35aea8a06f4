#pragma once

#include <QDockWidget>

namespace designer {

class CFramesTree;

// The "Console Frames" bar: the frames tree in a bar docked at the left
// or the right of the main window, or floating. Closing it hides it; the
// View menu shows it again at its size.
class CFramesBar : public QDockWidget {
public:
    static constexpr int kMinimumSize = 32;

    CFramesBar(CFramesTree* tree, QWidget* parent);

    CFramesTree* Tree() const { return m_pTree; }

private:
    CFramesTree* m_pTree;
};

}  // namespace designer
