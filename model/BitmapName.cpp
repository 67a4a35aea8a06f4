/*
 * Switches a background to another bitmap by name, giving back the old reference before the new
 * one is taken.
 */
#include "model/BitmapName.h"

#include "model/BitmapRef.h"
#include "imaging/Dib.h"

#include <algorithm>
#include <cctype>

bool SameResourceName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

bool SetBackgroundName(CResourceResolver& resolver, const std::string& name, CBitmapRef& current, RECT& rect)
{
    // Compared with the name the resolver settled on, which may differ from the one asked for
    // earlier.
    if (SameResourceName(name, current.Name()))
        return true;
    current.Reset();
    if (name.empty())
        return true;
    current = CBitmapRef::Resolve(resolver, name);
    const CDib* dib = current.Get();
    if (!dib) {
        current.Reset();
        return false;
    }
    // An empty or unfound name never gets here, so rect keeps its old values.
    rect = {0, 0, dib->GetWidth(), dib->GetHeight()};
    return true;
}
