#include "BitmapName.h"

#include "Dib.h"
#include "ResourceResolver.h"

#include <algorithm>
#include <cctype>

bool SameResourceName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

bool SetBackgroundName(CResourceResolver& resolver, const std::string& name, std::string& current, RECT& rect,
                       bool& loaded)
{
    if (SameResourceName(name, current))
        return true;
    if (loaded && !current.empty())
        resolver.Release(current);
    loaded = false;
    current = name;
    if (current.empty())
        return true;
    const CDib* dib = resolver.Resolve(current);
    if (!dib) {
        current.clear();
        return false;
    }
    rect = {0, 0, dib->GetWidth(), dib->GetHeight()};
    loaded = true;
    return true;
}
