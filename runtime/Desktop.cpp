#include "runtime/Desktop.h"

namespace runtime {

CDesktop::~CDesktop() = default;

}  // namespace runtime
