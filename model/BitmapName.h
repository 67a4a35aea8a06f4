#pragma once

#include "platform/core/Geometry.h"

#include <string>

class CBitmapRef;
class CResourceResolver;

// Whether a resource name changed, as the user sees it: letter case aside.
bool SameResourceName(const std::string& a, const std::string& b);

// Sets the bitmap of a background (a frame's own, or the console's
// default): nothing changes for the same name in other case; otherwise the
// old reference goes back and the new name is resolved into current, which
// sets rect to (0, 0, width, height). A name that cannot be found leaves
// current empty and gives false; an empty name gives true.
bool SetBackgroundName(CResourceResolver& resolver, const std::string& name, CBitmapRef& current, RECT& rect);
