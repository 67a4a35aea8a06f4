/*
 * Supplies the default NoteArchive, which ignores the path it is given.
 */
#include "model/ResourceResolver.h"

CResourceResolver::~CResourceResolver() = default;

void CResourceResolver::NoteArchive(const std::optional<std::string>&) {}
