#pragma once

#include "model/ObjectProps.h"
#include "designer/properties/PropertySheetPage.h"

#include <cstdint>

namespace designer {

class CPropertyEnvironment;

// The link sheet's "Console Action" page: what the console window does
// while the program a link started runs. A stored action the page does
// not know is shown, and kept, as "Nothing".
class CLinkPropTwo : public CPropertySheetPage {
public:
    CLinkPropTwo(CPropertyEnvironment& env, const ObjectProps& link);

    void OnHelp() override;

    // The radio buttons by their numbers.
    static constexpr int kHide = 1030;
    static constexpr int kDisable = 1031;
    static constexpr int kExit = 1049;
    static constexpr int kNothing = 1032;

    std::int32_t m_nAction;

protected:
    void OnInitDialog() override;

private:
    CPropertyEnvironment& m_env;
};

}  // namespace designer
