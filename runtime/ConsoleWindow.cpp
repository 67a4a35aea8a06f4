#include "runtime/ConsoleWindow.h"

namespace runtime {

CConsoleWindow::~CConsoleWindow() = default;

}  // namespace runtime
