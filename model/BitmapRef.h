#pragma once

#include <string>

class CDib;
class CResourceResolver;

// One catalog reference on a bitmap, held by the name it was resolved
// under: given back exactly once, by Reset or when the handle goes. Moving
// hands the reference over (the source holds nothing afterwards); a handle
// cannot be copied, so no two owners can give back the same reference.
class CBitmapRef {
public:
    CBitmapRef() = default;
    ~CBitmapRef() { Reset(); }
    CBitmapRef(CBitmapRef&& other) noexcept;
    CBitmapRef& operator=(CBitmapRef&& other) noexcept;
    CBitmapRef(const CBitmapRef&) = delete;
    CBitmapRef& operator=(const CBitmapRef&) = delete;

    // Takes one reference on the bitmap of name through resolver; the
    // handle holds the name the resolver settled on (recovery may give
    // another). Empty when there is no such bitmap or name is empty (an
    // empty name is never looked up).
    static CBitmapRef Resolve(CResourceResolver& resolver, std::string name);

    // Gives the reference back; the handle is empty afterwards.
    void Reset() noexcept;

    bool IsHeld() const { return m_pResolver != nullptr; }
    explicit operator bool() const { return IsHeld(); }
    // The resolved name; empty when nothing is held.
    const std::string& Name() const { return m_strName; }
    // The bitmap, for drawing and measuring; null when nothing is held.
    const CDib* Get() const;
    CResourceResolver* Resolver() const { return m_pResolver; }

private:
    CBitmapRef(CResourceResolver& resolver, std::string name) : m_pResolver(&resolver), m_strName(std::move(name)) {}

    CResourceResolver* m_pResolver = nullptr;
    std::string m_strName;
};
