#include "runtime/StartedProgram.h"

namespace runtime {

CStartedProgram::~CStartedProgram() = default;

}  // namespace runtime
