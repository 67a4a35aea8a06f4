#include "ResourceResolver.h"

CResourceResolver::~CResourceResolver() = default;
