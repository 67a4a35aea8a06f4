/*
 * Defines the editor interface's virtual destructor, outside its header.
 */
#include "designer/properties/PropertyEditors.h"

namespace designer {

CPropertyEditors::~CPropertyEditors() = default;

}  // namespace designer
