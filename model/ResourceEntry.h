#pragma once

#include "imaging/Dib.h"

#include <memory>
#include <string>

// One bitmap of the catalog with the number of references held on it.
struct CResourceEntry {
    std::unique_ptr<CDib> m_pDib;
    int m_nRefs = 0;
    std::string m_strName;
};
