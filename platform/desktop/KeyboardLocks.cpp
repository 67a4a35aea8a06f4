#include "platform/desktop/KeyboardLocks.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <mutex>
#include <set>

namespace {

// Xlib has one I/O error handler for the whole process, and its default ends
// the process when a server goes away. Ours returns for our connections
// (Xlib then calls the connection's exit handler, which marks it lost, and
// the call that failed just fails) and hands every other connection to the
// handler that was there before (Qt's, in the programs).
std::mutex s_mutex;
std::set<Display*> s_ours;
XIOErrorHandler s_pOtherIOErrors = nullptr;

int OnIOError(Display* display)
{
    {
        const std::lock_guard lock(s_mutex);
        if (s_ours.count(display) != 0)
            return 0;
    }
    return s_pOtherIOErrors(display);
}

void MarkLost(Display*, void* lost)
{
    *static_cast<bool*>(lost) = true;
}

// Once, before any connection of ours: Xlib 1.8 makes itself thread-safe
// when loaded, older ones need XInitThreads before any other call.
void InitOnce()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        XInitThreads();
        s_pOtherIOErrors = XSetIOErrorHandler(OnIOError);
    });
}

// The lights by name, in the order of LockState.
constexpr int kLights = 3;
const char* const kLightNames[kLights] = {"Caps Lock", "Num Lock", "Scroll Lock"};

}  // namespace

class CKeyboardLocks::CConnection {
public:
    explicit CConnection(const char* displayName)
    {
        InitOnce();
        m_pDisplay = XOpenDisplay(displayName);
        if (!m_pDisplay)
            return;
        {
            const std::lock_guard lock(s_mutex);
            s_ours.insert(m_pDisplay);
        }
        XSetIOErrorExitHandler(m_pDisplay, MarkLost, &m_bLost);
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        m_bXkb = XkbQueryExtension(m_pDisplay, &opcode, &event, &error, &major, &minor);
        char* names[kLights];
        for (int i = 0; i < kLights; ++i)
            names[i] = const_cast<char*>(kLightNames[i]);
        XInternAtoms(m_pDisplay, names, kLights, False, m_atoms);
    }

    ~CConnection()
    {
        if (!m_pDisplay)
            return;
        XCloseDisplay(m_pDisplay);  // still ours, should the server be gone
        const std::lock_guard lock(s_mutex);
        s_ours.erase(m_pDisplay);
    }

    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    std::optional<LockState> Query()
    {
        if (!m_pDisplay || m_bLost)
            return std::nullopt;
        std::optional<bool> lights[kLights];
        for (int i = 0; i < kLights; ++i)
            lights[i] = Light(m_atoms[i]);
        if (!lights[0] || !lights[1]) {
            const unsigned modifiers = CoreModifiers();
            if (!lights[0])
                lights[0] = (modifiers & LockMask) != 0;
            if (!lights[1])
                lights[1] = (modifiers & NumLockModifier()) != 0;
        }
        if (m_bLost)
            return std::nullopt;
        return LockState{*lights[0], *lights[1], lights[2].value_or(false)};
    }

private:
    // The state of the keyboard's light of that name; nothing when it has none.
    std::optional<bool> Light(Atom name)
    {
        int index = 0;
        Bool on = False;
        if (!m_bXkb || name == None || !XkbGetNamedIndicator(m_pDisplay, name, &index, &on, nullptr, nullptr))
            return std::nullopt;
        return on != False;
    }

    // The modifiers in effect: a locked one is set until it is unlocked.
    unsigned CoreModifiers()
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned modifiers = 0;
        if (!XQueryPointer(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &child, &rootX, &rootY, &x, &y,
                           &modifiers))
            return 0;
        return modifiers;
    }

    // The modifier bits the Num Lock key sets (Mod2 on most keyboards).
    unsigned NumLockModifier()
    {
        const KeyCode numLock = XKeysymToKeycode(m_pDisplay, XK_Num_Lock);
        XModifierKeymap* map = numLock ? XGetModifierMapping(m_pDisplay) : nullptr;
        if (!map)
            return 0;
        unsigned mask = 0;
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int key = 0; key < map->max_keypermod; ++key)
                if (map->modifiermap[modifier * map->max_keypermod + key] == numLock)
                    mask |= 1u << modifier;
        XFreeModifiermap(map);
        return mask;
    }

    Display* m_pDisplay = nullptr;
    bool m_bXkb = false;
    bool m_bLost = false;
    Atom m_atoms[kLights] = {};
};

CKeyboardLocks::CKeyboardLocks() : m_pConnection(std::make_unique<CConnection>(nullptr))
{
}

CKeyboardLocks::CKeyboardLocks(const std::string& displayName)
    : m_pConnection(std::make_unique<CConnection>(displayName.c_str()))
{
}

CKeyboardLocks::~CKeyboardLocks() = default;

std::optional<LockState> CKeyboardLocks::Query()
{
    return m_pConnection->Query();
}
